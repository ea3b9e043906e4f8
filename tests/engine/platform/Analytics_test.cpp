/*
 * Sends gameplay events through the analytics interface and checks the lines that land in
 * analytics.jsonl under the data folder: one per event, in call order, with the time as the last
 * key. The current client is state shared by the whole process and reached through
 * Analytics::Client(), so the test that installs a client of its own hands the place back before
 * it ends.
 */
#include "engine/platform/Analytics.h"

#include <fstream>
#include <regex>

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include "engine/platform/JsonlAnalytics.h"
#include "engine/platform/Storage.h"

using engine::Analytics;
using engine::JsonlAnalytics;

namespace {

std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(AnalyticsTest, EmbeddedClientAppendsOneLinePerEvent) {
    test::TempFolder temp;
    // The folder has to be set before the first event, since the client finds its file through it.
    ASSERT_TRUE(engine::Storage::SetDataFolder(temp.path));
    engine::IAnalytics& client = Analytics::Client();
    client.GameplayStarted();
    client.LevelStarted(3);
    client.LevelCompleted();
    // Without a completion value the key is left out of the line rather than written as null; 0.25
    // is exact in binary, so its text is certain.
    client.LevelFailed("Danger zone Reached", std::nullopt);
    client.LevelFailed("Danger zone Reached", 0.25f);

    // The pattern ends with the closing brace, and regex_match needs the whole line, so a key
    // added after the time would fail.
    const std::string time = R"("time":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ"\})";
    const std::string expected[] = {
        R"(\{"event":"gameplay_started",)" + time,
        R"(\{"event":"level_started","level":3,)" + time,
        R"(\{"event":"level_completed",)" + time,
        R"(\{"event":"level_failed","reason":"Danger zone Reached",)" + time,
        R"(\{"event":"level_failed","reason":"Danger zone Reached","completion":0.25,)" + time,
    };
    auto lines = Lines(temp.path / "analytics.jsonl");
    ASSERT_EQ(lines.size(), std::size(expected));
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(std::regex_match(lines[i], std::regex(expected[i]))) << lines[i];
}

TEST(AnalyticsTest, TimesAreUtcToTheSecond) {
    // 1798014600 seconds is exactly 08:30:00; the extra 900 ms would give 08:30:01 if times were
    // rounded, so the expected text shows they are cut down.
    auto when = std::chrono::system_clock::time_point(std::chrono::seconds(1798014600)) + std::chrono::milliseconds(900);
    EXPECT_EQ(JsonlAnalytics::FormatTime(when), "2026-12-23T08:30:00Z");
}

TEST(AnalyticsTest, AnotherClientCanTakeItsPlace) {
    struct Counting : engine::IAnalytics {
        int calls = 0;
        void GameplayStarted() override { ++calls; }
        void LevelStarted(int) override { ++calls; }
        void LevelCompleted() override { ++calls; }
        void LevelFailed(std::string_view, std::optional<float>) override { ++calls; }
    } fake;
    Analytics::SetClient(&fake);
    Analytics::Client().LevelStarted(1);
    EXPECT_EQ(fake.calls, 1);
    // Null brings the JSONL client back. This must happen while the local fake still exists, or
    // later events would go to a dead object.
    Analytics::SetClient(nullptr);
    EXPECT_NE(dynamic_cast<JsonlAnalytics*>(&Analytics::Client()), nullptr);
}

}  // namespace
