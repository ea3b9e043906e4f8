// The star rules, the best result kept per battle scene, and the round a player is on.
#include <gtest/gtest.h>

#include "game/campaign/StarRules.h"

using namespace game;

// A win is worth one star by itself, one more if no warning came (calm) and one more if it ended
// within par (quick). A loss clears both flags too, however fast or calm it was.
TEST(StarRulesTest, AWinEarnsOneToThreeStarsAndALossNone) {
    struct Case {
        bool win, warned;
        float seconds, par;
        int stars;
        bool calm, quick;
    };
    for (const Case& c : {
             Case{true, false, 60.0f, 90.0f, 3, true, true},
             Case{true, true, 60.0f, 90.0f, 2, false, true},
             Case{true, false, 90.0f, 90.0f, 3, true, true},  // exactly on par counts
             Case{true, false, 90.5f, 90.0f, 2, true, false},
             Case{true, true, 120.0f, 90.0f, 1, false, false},
             Case{true, false, 10.0f, 0.0f, 2, true, false},  // no par time, no par star
             Case{false, false, 10.0f, 90.0f, 0, false, false},
             Case{false, true, 200.0f, 90.0f, 0, false, false},
         }) {
        // Names the failing row by its inputs, since all rows share the same three checks below.
        SCOPED_TRACE(testing::Message() << c.win << c.warned << " " << c.seconds << "/" << c.par);
        const BattleStars s = StarRules::Judge(c.win, c.warned, c.seconds, c.par);
        EXPECT_EQ(s.Count(), c.stars);
        EXPECT_EQ(s.calm, c.calm);
        EXPECT_EQ(s.quick, c.quick);
    }
}

TEST(StarRulesTest, OnlyABetterResultReplacesTheKeptOne) {
    CampaignSaveData campaign;
    EXPECT_EQ(StarRules::Best(campaign, 7), 0) << "a save without stars";
    EXPECT_TRUE(StarRules::RecordBest(campaign, 7, 2));
    // Levels count from 1, so level 7 is stored at index 6, and the list grows to reach it with
    // zeros for the levels before.
    EXPECT_EQ(campaign.levelStars, (std::vector<int>{0, 0, 0, 0, 0, 0, 2}));
    EXPECT_FALSE(StarRules::RecordBest(campaign, 7, 1)) << "a worse result later";
    EXPECT_FALSE(StarRules::RecordBest(campaign, 7, 2));
    EXPECT_EQ(StarRules::Best(campaign, 7), 2);
    EXPECT_TRUE(StarRules::RecordBest(campaign, 7, 5)) << "clamped to three";
    EXPECT_EQ(StarRules::Best(campaign, 7), 3);
    // Level 2 already has a slot holding 0, so the result is written there and the size stays at
    // 7.
    EXPECT_TRUE(StarRules::RecordBest(campaign, 2, 1));
    EXPECT_EQ(campaign.levelStars.size(), 7u) << "an earlier level fills its place";

    // Level numbers below 1 or too far out are refused, which keeps a bad number from growing the
    // list.
    for (int bad : {0, -3, 1001}) EXPECT_FALSE(StarRules::RecordBest(campaign, bad, 3)) << bad;
    campaign.levelStars = {9, -4};  // a hand-edited save
    // Best clamps what it reads to 0 to 3, so 9 counts as 3 and -4 as 0.
    EXPECT_EQ(StarRules::Best(campaign, 1), 3);
    EXPECT_EQ(StarRules::Best(campaign, 2), 0);
}

TEST(StarRulesTest, BattleScenesAreKnownByTheirNames) {
    EXPECT_EQ(StarRules::LevelIndexOf("Level 1"), 1);
    EXPECT_EQ(StarRules::LevelIndexOf("Level 30"), 30);
    // The whole name has to match: the exact prefix, then digits to the end forming a number of at
    // least 1. The last one doesn't fit an int and gives 0 as well.
    for (const char* other : {"MainMenu", "Level ", "Level x", "Level 3b", "Level 0", "Level -2", "level 3",
                              "Level 99999999999"})
        EXPECT_EQ(StarRules::LevelIndexOf(other), 0) << other;
}

TEST(StarRulesTest, TheRoundCountsPassesThroughTheBattlesAfterTheWrap) {
    struct Case {
        int fakeLevel, total, round;
    };
    // The first round covers all 30 battles, but each later one is 26 long: 31 to 56 is round 2,
    // 57 to 82 is round 3. With only 4 battles a later round is one battle long, so 5 is round 2
    // and 9 is round 6. Huge values stop at 1000000.
    for (const Case& c : {Case{1, 30, 1}, Case{30, 30, 1}, Case{31, 30, 2}, Case{56, 30, 2}, Case{57, 30, 3},
                          Case{82, 30, 3}, Case{83, 30, 4}, Case{2147483647, 30, 1000000}, Case{9, 4, 6}}) {
        SCOPED_TRACE(c.fakeLevel);
        EXPECT_EQ(StarRules::Round(LevelSaveData(5, c.fakeLevel, c.total)), c.round);
    }
    // Low rounds are spelled out, while round 12 falls back to a number.
    EXPECT_EQ(StarRules::RoundName(1), "First round");
    EXPECT_EQ(StarRules::RoundName(3), "Third round");
    EXPECT_EQ(StarRules::RoundName(12), "Round 12");
    EXPECT_EQ(StarRules::Clock(85.0f), "1:25");
    // Part of a second rounds up, so 84.2 shows as 85 seconds, and seconds are padded to two
    // digits.
    EXPECT_EQ(StarRules::Clock(84.2f), "1:25");
    EXPECT_EQ(StarRules::Clock(9.0f), "0:09");
}
