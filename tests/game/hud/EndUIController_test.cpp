// The end panel: which panel shows, the score texts, the fades, and where its buttons lead.
#include <gtest/gtest.h>

#include "HudScene.h"
#include "engine/content/Content.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/frame/GameManager.h"
#include "game/hud/EndUIController.h"

using namespace game;

namespace hudtest {
namespace {

// Takes the place of the battle flow as a listener and counts how often it is asked to leave.
struct Flow {
    int leaves = 0;
    void OnGameOver() { ++leaves; }
};

class EndUITest : public HudTest {
protected:
    // The HUD plus an end panel laid out as a scene sets it up: all four parts inactive, alphas 0.
    void BuildPanel() {
        // Build comes first, because it creates the canvas that the panel is attached to.
        Build(0);
        engine::Scene& s = world.Scene();
        engine::Entity& panel = s.CreateEntity("EndPanel", &canvas->GetNode());
        end = &panel.AddComponent<EndUIController>();
        // Makes an inactive child of the panel, so a part seen active later was switched on by the
        // controller.
        auto part = [&](const char* name) -> engine::Entity& {
            engine::Entity& e = s.CreateEntity(name, &panel.GetNode());
            e.SetActive(false);
            return e;
        };
        end->bgImage = &part("bg").AddComponent<engine::UIImage>();
        end->bgImage->color = {0, 0, 0, 0};
        // The loop runs over the addresses of the controller's pointer fields, so assigning
        // through group fills the field itself.
        for (auto* group : {&end->victoryCanvasGroup, &end->defeatCanvasGroup, &end->scoreCanvasGroup}) {
            *group = &part("group").AddComponent<engine::CanvasGroup>();
            (*group)->alpha = 0.0f;
        }
        end->killsText = &end->scoreCanvasGroup->GetEntity().AddComponent<engine::UIText>();
        // The gems label is a child of the score group, so it appears and disappears together with
        // it.
        engine::Entity& gemsLabel = s.CreateEntity("gemsLabel", &end->scoreCanvasGroup->GetNode());
        end->gemsText = &gemsLabel.AddComponent<engine::UIText>();
        // The references are all set before this first frame, so the controller never runs with
        // half of them missing.
        world.Step();
    }

    // Owned by the scene and not by the test; it is set by BuildPanel and must not be used after
    // the scene has been reloaded.
    EndUIController* end = nullptr;
};

TEST_F(EndUITest, ALossShowsTheDefeatPanelAndTheScore) {
    BuildPanel();
    // The parts and the texts are checked straight after this call, before any frame: only the
    // fade takes time.
    EndUIController::e_ShowEndPanel.Invoke(false);
    EXPECT_TRUE(end->bgImage->GetEntity().ActiveSelf());
    EXPECT_TRUE(end->defeatCanvasGroup->GetEntity().ActiveSelf());
    EXPECT_FALSE(end->victoryCanvasGroup->GetEntity().ActiveSelf());
    EXPECT_TRUE(end->scoreCanvasGroup->GetEntity().ActiveSelf());
    EXPECT_EQ(end->killsText->text, "x0");
    EXPECT_EQ(end->gemsText->text, "x0");

    world.StepSeconds(0.25f, kFrame);
    // After 0.25 s the fade has to be under way but not finished; after 0.55 s in all it must be
    // complete.
    EXPECT_GT(end->defeatCanvasGroup->alpha, 0.0f);
    EXPECT_LT(end->defeatCanvasGroup->alpha, 1.0f);
    world.StepSeconds(0.3f, kFrame);
    // The background stops at 0.9, so it never turns fully opaque, while the panels go up to 1.
    EXPECT_FLOAT_EQ(end->bgImage->color.a, 0.9f);
    EXPECT_FLOAT_EQ(end->defeatCanvasGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(end->scoreCanvasGroup->alpha, 1.0f);
    EXPECT_FLOAT_EQ(end->victoryCanvasGroup->alpha, 0.0f);
}

TEST_F(EndUITest, AWinShowsKillsAndTheGemsOfThisBattleIncludingTheFirstBattleBonus) {
    // Set before the battle is built, so that it counts as the first one and brings the bonus.
    SaveSystem::saveData.playerData.levelSaveData.fakeLevel = 1;
    BuildPanel();
    world.Scene().CreateEntity("GameManager").AddComponent<GameManager>();
    world.Step();
    // False stands for gems. These three and the bonus of 100 make the 103 shown at the end.
    UIManager::e_SpawnCurrency.Invoke(false, 3, glm::vec3(0.0f));
    for (int i = 0; i < 12; ++i) UIManager::e_UpdateKills.Invoke(1);
    world.StepSeconds(1.0f, kFrame);

    GameManager::e_GameOver.Invoke(true, nullptr);
    // 2.9 s falls just short of the wait and the next 0.2 s carries it past 3 s, which pins the
    // delay from both sides.
    world.StepSeconds(2.9f, kFrame);
    EXPECT_FALSE(end->victoryCanvasGroup->GetEntity().ActiveSelf());  // the flow waits 3 s
    world.StepSeconds(0.2f, kFrame);
    EXPECT_TRUE(end->victoryCanvasGroup->GetEntity().ActiveSelf());
    EXPECT_FALSE(end->defeatCanvasGroup->GetEntity().ActiveSelf());
    EXPECT_EQ(end->killsText->text, "x12");
    EXPECT_EQ(end->gemsText->text, "x103");  // the 50 saved before the battle are not counted

    // Read once: a gem landing later is saved but not shown.
    UIManager::e_UpdateCurrency.Invoke(false, 5);
    EXPECT_EQ(end->gemsText->text, "x103");
    // 50 from before, 103 from this battle and the 5 that came late make 158.
    EXPECT_EQ(SavedGems(), 158);
}

TEST_F(EndUITest, NextLeavesThroughTheBattleFlowAndDoesNothingWithoutIt) {
    BuildPanel();
    end->Next();  // nobody serves the flow: nothing happens
    Flow flow;
    GameManager::e_OnGameOver.Add<&Flow::OnGameOver>(&flow);
    end->Next();
    // The event is static and flow is a local variable, so it has to be taken off before the test
    // returns.
    GameManager::e_OnGameOver.Remove<&Flow::OnGameOver>(&flow);
    // One and not two: the first call, made without a listener, was dropped and not kept for
    // later.
    EXPECT_EQ(flow.leaves, 1);
}

TEST_F(EndUITest, RestartReloadsTheSameBattleAndLeavesTimeScaleAlone) {
    BuildPanel();
    // Gives the kill counter a value to lose, so that the 0 read after the restart shows the
    // battle really began anew.
    UIManager::e_UpdateKills.Invoke(4);
    engine::Time::SetScale(0.5f);
    const int index = engine::SceneManager::ActiveSceneIndex();
    // Capturing starts just before the restart, so the load that set up the test is not counted.
    engine::LogCapture log;
    end->Restart();
    // The reload is checked after one frame. From here on the old panel is gone, so the checks go
    // through the log and static calls only.
    world.Step();
    EXPECT_EQ(log.Count("Loaded scene \"Test\""), 1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneIndex(), index);
    EXPECT_EQ(UIManager::e_GetTotalKills.Invoke(), 0);
    EXPECT_EQ(engine::Time::Scale(), 0.5f);
    // Restarting does not advance the saved level: the index is still 3.
    EXPECT_EQ(SaveSystem::saveData.playerData.levelSaveData.levelIndex, 3);
}

TEST_F(EndUITest, SceneButtonsReachTheHudMethodsByName) {
    // The save must list the Dagger before the scene loads, as the slot in the scene is a Dagger
    // slot.
    SaveSystem::saveData.playerData.unitsList = {Unit(BubbleType::Dagger, true)};
    // Buttons name their target as entity id, component type and method, given as one text or as a
    // list of texts. The "again" button is not clicked; its list form only has to load without an
    // error.
    nlohmann::json doc = R"({"entities": [
      {"id": "hud", "components": [{"type": "UIManager", "money": 25, "canvasSpace": "hud",
                                    "unitUISlots": ["slot"], "unitUIMovingClone": "clone",
                                    "unitTargetTransfrom": "hud"}],
       "children": [
         {"id": "slot", "components": [
            {"type": "UnitUIGamePlaySlotController", "bubbleType": "Dagger", "price": 20,
             "priceIncreasePercentage": 10, "priceDecreaseValue": 1, "priceDecreaseRate": 1.0,
             "button": "slot", "iconImage": "slot", "priceText": "slot",
             "enabledSprite": "ui/on", "disabledSprite": "ui/off",
             "priceColor": "#ffffff", "highPriceColor": "#ff0000"},
            {"type": "Button", "onClick": "slot/UnitUIGamePlaySlotController.Buy"},
            {"type": "UIImage"}, {"type": "UIText"}]},
         {"id": "clone", "active": false, "components": [
            {"type": "UnitUIMovingClone", "VFXDuration": 0.2, "startScale": 1, "midScale": 1.2,
             "endScale": 1, "unitImage": "clone", "unitSprites": ["a", "b"]},
            {"type": "UIImage"}]},
         {"id": "end", "components": [{"type": "EndUIController"}]},
         {"id": "next", "components": [{"type": "Button", "onClick": "end/EndUIController.Next"}]},
         {"id": "again", "components": [{"type": "Button", "onClick": ["end/EndUIController.Restart"]}]}
       ]}]})"_json;
    world.AddSceneJson("FromFile", doc);
    world.Load("FromFile");
    ASSERT_TRUE(world.loadErrors.empty()) << world.loadErrors.front();
    world.Step();

    engine::Scene& s = world.Scene();
    s.Find("slot")->GetComponent<engine::Button>()->Click();
    // The slot costs 20 of the 25 held, which leaves 5.
    EXPECT_EQ(UIManager::e_GetMoney.Invoke(), 5);
    // A purchase raises the price by 10 percent: 20 + 2 = 22. It is read at once, before the
    // decrease of 1 per second can lower it.
    EXPECT_EQ(s.Find("slot")->GetComponent<UnitUIGamePlaySlotController>()->price, 22);

    Flow flow;
    GameManager::e_OnGameOver.Add<&Flow::OnGameOver>(&flow);
    s.Find("next")->GetComponent<engine::Button>()->Click();
    GameManager::e_OnGameOver.Remove<&Flow::OnGameOver>(&flow);
    EXPECT_EQ(flow.leaves, 1);
}

}  // namespace
}  // namespace hudtest
