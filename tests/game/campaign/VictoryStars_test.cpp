// The stars of a real battle scene: judged at its end, kept in the save when better, and filled one by
// one on the victory panel; a lost battle shows and keeps none.
#include "assets/ContentWorld.h"
#include "game/campaign/BattleStarsController.h"
#include "game/campaign/VictoryStarsController.h"
#include "game/frame/GameManager.h"
#include "game/front/DangerZoneController.h"

namespace {

// Each test starts inside the loaded battle scene and reads sprites, texts and controllers by
// their path in it.
class VictoryStarsTest : public test::ContentTest {
protected:
    // The save is filled before Load, so whatever the scene reads from it while starting sees
    // these values.
    void SetUp() override {
        ContentTest::SetUp();
        SaveSystem::saveData.finishedTutorial = true;
        SaveSystem::saveData.playerData.levelSaveData = LevelSaveData(3, 3, 30);
        AddSceneFile("Level 3");
        Load("Level 3");
    }
    std::string Sprite(const std::string& path) { return Get<engine::UIImage>(path).sprite; }
    // Left to right, so a comparison shows which stars are filled and not just how many.
    std::vector<std::string> Stars() {
        return {Sprite("victoryStarLeft"), Sprite("victoryStarMid"), Sprite("victoryStarRight")};
    }
    std::vector<std::string> RuleStars() { return {Sprite("ruleStarWin"), Sprite("ruleStarCalm"), Sprite("ruleStarPar")}; }
    float Par() { return Get<BattleStarsController>("BattleHUD").ParFor(3); }
    static constexpr const char* kOn = "ui/star";
    static constexpr const char* kOff = "ui/star_empty";
};

TEST_F(VictoryStarsTest, AWinWithAWarningFillsTwoStarsOneByOneAndKeepsThem) {
    // Guards the premise of the test: the win below comes after about 2 s, so a par above 10 s
    // makes the par star certain.
    ASSERT_GT(Par(), 10.0f);
    world.StepSeconds(2.0f);
    DangerZoneController::e_OnDangerZoneStateChange.Invoke(true);  // an enemy came near the zone
    world.Step();
    GameManager::e_GameOver.Invoke(true, nullptr);
    EXPECT_EQ(StarRules::Best(SaveSystem::saveData.campaignSaveData, 3), 2);
    // The list counts levels from 0, so index 2 holds level 3.
    EXPECT_EQ(SavedFile()["campaignSaveData"]["levelStars"][2], 2) << "kept in the file at once";

    // At this moment the panel is already up but no star has been filled yet; a longer step would
    // miss the empty state.
    world.StepSeconds(3.05f);  // the panel shows
    ASSERT_TRUE(Shown("victory"));
    const auto& stars = Get<VictoryStarsController>("BattleHUD");
    EXPECT_EQ(stars.Filled(), 0);
    EXPECT_EQ(Stars(), (std::vector<std::string>{kOff, kOff, kOff}));
    EXPECT_EQ(Text("ruleTextCalm"), "Danger zone never warned");
    EXPECT_NE(Text("ruleTextPar").find(StarRules::Clock(Par())), std::string::npos) << Text("ruleTextPar");

    world.StepSeconds(0.7f);
    EXPECT_EQ(stars.Filled(), 1);
    world.StepSeconds(0.45f);
    EXPECT_EQ(stars.Filled(), 2);
    // Two more seconds show that the filling stops at the two stars earned.
    world.StepSeconds(2.0f);
    EXPECT_EQ(stars.Filled(), 2);
    EXPECT_EQ(Stars(), (std::vector<std::string>{kOn, kOn, kOff}));
    // The rule stars stay with their own rule, while the large ones fill from the left: the same
    // result reads on, off, on here and on, on, off above.
    EXPECT_EQ(RuleStars(), (std::vector<std::string>{kOn, kOff, kOn})) << "won, warned, within par";

    // The same battle again (the round after the wrap): a worse win keeps the better result.
    SaveSystem::saveData.campaignSaveData.levelStars = {0, 0, 3};
    // Loading again starts a new battle, so the earlier warning no longer counts, while the static
    // save data stays.
    Load("Level 3");
    Get<BattleStarsController>("BattleHUD").parSeconds = {3.0f};
    // 4 s against a par of 3 s loses the par star alone.
    world.StepSeconds(4.0f);
    GameManager::e_GameOver.Invoke(true, nullptr);
    EXPECT_EQ(Get<BattleStarsController>("BattleHUD").GetBattleStars().Count(), 2) << "calm, beyond par";
    EXPECT_EQ(StarRules::Best(SaveSystem::saveData.campaignSaveData, 3), 3);
}

TEST_F(VictoryStarsTest, AQuickCalmWinEarnsThreeAndALossNone) {
    world.StepSeconds(1.0f);
    GameManager::e_GameOver.Invoke(true, nullptr);
    GameManager::e_GameOver.Invoke(false, nullptr);  // a later signal changes nothing
    world.StepSeconds(6.0f);
    EXPECT_EQ(Get<VictoryStarsController>("BattleHUD").Filled(), 3);
    EXPECT_EQ(Stars(), (std::vector<std::string>{kOn, kOn, kOn}));
    EXPECT_EQ(StarRules::Best(SaveSystem::saveData.campaignSaveData, 3), 3);

    // Without this the three stars kept from the win would still be the best, and the last check
    // could not tell what the loss stored.
    SaveSystem::saveData.campaignSaveData = {};
    Load("Level 3");
    world.StepSeconds(1.0f);
    GameManager::e_GameOver.Invoke(false, nullptr);
    world.StepSeconds(6.0f);
    EXPECT_TRUE(Shown("defeat"));
    EXPECT_FALSE(Shown("victory"));
    EXPECT_EQ(Get<VictoryStarsController>("BattleHUD").Filled(), 0);
    EXPECT_EQ(Get<BattleStarsController>("BattleHUD").GetBattleStars().Count(), 0);
    EXPECT_EQ(StarRules::Best(SaveSystem::saveData.campaignSaveData, 3), 0);
}

}  // namespace
