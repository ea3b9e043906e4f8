// The balance runs: the save prepared for battle K, the summary of a level's battles, and a battle
// that cannot be played, and one nobody watches.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "game/autoplay/BalanceRunner.h"
#include "game/autoplay/ScratchFolder.h"
#include "game/frame/SaveSystem.h"

using namespace game;

namespace {

// The pointer leads into the given save, so it holds only as long as that save's unit list is left
// alone. Null means the save has no entry for the kind.
const UnitSaveData* Entry(const SaveData& save, BubbleType kind) {
    for (const UnitSaveData& u : save.playerData.unitsList)
        if (u.bubbleType == kind) return &u;
    return nullptr;
}

TEST(BalanceRunnerTest, TheSaveForBattleKHasTheKindsOfTheUnlockPlan) {
    struct Case {
        int level;
        std::vector<BubbleType> unlocked;
        std::vector<BubbleType> merging;
    };
    using B = BubbleType;
    // Unlocking and merging are listed apart because they do not arrive together: at level 2 the
    // spear can be used but not merged, and by level 5 it can do both.
    const std::vector<Case> cases = {
        {1, {B::Dagger}, {B::Dagger}},
        {2, {B::Dagger, B::Spear}, {B::Dagger}},
        {5, {B::Dagger, B::Spear, B::Sword}, {B::Dagger, B::Spear, B::Sword}},
        {15, {B::Money, B::Dagger, B::Spear, B::Sword, B::Ranger, B::Shield, B::Ultra},
         {B::Money, B::Dagger, B::Spear, B::Sword, B::Ranger, B::Shield, B::Ultra}},
    };
    const SaveData plain = SaveSystem::LoadTemplate();
    for (const Case& c : cases) {
        SCOPED_TRACE("Level " + std::to_string(c.level));
        const SaveData save = BalanceRunner::StartingSave(c.level);
        // Checked first, since the loop below visits only the entries that exist and would pass
        // over a missing kind in silence.
        ASSERT_EQ(save.playerData.unitsList.size(), 7u) << "every kind of the template";
        for (const UnitSaveData& u : save.playerData.unitsList) {
            // Each kind is compared with its membership in the list, so a kind that is not listed
            // must be locked; one unlocked too early fails as surely as one left out.
            const bool unlocked = std::find(c.unlocked.begin(), c.unlocked.end(), u.bubbleType) != c.unlocked.end();
            const bool merging = std::find(c.merging.begin(), c.merging.end(), u.bubbleType) != c.merging.end();
            EXPECT_EQ(u.isUnlocked, unlocked) << static_cast<int>(u.bubbleType);
            EXPECT_EQ(u.unitMergeData.canMerge, merging) << static_cast<int>(u.bubbleType);
            EXPECT_EQ(u.damageUpgrade, Entry(plain, u.bubbleType)->damageUpgrade) << "no upgrades bought";
        }
        EXPECT_EQ(save.playerData.levelSaveData.levelIndex, c.level);
        EXPECT_EQ(save.playerData.levelSaveData.fakeLevel, c.level) << "the enemy power-up of battle K";
        EXPECT_EQ(save.finishedTutorial, c.level > 1);
        EXPECT_EQ(save.playerData.priceInflationData, plain.playerData.priceInflationData);
    }
}

TEST(BalanceRunnerTest, SummaryCountsOutcomesAndTakesMediansOfEndedBattles) {
    using O = BalanceRunner::Outcome;
    const std::vector<BalanceRunner::Battle> battles = {
        {O::Win, 80.0f, 30, 12}, {O::Loss, 120.0f, 10, 20}, {O::Win, 60.0f, 20, 8}, {O::Timeout, 600.0f, 40, 90},
    };
    // Lengths leave out the timeout: 60, 80, 120 give 80. Gems and shots take in all four battles,
    // and an even count averages the middle two: gems 10, 20, 30, 40 give 25, and shots 8, 12, 20,
    // 90 give 16.
    const BalanceRunner::Level s = BalanceRunner::Summarise(3, battles);
    EXPECT_EQ(s.wins, 2);
    EXPECT_EQ(s.losses, 1);
    EXPECT_EQ(s.timeouts, 1);
    EXPECT_FLOAT_EQ(s.medianSeconds, 80.0f) << "the timeout has no length";
    EXPECT_EQ(s.medianGems, 25);
    EXPECT_EQ(s.medianShots, 16);
    const std::string table = BalanceRunner::Table({s});
    // The table prints shots before gems, the reverse of their order in the battles above.
    EXPECT_NE(table.find("| Level 3 | 2 | 1 | 1 | 80.0 | 16 | 25 |"), std::string::npos) << table;
}

TEST(BalanceRunnerTest, ABattleMissingFromTheBuildListIsNotPlayed) {
    // Asks for levels 900 to 901 with three battles each. A level without a scene still gets its
    // entry in the result, with the reason in problem, and the table prints that reason in place
    // of the figures.
    const std::vector<BalanceRunner::Level> levels = BalanceRunner::Run({900, 901, 3, 1, 600.0f}, nullptr);
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].failed, 1) << "tried once, not three times";
    EXPECT_EQ(levels[0].wins + levels[0].losses + levels[0].timeouts, 0);
    EXPECT_NE(levels[0].problem.find("no scene \"Level 900\""), std::string::npos) << levels[0].problem;
    EXPECT_NE(BalanceRunner::Table(levels).find("| Level 901 | not played: no scene \"Level 901\""), std::string::npos);
}

TEST(BalanceRunnerTest, TheTutorialBattleIsPlayedThroughItsPanelsToTheEnd) {
    // A first run's "Level 1": the built-in player taps the tutorial's panels (which stop time) away
    // and plays the battle out.
    const BalanceRunner::Battle battle = BalanceRunner::PlayBattle(1, 1, 600.0f);
    // Either result will do, as the test is about reaching an end: a battle stuck behind a panel
    // that holds time would not finish as a win or a loss.
    EXPECT_TRUE(battle.outcome == BalanceRunner::Outcome::Win || battle.outcome == BalanceRunner::Outcome::Loss)
        << battle.problem;
    EXPECT_GT(battle.shots, 0);
    EXPECT_EQ(battle.errors, 0) << battle.problem;
    EXPECT_GT(battle.seconds, 0.0f);
}



// A run's data folder: where TMPDIR says, otherwise in memory when there is /dev/shm; gone afterwards.
TEST(ScratchFolderTest, GoesWhereTmpdirSaysOrToMemoryAndLeavesNothing) {
    namespace fs = std::filesystem;
    const char* was = std::getenv("TMPDIR");
    // Copied at once, because the setenv and unsetenv calls below may invalidate the text that
    // getenv pointed to. Later on the pointer is only tested for null.
    const std::string saved = was ? was : "";
    // Worked out before TMPDIR is changed, and it outlives the cases, one of which borrows its
    // characters.
    const fs::path chosen = fs::temp_directory_path() / "bubble-scratch-test";
    fs::create_directories(chosen);
    struct Case {
        const char* tmpdir;  // nullptr: unset
        fs::path expected;
    };
    // Memory is expected only if /dev/shm is a directory this process may write to; otherwise the
    // expected place is /tmp. An empty TMPDIR counts as unset.
    const bool shm = fs::is_directory("/dev/shm") && access("/dev/shm", W_OK) == 0;
    const std::vector<Case> cases = {
        {chosen.c_str(), chosen},
        {nullptr, shm ? fs::path("/dev/shm") : fs::path("/tmp")},
        {"", shm ? fs::path("/dev/shm") : fs::path("/tmp")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tmpdir ? c.tmpdir : "(unset)");
        if (c.tmpdir)
            setenv("TMPDIR", c.tmpdir, 1);
        else
            unsetenv("TMPDIR");
        // Declared outside the inner block so that the path can still be checked once the folder
        // object has been destroyed.
        fs::path made;
        {
            ScratchFolder folder;
            made = folder.path;
            ASSERT_FALSE(made.empty());
            EXPECT_EQ(made.parent_path(), c.expected);
            EXPECT_TRUE(fs::is_directory(made));
        }
        EXPECT_FALSE(fs::exists(made));
    }
    // The pointer tells a variable that was unset from one that was empty; the saved text is "" in
    // both cases.
    if (was)
        setenv("TMPDIR", saved.c_str(), 1);
    else
        unsetenv("TMPDIR");
    fs::remove_all(chosen);
}

}  // namespace

// Nobody watches a balance battle: the aim preview, drop shadows, trails, particles and blinks skip
// their work. The battle must play the same to the last bit, so a watched run of it ends alike.
TEST(BalanceRunnerTest, ABattleNobodyWatchesPlaysAsAWatchedOne) {
    const BalanceRunner::Battle unwatched = BalanceRunner::PlayBattle(2, 7, 600.0f);
    // The arguments match the first run except for the last one, so any difference comes from
    // being watched.
    const BalanceRunner::Battle watched = BalanceRunner::PlayBattle(2, 7, 600.0f, true);
    ASSERT_TRUE(unwatched.problem.empty()) << unwatched.problem;
    ASSERT_TRUE(watched.problem.empty()) << watched.problem;
    // Two runs cut off at the time limit would agree on their length without showing much, so the
    // battle has to end by itself.
    EXPECT_NE(unwatched.outcome, BalanceRunner::Outcome::Timeout);
    EXPECT_GT(unwatched.shots, 5) << "the preview was asked for many times";
    EXPECT_EQ(unwatched.outcome, watched.outcome);
    // Compared exactly and not within a tolerance, since the smallest drift would mean that
    // skipped work had touched the battle. The state hash covers differences that the totals could
    // miss.
    EXPECT_EQ(unwatched.seconds, watched.seconds);
    EXPECT_EQ(unwatched.shots, watched.shots);
    EXPECT_EQ(unwatched.gems, watched.gems);
    EXPECT_EQ(unwatched.stateHash, watched.stateHash);
}
