#include "game/frame/UnitUpgradeSaveData.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/frame/SaveData.h"

using namespace game;

namespace {

// The value and price given here are those of level 1; the tests ask for other levels through
// ValueAtLevel and PriceAtLevel.
UnitUpgradeSaveData Track(float value, float addPercentage, int price, int priceAddPercentage) {
    return UnitUpgradeSaveData{UpgradeType::HealthUpgrade, 1, value, addPercentage, price, priceAddPercentage};
}

TEST(UnitUpgradeSaveDataTest, ValueAndPriceCompoundPerLevel) {
    struct Case {
        int level;
        float value;
        int price;
    };
    const UnitUpgradeSaveData track = Track(100.0f, 10.0f, 50, 15);
    // Levels below 1 count as level 1. The price drops its fraction at each step: 50 + 50 x 15 /
    // 100 = 57 (7.5 becomes 7), then 57 + 8 = 65 (8.55 becomes 8). Compounding in floats and
    // rounding once at the end would give another price.
    const Case cases[] = {{-3, 100.0f, 50}, {0, 100.0f, 50}, {1, 100.0f, 50}, {2, 110.0f, 57}, {3, 121.0f, 65}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(track.ValueAtLevel(c.level), c.value) << c.level;
        EXPECT_EQ(track.PriceAtLevel(c.level), c.price) << c.level;
    }
    // Only the level is changed: the stored value and price stay those of level 1, and Value() and
    // Price() work out the level's own figures from them.
    UnitUpgradeSaveData atThree = track;
    atThree.level = 3;
    EXPECT_FLOAT_EQ(atThree.Value(), 121.0f);
    EXPECT_EQ(atThree.Price(), 65);
}

TEST(UnitUpgradeSaveDataTest, StepsCompoundLevelByLevel) {
    // Each price step is old + (23 * old) / 100, the division truncating; 40 levels, worked out by hand.
    const int prices[40] = {37,   45,   55,   67,   82,    100,   123,   151,   185,   227,   279,   343,   421,  517,
                            635,  781,  960,  1180, 1451,  1784,  2194,  2698,  3318,  4081,  5019,  6173,  7592, 9338,
                            11485, 14126, 17374, 21370, 26285, 32330, 39765, 48910, 60159, 73995, 91013, 111945};
    const UnitUpgradeSaveData track = Track(7.3f, 12.5f, 37, 23);
    float value = 7.3f;
    for (int level = 1; level <= 40; ++level) {
        EXPECT_EQ(track.ValueAtLevel(level), value) << level;  // bit for bit: float steps, not a power
        EXPECT_EQ(track.PriceAtLevel(level), prices[level - 1]) << level;
        value = game::CompoundSteps(value, 12.5f, 1);
    }
    // Where 32-bit steps would overflow (23 * old past 2^31) the price goes on exactly.
    EXPECT_EQ(Track(1.0f, 0.0f, 100000000, 23).PriceAtLevel(2), 123000000);
}

TEST(UnitUpgradeSaveDataTest, HugeLevelsFromAnEditedFileStayInRange) {
    const UnitUpgradeSaveData track = Track(100.0f, 10.0f, 50, 15);
    EXPECT_EQ(track.PriceAtLevel(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    EXPECT_EQ(track.ValueAtLevel(std::numeric_limits<int>::max()), std::numeric_limits<float>::max());
    EXPECT_EQ(Track(5.0f, 0.0f, 5, 1).PriceAtLevel(std::numeric_limits<int>::max()), 5);  // 5 + 5/100 = 5
    // Minus 300 percent multiplies by -2 at each step: 5, -10, 20, -40. Level 100 is 99 steps, an
    // odd number, so the price ends at the negative limit.
    EXPECT_EQ(Track(5.0f, 0.0f, 5, -300).PriceAtLevel(100), std::numeric_limits<int>::min());
}

// Huge step counts from an edited save: each finishes at once, stays finite and in range.
TEST(CompoundStepsTest, AnyNumberOfStepsCostsLittleAndStaysFinite) {
    constexpr float kMax = std::numeric_limits<float>::max();
    constexpr int kHuge = std::numeric_limits<int>::max();
    struct Case {
        float x, percent;
        int times;
        float expected;
    };
    // kHuge is odd, which is why the case with the flipping sign ends at -kMax. At 0.00001
    // percent, 100 grows by about 1e-5 a step, near the spacing of floats there.
    const Case cases[] = {
        {100.0f, 8.0f, kHuge, kMax},         // grows past the float range: the largest float
        {100.0f, 8.0f, 400000000, kMax},
        {-100.0f, 8.0f, kHuge, -kMax},       // and the same on the negative side
        {100.0f, -100.0f, kHuge, 0.0f},      // falls to 0 and stays there
        {100.0f, 0.0f, kHuge, 100.0f},       // no step changes anything
        {100.0f, -250.0f, kHuge, -kMax},     // sign flips each step while it grows
        {100.0f, 0.00001f, kHuge, kMax},     // one ulp per step: the closed form takes over
        {1.0f, -0.00001f, kHuge, 0.0f},
    };
    for (const Case& c : cases) {
        const float v = game::CompoundSteps(c.x, c.percent, c.times);
        EXPECT_TRUE(std::isfinite(v)) << c.x << " " << c.percent << " " << c.times;
        // A shrinking value may end as a tiny remainder, so a small tolerance is allowed around 0;
        // the other results must match exactly.
        if (c.expected == 0.0f)
            EXPECT_NEAR(v, 0.0f, 1e-30f) << c.percent;
        else
            EXPECT_EQ(v, c.expected) << c.x << " " << c.percent << " " << c.times;
    }
    // Dividing by 0.5 doubles the value and runs up to the limit, dividing by 2 runs down to 0,
    // and two steps from 8 give 8 / 2 / 2 = 2.
    EXPECT_EQ(game::DivideSteps(1.0f, 0.5f, kHuge), kMax);
    EXPECT_EQ(game::DivideSteps(1.0f, 2.0f, kHuge), 0.0f);
    EXPECT_EQ(game::DivideSteps(8.0f, 2.0f, 2), 2.0f);
}

TEST(CompoundStepsTest, BelowTheExactLimitEveryStepIsAFloatStep) {
    float stepped = 3.0f;
    // The expression must keep this form and order. Multiplying by (1 + percent / 100) is the same
    // in algebra but rounds differently, and the exact comparison below would fail.
    for (int i = 0; i < game::kExactSteps; ++i) stepped = stepped + stepped * 0.01f / 100.0f;
    EXPECT_EQ(game::CompoundSteps(3.0f, 0.01f, game::kExactSteps), stepped);
}

TEST(RoundHalfEvenTest, SaturatesOutsideTheIntRange) {
    constexpr int kMaxInt = std::numeric_limits<int>::max();
    constexpr int kMinInt = std::numeric_limits<int>::min();
    struct Case {
        float value;
        int expected;
    };
    // Ties go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. 2^31 is one above the largest
    // int, and converting such a float directly is undefined in C++, so it has to be clamped
    // first. NaN fits neither limit and gives 0.
    const Case cases[] = {{2.5f, 2},
                          {3.5f, 4},
                          {-2.5f, -2},
                          {2147483520.0f, 2147483520},  // the largest float below 2^31
                          {2147483648.0f, kMaxInt},
                          {std::numeric_limits<float>::max(), kMaxInt},
                          {std::numeric_limits<float>::infinity(), kMaxInt},
                          {-2147483648.0f, kMinInt},
                          {-std::numeric_limits<float>::infinity(), kMinInt},
                          {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (const Case& c : cases) EXPECT_EQ(game::RoundHalfEven(c.value), c.expected) << c.value;
}

TEST(SaveDataTest, EnemiesGrowFromTheSecondBattleOn) {
    struct Case {
        int fakeLevel;
        float expected;
    };
    SaveData data;
    data.enemiesPowerUpPercentage = 10;
    // Level n has n - 1 steps of 10 percent: 100, 110, 121. Levels of 1 and below leave the value
    // alone, including the smallest int, from which 1 cannot be subtracted without overflow.
    for (const Case& c : {Case{1, 100.0f}, Case{0, 100.0f}, Case{2, 110.0f}, Case{3, 121.0f},
                          Case{std::numeric_limits<int>::min(), 100.0f},
                          Case{std::numeric_limits<int>::max(), std::numeric_limits<float>::max()}}) {
        data.playerData.levelSaveData.fakeLevel = c.fakeLevel;
        EXPECT_FLOAT_EQ(data.EnemyPowerUp(100.0f), c.expected) << c.fakeLevel;
    }
}

TEST(SaveDataTest, PastTheFirstRoundEachSceneKeepsItsStrengthAndRoundsAddTheSlowerGrowth) {
    struct Case {
        int perRound, levelIndex, fakeLevel;
        float expected;
    };
    SaveData data;
    data.enemiesPowerUpPercentage = 10;
    data.playerData.levelSaveData.totalLevel = 6;  // rounds after the first: Level 5 and Level 6
    const float max = std::numeric_limits<float>::max();
    for (const Case& c : {Case{50, 6, 6, 161.051f},       // the first round: 10 % a battle, whatever the rest says
                          Case{50, 5, 7, 219.615f},       // Level 5 again: its 146.41, once 50 % more
                          Case{50, 6, 8, 241.5765f},      // Level 6 in the same round
                          Case{50, 5, 9, 329.4225f},      // the round after: 50 % more again
                          Case{50, 6, 10, 362.36475f},
                          Case{0, 5, 9, 146.41f},         // no growth past the first round
                          Case{-1, 5, 7, 177.1561f},      // unset: 10 % a battle all the way
                          Case{50, 99, 7, 241.5765f},     // a scene past the last counts as the last
                          Case{50, 5, std::numeric_limits<int>::max(), max}}) {
        data.enemiesPowerUpPerRound = c.perRound;
        data.playerData.levelSaveData.levelIndex = c.levelIndex;
        data.playerData.levelSaveData.fakeLevel = c.fakeLevel;
        EXPECT_FLOAT_EQ(data.EnemyPowerUp(100.0f), c.expected)
            << c.perRound << " % at battle " << c.fakeLevel << " (Level " << c.levelIndex << ")";
    }
}

TEST(SaveDataTest, LaterRoundsClimbAtTheirOwnRateToTheirLastBattleAndTheWallsFollowTheirs) {
    struct Case {
        int levelIndex, fakeLevel;
        float enemy;
        double enemyFactor, wallFactor;
    };
    SaveData data;
    data.enemiesPowerUpPercentage = 10;
    data.enemiesPowerUpPerRound = 50;
    data.laterRoundsPowerUpPercentage = 0;      // later rounds flat: Level 5 as strong as Level 6
    data.wallLaterRoundsPowerUpPercentage = 0;  // and Level 5's wall 10 % stronger than its own
    data.playerData.levelSaveData.totalLevel = 6;
    for (const Case& c : {Case{5, 5, 146.41f, 1.0, 1.0},  // the first round is left alone
                          Case{6, 6, 161.051f, 1.0, 1.0},
                          Case{5, 7, 241.5765f, 1.65, 1.1},  // its 146.41, 50 % more, and 10 % for the climb
                          Case{6, 8, 241.5765f, 1.5, 1.0},   // the last battle of the round keeps its scene's
                          Case{5, 9, 362.36475f, 2.475, 1.1}}) {
        data.playerData.levelSaveData.levelIndex = c.levelIndex;
        data.playerData.levelSaveData.fakeLevel = c.fakeLevel;
        EXPECT_FLOAT_EQ(data.EnemyPowerUp(100.0f), c.enemy) << c.fakeLevel;
        EXPECT_NEAR(data.LaterRoundsFactor(), c.enemyFactor, 1e-5) << c.fakeLevel;
        EXPECT_NEAR(data.LaterRoundsWallFactor(), c.wallFactor, 1e-9) << c.fakeLevel;
    }
    // Unset, both climbs are the first round's: nothing changes but the growth per round.
    data.laterRoundsPowerUpPercentage = data.wallLaterRoundsPowerUpPercentage = -1;
    data.playerData.levelSaveData.levelIndex = 5;
    data.playerData.levelSaveData.fakeLevel = 7;
    EXPECT_FLOAT_EQ(data.EnemyPowerUp(100.0f), 219.615f);
    EXPECT_DOUBLE_EQ(data.LaterRoundsWallFactor(), 1.0);
}

TEST(SaveDataTest, ARoundsOpeningIsLiftedLessInEveryLaterRound) {
    struct Case {
        int lift, levelIndex, fakeLevel;
        float enemy;
        double enemyFactor;
    };
    SaveData data;
    data.enemiesPowerUpPercentage = 10;
    data.enemiesPowerUpPerRound = 50;
    data.playerData.levelSaveData.totalLevel = 7;  // rounds after the first: Level 5, 6 and 7
    for (const Case& c : {Case{300, 5, 5, 146.41f, 1.0},        // the first round is left alone
                          Case{300, 5, 8, 878.46f, 6.0},        // a round's first battle: 4 times, on top of 1.5
                          Case{300, 6, 9, 483.153f, 3.0},       // half way: twice
                          Case{300, 7, 10, 265.73415f, 1.5},    // its last battle: no lift
                          Case{300, 5, 11, 391.7516f, 2.67572},  // the next round's first: an eighth of the lift
                          Case{300, 6, 12, 395.1616f, 2.45364},  // and half of that half way
                          Case{0, 5, 8, 219.615f, 1.5}}) {      // no lift: the growth per round only
        data.roundStartPowerUpPercentage = c.lift;
        data.playerData.levelSaveData.levelIndex = c.levelIndex;
        data.playerData.levelSaveData.fakeLevel = c.fakeLevel;
        EXPECT_NEAR(data.EnemyPowerUp(100.0f), c.enemy, 1e-3) << c.lift << " % at battle " << c.fakeLevel;
        EXPECT_NEAR(data.LaterRoundsFactor(), c.enemyFactor, 1e-5) << c.lift << " % at battle " << c.fakeLevel;
    }
    // A far round (2048: its cube is 2^33) keeps next to nothing of the lift, and a lift below 0 is none.
    data.roundStartPowerUpPercentage = 300;
    data.enemiesPowerUpPerRound = 0;
    data.playerData.levelSaveData.levelIndex = 5;
    data.playerData.levelSaveData.fakeLevel = 7 + 1 + 2047 * 3;
    EXPECT_NEAR(data.LaterRoundsFactor(), 1.0, 1e-6);
    data.roundStartPowerUpPercentage = -300;
    data.playerData.levelSaveData.fakeLevel = 8;
    EXPECT_DOUBLE_EQ(data.LaterRoundsFactor(), 1.0);
}

TEST(SaveDataTest, LaterRoundsCoinsFollowTheirShareOfTheWallAndOfTheGrowthPerRound) {
    struct Case {
        int levelIndex, fakeLevel, perRoundShare;
        float expected;
    };
    SaveData data;
    data.enemiesPowerUpPercentage = 10;
    data.enemiesPowerUpPerRound = 50;
    data.wallLaterRoundsPowerUpPercentage = 0;  // Level 5's wall 1.1 times its own, Level 6's its own
    data.coinsPowerUpShare = 200;               // so Level 5's coins 1.21 times theirs
    data.playerData.levelSaveData.totalLevel = 6;
    for (const Case& c : {Case{5, 5, 100, 100.0f},     // the first round is left alone
                          Case{5, 7, 100, 181.5f},     // 1.21 for the wall, 1.5 for one round
                          Case{6, 8, 100, 150.0f},     // the round's last battle: the round's growth only
                          Case{5, 9, 100, 272.25f},    // two rounds: 1.5 twice
                          Case{5, 9, 50, 181.5f},      // half the share: 1.5 once
                          Case{5, 9, 0, 121.0f}}) {    // no share: the wall's as before
        data.coinsPowerUpPerRoundShare = c.perRoundShare;
        data.playerData.levelSaveData.levelIndex = c.levelIndex;
        data.playerData.levelSaveData.fakeLevel = c.fakeLevel;
        EXPECT_FLOAT_EQ(data.LaterRoundsCoins(100.0f), c.expected) << c.fakeLevel << " at " << c.perRoundShare << " %";
    }
}

TEST(SaveDataTest, AValueFollowsItsShareOfAGrowth) {
    struct Case {
        float value;
        double factor;
        int share;
        float expected;
    };
    const float max = std::numeric_limits<float>::max();
    for (const Case& c : {Case{100.0f, 1.1, 200, 121.0f}, Case{100.0f, 4.0, 50, 200.0f}, Case{100.0f, 4.0, 0, 100.0f},
                          Case{100.0f, 1.0, 130, 100.0f}, Case{100.0f, 0.25, 50, 50.0f}, Case{max, 2.0, 100, max},
                          Case{100.0f, std::numeric_limits<double>::quiet_NaN(), 100, 100.0f}})
        EXPECT_FLOAT_EQ(SaveData::Grown(c.value, c.factor, c.share), c.expected) << c.factor << "^" << c.share;
}

TEST(SaveDataTest, ResetZeroesGoldAndGemsOnly) {
    SaveData data;
    data.playerData.playerCurrencySaveData = PlayerCurrencySaveData(5, 9);
    data.playerData.levelSaveData = LevelSaveData(3, 4, 10);
    data.ResetData();
    EXPECT_EQ(data.playerData.playerCurrencySaveData, PlayerCurrencySaveData(0, 0));
    EXPECT_EQ(data.playerData.levelSaveData, LevelSaveData(3, 4, 10));
    // Filled again because the first reset has already zeroed it; otherwise the reset of
    // playerData alone would prove nothing.
    data.playerData.playerCurrencySaveData = PlayerCurrencySaveData(5, 9);
    data.playerData.ResetData();
    EXPECT_EQ(data.playerData.playerCurrencySaveData, PlayerCurrencySaveData(0, 0));
}

}  // namespace
