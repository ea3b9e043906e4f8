#include "game/frame/UnitUpgradeSaveData.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "game/frame/SaveData.h"

namespace {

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
    const Case cases[] = {{-3, 100.0f, 50}, {0, 100.0f, 50}, {1, 100.0f, 50}, {2, 110.0f, 57}, {3, 121.0f, 65}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(track.ValueAtLevel(c.level), c.value) << c.level;
        EXPECT_EQ(track.PriceAtLevel(c.level), c.price) << c.level;
    }
    UnitUpgradeSaveData atThree = track;
    atThree.level = 3;
    EXPECT_FLOAT_EQ(atThree.Value(), 121.0f);
    EXPECT_EQ(atThree.Price(), 65);
}

TEST(UnitUpgradeSaveDataTest, StepsMatchTheSharedStepHelpers) {
    const UnitUpgradeSaveData track = Track(7.3f, 12.5f, 37, 23);
    float value = 7.3f;
    int price = 37;
    for (int level = 1; level <= 40; ++level) {
        EXPECT_EQ(track.ValueAtLevel(level), value) << level;  // bit for bit: float steps, not a power
        EXPECT_EQ(track.PriceAtLevel(level), price) << level;
        value = game::CompoundSteps(value, 12.5f, 1);
        price = game::PercentStep(price, 23);
    }
}

TEST(UnitUpgradeSaveDataTest, HugeLevelsFromAnEditedFileStayInRange) {
    const UnitUpgradeSaveData track = Track(100.0f, 10.0f, 50, 15);
    EXPECT_EQ(track.PriceAtLevel(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    EXPECT_TRUE(std::isinf(track.ValueAtLevel(std::numeric_limits<int>::max())));
    EXPECT_EQ(Track(5.0f, 0.0f, 5, 1).PriceAtLevel(std::numeric_limits<int>::max()), 5);  // 5 + 5/100 = 5
    EXPECT_EQ(Track(5.0f, 0.0f, 5, -300).PriceAtLevel(100), std::numeric_limits<int>::min());
}

TEST(SaveDataTest, EnemiesGrowFromTheSecondBattleOn) {
    struct Case {
        int fakeLevel;
        float expected;
    };
    SaveData data;
    data.enemiesPowerUpPercentage = 10;
    for (const Case& c : {Case{1, 100.0f}, Case{0, 100.0f}, Case{2, 110.0f}, Case{3, 121.0f}}) {
        data.playerData.levelSaveData.fakeLevel = c.fakeLevel;
        EXPECT_FLOAT_EQ(data.EnemyPowerUp(100.0f), c.expected) << c.fakeLevel;
    }
}

TEST(SaveDataTest, ResetZeroesGoldAndGemsOnly) {
    SaveData data;
    data.playerData.playerCurrencySaveData = PlayerCurrencySaveData(5, 9);
    data.playerData.levelSaveData = LevelSaveData(3, 4, 10);
    data.ResetData();
    EXPECT_EQ(data.playerData.playerCurrencySaveData, PlayerCurrencySaveData(0, 0));
    EXPECT_EQ(data.playerData.levelSaveData, LevelSaveData(3, 4, 10));
    data.playerData.playerCurrencySaveData = PlayerCurrencySaveData(5, 9);
    data.playerData.ResetData();
    EXPECT_EQ(data.playerData.playerCurrencySaveData, PlayerCurrencySaveData(0, 0));
}

}  // namespace
