// The looks shop of the main menu: skins and banners claimed at star totals or bought for gems through
// the store's balance, worn with a tap, a badge while something is on offer; and the battle wearing them.
#include "assets/ContentWorld.h"
#include "engine/render/SpriteRenderer.h"
#include "game/campaign/CosmeticsShopController.h"
#include "game/meta/UnitsStoreManager.h"

namespace {

// Starts each test with the looks shop already open, 600 gems and 25 stars. With these amounts
// some looks can be claimed, some bought, and others are out of reach for want of stars or gems.
class CosmeticsShopTest : public test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        SaveData& save = SaveSystem::saveData;
        save.finishedTutorial = true;
        save.playerData.levelSaveData = LevelSaveData(12, 12, 30);
        save.playerData.playerCurrencySaveData.currentGems = 600;
        save.campaignSaveData.levelStars = {3, 3, 2, 3, 1, 2, 3, 2, 2, 3, 1};  // 25 stars
        AddSceneFile("MainMenu");
        Load("MainMenu");
        Tap("looksButton");
        world.StepSeconds(0.5f);
    }
    // Each look is a row named after its id, so the status text and the button are found by path
    // from the id alone.
    std::string Status(const std::string& id) { return Text("look_" + id + "/status"); }
    bool CanPress(const std::string& id) { return Get<engine::Button>("look_" + id + "/button").interactable; }
    // Returns a reference to the live save, so each call after a tap sees what that tap changed.
    const CampaignSaveData& Campaign() { return SaveSystem::saveData.campaignSaveData; }
};

TEST_F(CosmeticsShopTest, StarsEarnSomeGemsBuyOthersAndATapWearsThem) {
    EXPECT_TRUE(Shown("looksBadge"));
    EXPECT_EQ(Text("looksStars"), "\u2605 25 earned");
    // The status line tells a look's state: CLAIM! when its stars are reached, the stars or gems
    // it needs while it is not owned, WEAR when owned, and WORN when in use.
    EXPECT_EQ(Status("banner_star"), "CLAIM!");
    EXPECT_EQ(Status("launcher_royal"), "\u2605 40");
    EXPECT_FALSE(CanPress("launcher_royal"));
    EXPECT_EQ(Status("banner_leaf"), "500");
    EXPECT_TRUE(CanPress("banner_leaf"));
    EXPECT_FALSE(CanPress("launcher_forest")) << "800 gems, 600 held";

    // Claiming also puts the look on, so one tap is enough to own and wear it.
    Tap("look_banner_star/button");
    EXPECT_EQ(Campaign().arenaBanner, "banner_star");
    EXPECT_EQ(Status("banner_star"), "WORN");
    // The button is not interactable at 25 of 40 stars, so the tap must leave the save as it was.
    Tap("look_launcher_royal/button");
    EXPECT_TRUE(Campaign().launcherSkin.empty()) << "40 stars are not there yet";

    Tap("look_banner_leaf/button");
    // 600 - 500 leaves 100. The banner bought takes the place of the one worn, which stays owned
    // and goes back to WEAR.
    EXPECT_EQ(Gems(), 100);
    EXPECT_EQ(Text("gemText"), "100");
    EXPECT_EQ(Campaign().arenaBanner, "banner_leaf");
    EXPECT_EQ(Status("banner_star"), "WEAR");
    EXPECT_EQ(Status("banner_leaf"), "WORN");

    // The buy buttons follow the balance, whoever changes it.
    UnitsStoreManager::e_UpdateCurrency.Invoke(700);
    // The event carries a change, not a new total: 100 + 700 = 800, exactly the price, and that is
    // enough. One gem less, 799, disables the button again.
    EXPECT_TRUE(CanPress("launcher_forest"));
    UnitsStoreManager::e_UpdateCurrency.Invoke(-1);
    EXPECT_FALSE(CanPress("launcher_forest"));

    Tap("look_launcher_ember/button");  // claimed at 15 stars
    EXPECT_EQ(Campaign().launcherSkin, "launcher_ember");
    // Both kinds of offer are gone: the star looks within 25 stars are claimed, launcher_royal
    // needs 40, and 799 gems don't reach the 800 for launcher_forest.
    EXPECT_FALSE(Shown("looksBadge")) << "nothing left to claim or to afford";
    Tap("look_banner_leaf/button");
    EXPECT_TRUE(Campaign().arenaBanner.empty()) << "a second tap takes it off";

    const nlohmann::json saved = SavedFile()["campaignSaveData"];
    // Owned looks are kept in the order they were gained. Taking banner_leaf off clears only the
    // worn slot and leaves it in this list.
    EXPECT_EQ(saved["ownedCosmetics"], (nlohmann::json{"banner_star", "banner_leaf", "launcher_ember"}));
    EXPECT_EQ(saved["launcherSkin"], "launcher_ember");
    EXPECT_EQ(saved["arenaBanner"], "");
    // 600 - 500 + 700 - 1 = 799, so the changes sent through the event are in the file as well.
    EXPECT_EQ(SavedFile()["playerData"]["playerCurrencySaveData"]["currentGems"], 799);
}

TEST_F(CosmeticsShopTest, TheBattleWearsTheSkinAndFliesTheBanner) {
    struct Case {
        const char* skin;
        const char* banner;
    };
    for (const Case& c : {Case{"", ""}, Case{"launcher_ember", "banner_crown"}}) {
        SCOPED_TRACE(c.skin);
        // The looks go into the save before the scene is loaded, since the sprites are checked
        // right after Load without a step in between.
        SaveSystem::saveData.campaignSaveData.launcherSkin = c.skin;
        SaveSystem::saveData.campaignSaveData.arenaBanner = c.banner;
        AddSceneFile("Level 3");
        Load("Level 3");
        // Skin and banner are set or left out together in both cases, so this one flag tells what
        // to expect of the launcher and of the two banners.
        const bool worn = *c.skin != 0;
        EXPECT_EQ(Get<engine::SpriteRenderer>("launcherBody").sprite, worn ? "cosmetics/launcher_ember" : "ui/launcher");
        EXPECT_EQ(Shown("Banner Left"), worn);
        EXPECT_EQ(Shown("Banner Right"), worn);
        if (worn) {
            EXPECT_EQ(Get<engine::SpriteRenderer>("Banner Left").sprite, "cosmetics/banner_crown");
        }
    }
}

}  // namespace
