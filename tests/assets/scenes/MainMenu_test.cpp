// The main menu scene file, played by taps: the menu tutorial on the first visit, the store with its
// reward panel, the upgrade page, the price upgrades and the play button.
#include "assets/ContentWorld.h"

namespace {

class MainMenuTest : public test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        AddSceneFile("MainMenu");
    }
    void SetGems(int gems) { SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems = gems; }
};

TEST_F(MainMenuTest, TheFirstVisitWalksThroughTheTutorialAndFinishesIt) {
    SetGems(150);  // what the first battle pays
    Load("MainMenu");
    EXPECT_TRUE(Shown("priceNotice"));  // battle 1: no price upgrades yet
    EXPECT_FALSE(Shown("priceUpgrades"));

    for (const char* step : {"tutorialStore", "tutorialUpgrades", "tutorialPlay"}) {
        SCOPED_TRACE(step);
        const std::string panel = std::string(step) + "Panel";
        world.StepSeconds(1.0f);
        ASSERT_TRUE(Shown(panel));
        EXPECT_FLOAT_EQ(Alpha(std::string(step) + "ButtonGroup"), 1.0f);
        Tap("StoreMoney/buy");  // the panel holds the menu: nothing is bought behind it
        EXPECT_EQ(Gems(), 150);
        Tap(std::string(step) + "Button");
        world.StepSeconds(0.5f);
        EXPECT_FALSE(Shown(panel));
    }
    EXPECT_TRUE(SaveSystem::saveData.finishedTutorial);
    EXPECT_EQ(SavedFile()["finishedTutorial"], true);

    Tap("StoreMoney/buy");  // the menu is free again
    EXPECT_EQ(Gems(), 50);
}

TEST_F(MainMenuTest, TapsBuyUnitsUpgradesAndPriceUpgradesAndPlayStartsTheBattle) {
    SaveData& save = SaveSystem::saveData;
    save.finishedTutorial = true;
    save.playerData.levelSaveData.fakeLevel = 5;
    save.playerData.levelSaveData.levelIndex = 5;
    SetGems(1000);
    AddEmptyScene("Level 5");
    Load("MainMenu");

    EXPECT_FALSE(Shown("menuTutorial"));
    EXPECT_FALSE(Shown("priceNotice"));
    EXPECT_TRUE(Shown("priceUpgrades"));
    EXPECT_EQ(Text("gemText"), "1000");
    EXPECT_EQ(Text("pageTitle"), "Sword");  // the page opens on the sword
    EXPECT_EQ(Text("rowDamageValue"), "28.00");
    EXPECT_EQ(Text("rowDamagePrice"), "Locked");  // not bought in the store: no upgrades on sale
    EXPECT_EQ(Text("mergePrice"), "Locked");
    EXPECT_FALSE(Shown("StoreDagger/buy"));  // unlocked in the template
    EXPECT_EQ(Text("StoreSpear/price"), "100");

    Tap("StoreSpear/buy");
    EXPECT_EQ(Gems(), 900);
    EXPECT_TRUE(Saved(BubbleType::Spear).isUnlocked);
    EXPECT_FALSE(Shown("StoreSpear/buy"));
    EXPECT_EQ(Text("pageTitle"), "Spear");
    EXPECT_EQ(Get<engine::UIImage>("rewardPicture").sprite, "units/spear_player_1");
    world.StepSeconds(0.4f);
    EXPECT_FLOAT_EQ(Alpha("reward"), 1.0f);
    Tap("StoreMoney/buy");  // the reward panel covers the store
    EXPECT_EQ(Gems(), 900);
    world.StepSeconds(2.3f);
    Tap("rewardClose");
    world.StepSeconds(0.4f);
    EXPECT_FALSE(Get<engine::CanvasGroup>("reward").blocksRaycasts);

    Tap("StoreDagger");  // selects the dagger, which merges from the start
    EXPECT_EQ(Text("pageTitle"), "Dagger");
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(Alpha("mergeOverlay"), 0.0f);
    EXPECT_FALSE(Get<engine::Button>("mergeBuy").IsInteractable());
    const int daggerDamagePrice = Saved(BubbleType::Dagger).damageUpgrade.Price();
    Tap("rowDamageBuy");
    EXPECT_EQ(Gems(), 900 - daggerDamagePrice);
    EXPECT_EQ(Saved(BubbleType::Dagger).damageUpgrade.level, 2);
    EXPECT_EQ(Text("rowDamageValue"), "10.80");

    Tap("StoreSpear");
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(Alpha("mergeOverlay"), 1.0f);
    EXPECT_EQ(Text("mergePrice"), "Unlock 150");
    Tap("mergeBuy");
    EXPECT_EQ(Gems(), 750 - daggerDamagePrice);
    EXPECT_TRUE(Saved(BubbleType::Spear).unitMergeData.canMerge);

    Tap("inflationBuy");
    EXPECT_EQ(Gems(), 600 - daggerDamagePrice);
    EXPECT_EQ(save.playerData.priceInflationData, PriceUpgradeData(225, 90));
    EXPECT_EQ(Text("inflationText"), "Slower rise\n10%");
    Tap("recoveryBuy");
    EXPECT_EQ(save.playerData.priceRecoveryData, PriceUpgradeData(225, 150));
    EXPECT_EQ(Text("recoveryText"), "Faster drop\n50%");

    Tap("playButton");
    world.Step();
    EXPECT_EQ(ActiveSceneName(), "Level 5");
}

}  // namespace
