/*
 * Checks the list that groups battle scenes into chapters, first with the game's own data and then
 * with broken documents. Load and Read fetch a file while Parse takes JSON already in memory, and
 * all three report problems by adding texts to the caller's error vector. A caller therefore looks
 * at the errors as well as at the list, which stays empty when something was wrong. Find then
 * answers where a scene name sits: its chapter, its position and whether it is the boss.
 */
#include "game/campaign/ChapterList.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using game::ChapterList;

TEST(ChapterList, TheGamesChaptersPlaceEveryBattle) {
    std::vector<std::string> errors;
    const ChapterList list = ChapterList::Load(errors);
    // The text after the assertion is evaluated only when it fails, so front() is not called on an
    // empty vector.
    ASSERT_TRUE(errors.empty()) << errors.front();
    ASSERT_EQ(list.Chapters().size(), 6u);
    EXPECT_EQ(list.BattleCount(), 30);
    EXPECT_EQ(list.Chapters()[1].title, "Chapter 2: The Forest");

    // Chapter 2 holds battles 6 to 10 and positions count from 1, so battle 7 is at position 2.
    const ChapterList::Place seventh = list.Find("Level 7");
    ASSERT_TRUE(seventh);
    EXPECT_EQ(seventh.chapter->number, 2);
    EXPECT_EQ(seventh.position, 2);
    EXPECT_FALSE(seventh.isBoss);
    // Every fifth battle closes a chapter: 5 / 5 is chapter 1, and 30 / 5 is chapter 6.
    for (int boss = 5; boss <= 30; boss += 5) {
        const ChapterList::Place p = list.Find("Level " + std::to_string(boss));
        ASSERT_TRUE(p);
        EXPECT_EQ(p.chapter->number, boss / 5);
        EXPECT_TRUE(p.isBoss) << boss;
    }
    // A scene outside the chapters gives a Place that tests false, so test it before using its
    // chapter pointer.
    EXPECT_FALSE(list.Find("MainMenu"));
    EXPECT_FALSE(list.Find("Level 31"));
}

TEST(ChapterList, BrokenFilesAreReportedAndHoldNoChapter) {
    const nlohmann::json good = {{"title", "Chapter 1: A"}, {"arena", "meadow"},
                                 {"battles", {"L1", "L2", "L3", "L4", "L5"}}, {"boss", "L5"}};
    // Builds a document with one chapter that differs from the good one in a single field, so the
    // error found can only come from that field. A discarded value stands for leaving the key out.
    auto with = [&](const char* key, nlohmann::json value) {
        nlohmann::json c = good;
        if (value.is_discarded()) c.erase(key);
        else c[key] = value;
        return nlohmann::json{{"chapters", {c}}};
    };
    struct Case {
        nlohmann::json document;
        const char* message;
    };
    const Case cases[] = {
        {nlohmann::json::array(), "expected an object with a \"chapters\" list"},
        {nlohmann::json{{"chapters", nlohmann::json::array()}}, "the list is empty"},
        {nlohmann::json{{"chapters", {1}}}, "'chapters[0]': expected an object"},
        {with("title", ""), "'chapters[0].title': expected a non-empty text"},
        {with("arena", nlohmann::json::value_t::discarded), "'chapters[0].arena'"},
        {with("battles", {"L1", "L2"}), "expected a list of 5 scene names"},
        {with("battles", {"L1", "L2", "L3", "L4", 5}), "'chapters[0].battles[4]': expected a scene name"},
        {with("battles", {"L1", "L2", "L3", "L1", "L5"}), "\"L1\" is already in a chapter"},
        {with("boss", "L9"), "\"L9\" is not one of the chapter's battles"},
        {with("reward", 5), "'chapters[0].reward': unknown field"},
        {nlohmann::json{{"chapters", {good, good}}}, "'chapters[1].battles[0]': \"L1\" is already in a chapter"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        const ChapterList list = ChapterList::Parse(c.document, "chapters.json", errors);
        // One fault empties the whole list: in the last case the first chapter is valid on its own
        // and is still not kept.
        EXPECT_TRUE(list.Chapters().empty()) << c.message;
        // This has to stop the test when no error came, because front() on an empty vector is
        // undefined.
        ASSERT_FALSE(errors.empty()) << c.message;
        EXPECT_NE(errors.front().find(c.message), std::string::npos) << errors.front();
        // rfind with position 0 can match only at the start, so this checks that the message
        // begins with the name given to Parse.
        EXPECT_EQ(errors.front().rfind("chapters.json: ", 0), 0u) << errors.front();
    }

    std::vector<std::string> errors;
    EXPECT_TRUE(ChapterList::Read("/nonexistent/chapters.json", errors).Chapters().empty());
    EXPECT_FALSE(errors.empty());
}

}  // namespace
