// The battle HUD template as a battle scene uses it: one instance with its starting money set per
// level, slots of the unlocked kinds only, the pause panel and the end panels, all reached by taps.
#include "assets/ContentWorld.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "game/frame/GameManager.h"
#include "game/hud/EndUIController.h"
#include "game/hud/UIManager.h"
#include "game/hud/UnitUIGamePlaySlotController.h"
#include "game/shooting/ShooterController.h"

using namespace game;

namespace {

using nlohmann::json;

// Stands in for the launcher and the battle flow.
struct Battle {
    // Points into the scene just loaded, so LoadBattle looks it up again after each of its loads.
    engine::Node* launchPoint = nullptr;
    std::vector<BubbleType> loaded;
    // Counts the calls of e_OnGameOver. The end panel test sets it back to 0 on each pass, because
    // both outcomes share one fixture.
    int left = 0;
    engine::Node* ReturnLaunchPoint() { return launchPoint; }
    void OnBuyUnit(BubbleType type) { loaded.push_back(type); }
    void OnGameOver() { ++left; }
};

class BattleHudTest : public test::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        // The handlers go on before a scene is loaded, so the HUD can run without a
        // ShooterController in its scene.
        ShooterController::e_ReturnLaunchPoint.Add<&Battle::ReturnLaunchPoint>(&battle);
        ShooterController::e_OnBuyUnit.Add<&Battle::OnBuyUnit>(&battle);
        GameManager::e_OnGameOver.Add<&Battle::OnGameOver>(&battle);
        // The override gives this instance 75 money, the sum that the purchase and pause tests
        // start from.
        world.AddSceneJson("Level 4", {{"entities",
                                        {{{"id", "camera"}, {"components", {{{"type", "Camera"}}}}},
                                         {{"id", "launchPoint"}, {"position", {0, -5}}},
                                         {{"id", "hud"}, {"template", "ui/BattleHUD"},
                                          {"override", {{"UIManager", {{"money", 75}}}}}}}}});
        AddEmptyScene("MainMenu");
    }
    void TearDown() override {
        ContentTest::TearDown();
        // The hooks are static and were given the address of battle, which dies with the fixture,
        // so every Add in SetUp needs its Remove here.
        ShooterController::e_ReturnLaunchPoint.Remove<&Battle::ReturnLaunchPoint>(&battle);
        ShooterController::e_OnBuyUnit.Remove<&Battle::OnBuyUnit>(&battle);
        GameManager::e_OnGameOver.Remove<&Battle::OnGameOver>(&battle);
    }
    void LoadBattle() {
        Load("Level 4");
        // The node exists only once the scene is loaded; the frame stepped next already runs with
        // the pointer set.
        battle.launchPoint = &Get("launchPoint").GetNode();
        world.Step();
    }
    bool Pressable(const std::string& path) { return Get<engine::Button>(path).IsInteractable(); }

    Battle battle;
};

TEST_F(BattleHudTest, ShowsTheUnlockedKindsInACentredRowAndBuysOnATap) {
    // The save data is filled in before the load, because the HUD must show it after a single
    // frame.
    Saved(BubbleType::Sword).isUnlocked = true;  // with the template's dagger
    SaveSystem::saveData.playerData.levelSaveData.fakeLevel = 4;
    SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems = 7;
    LoadBattle();

    EXPECT_EQ(Text("levelText"), "Battle 4");
    EXPECT_EQ(Text("moneyText"), "75");  // the level's starting money
    EXPECT_EQ(Text("gemText"), "7");
    for (const char* hidden : {"SlotMoney", "SlotSpear", "SlotRanger", "SlotShield", "SlotUltra"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    // Two slots 150 apart are centred on x 540, which puts them at 465 and 615; a hidden slot must
    // leave no gap in the row.
    EXPECT_FLOAT_EQ(Get("SlotDagger").GetNode().Position().x, 540.0f - 75.0f);
    EXPECT_FLOAT_EQ(Get("SlotSword").GetNode().Position().x, 540.0f + 75.0f);
    EXPECT_EQ(Text("SlotSword/price"), "80");
    EXPECT_TRUE(Pressable("SlotDagger"));
    EXPECT_FALSE(Pressable("SlotSword"));  // 80 is more than 75

    // Only the buttons take the pointer: an aim dragged over the counters or into the tray between
    // the slots keeps going.
    EXPECT_TRUE(engine::UI::IsOverUI({465, 150}));
    EXPECT_TRUE(engine::UI::IsOverUI({540, 1840}));
    // Two points lie 350 to either side of the spot at (540, 1840), one lies 95 lower in y, and
    // one lies in the slot row, 365 left of the dagger.
    for (glm::vec2 through : {glm::vec2{190, 1840}, glm::vec2{890, 1840}, glm::vec2{100, 150}, glm::vec2{540, 1745}})
        EXPECT_FALSE(engine::UI::IsOverUI(through)) << through.x << ", " << through.y;

    // The dagger costs 75 - 45 = 30, and its next price of 39 is 30 percent higher.
    Tap("SlotDagger");
    EXPECT_EQ(Text("moneyText"), "45");
    EXPECT_EQ(Text("SlotDagger/price"), "39");
    // Money and price change with the tap itself, but the kind is looked for only after 0.6 s; the
    // comparison also fails if it is delivered twice.
    world.StepSeconds(0.6f);
    EXPECT_EQ(battle.loaded, std::vector<BubbleType>{BubbleType::Dagger});
}

TEST_F(BattleHudTest, PauseStopsTimeUntilResumedAndItsHomeButtonLeaves) {
    LoadBattle();
    EXPECT_FALSE(Shown("pausePanel"));

    Tap("pauseButton");
    EXPECT_TRUE(Shown("pausePanel"));
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    // Had this tap reached the slot, the money would read 45 as in the purchase test.
    Tap("SlotDagger");  // the panel covers the HUD
    EXPECT_EQ(Text("moneyText"), "75");
    Tap("resumeButton");
    EXPECT_FALSE(Shown("pausePanel"));
    EXPECT_EQ(engine::Time::Scale(), 1.0f);

    Tap("pauseButton");
    // Leaving from the paused state matters here: the time scale is not part of the scene, so a
    // scale left at 0 would freeze the menu too.
    Tap("homeButton");
    world.Step();
    EXPECT_EQ(ActiveSceneName(), "MainMenu");
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
}

TEST_F(BattleHudTest, EndPanelsShowTheOutcomeAndTheScoreAndLeadOn) {
    for (bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        battle.left = 0;
        LoadBattle();
        for (const char* hidden : {"endDim", "victory", "defeat", "score"}) EXPECT_FALSE(Shown(hidden)) << hidden;
        UIManager::e_UpdateKills.Invoke(3);
        EndUIController::e_ShowEndPanel.Invoke(win);
        // Long enough for the fades to end: the alphas below are final values, not values on the
        // way.
        world.StepSeconds(0.6f);

        const std::string shown = win ? "victory" : "defeat", other = win ? "defeat" : "victory";
        EXPECT_TRUE(Shown(shown));
        EXPECT_FALSE(Shown(other));
        EXPECT_FLOAT_EQ(Alpha(shown), 1.0f);
        EXPECT_FLOAT_EQ(Alpha("score"), 1.0f);
        EXPECT_NEAR(Get<engine::UIImage>("endDim").color.a, 0.9f, 1e-4f);
        EXPECT_EQ(Text("killsText"), "x3");
        EXPECT_EQ(Text("scoreGemsText"), "x0");

        // Battle merely counts the game over call and loads nothing, so Restart can be tapped on
        // the same panel afterwards.
        Tap(shown + "Next");
        EXPECT_EQ(battle.left, 1);
        Tap(shown + "Restart");
        world.Step();
        EXPECT_EQ(ActiveSceneName(), "Level 4");
        // The scene name is the same before and after a restart, so the hidden panel is what shows
        // that the battle was really loaded again.
        EXPECT_FALSE(Shown(shown));  // the battle starts afresh
    }
}

}  // namespace
