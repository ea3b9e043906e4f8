// The message panel step: real-time fades and button wait while it holds time at 0, closing, and the
// game over; and the tutorial's finish.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Storage.h"
#include "engine/ui/CanvasGroup.h"
#include "game/frame/GameManager.h"
#include "game/frame/SaveSystem.h"
#include "game/tutorial/TutorialFinish.h"
#include "game/tutorial/TutorialShowPanelController.h"
#include "game/tutorial/TutorialSystem.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

// Builds a tutorial of two panel steps in code and drives it with the static advance and game over
// events, with pointer input and with time. Build has to run first: its one frame starts the
// system, which opens step 0 and stops time. After that an advance closes the open step and
// another one starts the next, unless advanceOnComplete makes the step move on by itself. The time
// scale is global, so the tests check it along with the panels. The finish test stands apart, with
// a world and data folder of its own, and reads the save file back.
class PanelStep : public TutorialShowPanelController {
public:
    static void Describe(engine::TypeBuilder<PanelStep>& t) { t.Base<TutorialShowPanelController>(); }
    void SetStopTime(bool value) { stopTimeOnOpen = value; }
};
ENGINE_REGISTER_COMPONENT(PanelStep)

class PanelTest : public ::testing::Test {
protected:
    // A sequence of a time-stopping panel (fades 0.5 s, button after 1 s) and a second panel.
    void Build() {
        world.LoadWith([&](engine::Scene& s) {
            system = &s.CreateEntity("tutorial").AddComponent<TutorialSystem>();
            for (int i = 0; i < 2; ++i) {
                PanelStep& step = s.CreateEntity("step" + std::to_string(i)).AddComponent<PanelStep>();
                engine::Entity& panel = s.CreateEntity("panel", &step.GetNode());
                step.canvasGroup = &panel.AddComponent<engine::CanvasGroup>();
                step.canvasGroup->alpha = 0.0f;
                // Inactive and at alpha 0, so a panel seen active later was opened by its step.
                panel.SetActive(false);
                // The button hangs under the step, beside the panel and not inside it, so hiding
                // the panel does not deactivate it.
                step.buttoncanvasGroup = &s.CreateEntity("button", &step.GetNode()).AddComponent<engine::CanvasGroup>();
                step.buttoncanvasGroup->alpha = 0.0f;
                step.fadeDuration = 0.5f;
                step.buttowWaitDuration = 1.0f;
                steps[i] = &step;
                system->tutorialObjectControllers.push_back(&step);
            }
            // Only step 0 stops time; a test that needs it from step 1 sets it there.
            steps[0]->SetStopTime(true);
        });
        // The first frame opens step 0, so each test begins with that panel already opening.
        world.Step();
    }
    engine::Entity& PanelOf(int i) { return steps[i]->canvasGroup->GetEntity(); }

    test::TestWorld world;
    TutorialSystem* system = nullptr;
    // Filled by Build, and pointing to the new scene's steps after a second Build.
    PanelStep* steps[2] = {};
};

TEST_F(PanelTest, FadesAndTheButtonWaitRunInRealTimeWhileGameTimeStandsStill) {
    Build();
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    EXPECT_TRUE(PanelOf(0).ActiveSelf());
    const float gameTime = engine::Time::Elapsed();

    // Past the fade of 0.5 s but short of the button's wait of 1 s.
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(steps[0]->canvasGroup->alpha, 1.0f);
    EXPECT_EQ(steps[0]->buttoncanvasGroup->alpha, 0.0f);  // the button waits 1 s
    // 1.6 s in all, past the button's wait of 1 s and its fade of 0.5 s.
    world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(steps[0]->buttoncanvasGroup->alpha, 1.0f);
    // Exact equality is right here: at scale 0 a frame adds nothing to the game time.
    EXPECT_EQ(engine::Time::Elapsed(), gameTime);

    TutorialSystem::e_Advance.Invoke();  // the panel's button
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    // 0.3 s of the 0.5 s fade; the next 0.3 s take it past the end.
    world.StepSeconds(0.3f);
    EXPECT_TRUE(PanelOf(0).ActiveSelf());  // still fading out
    world.StepSeconds(0.3f);
    EXPECT_EQ(steps[0]->canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(PanelOf(0).ActiveSelf());
    EXPECT_FLOAT_EQ(steps[0]->buttoncanvasGroup->alpha, 1.0f);  // the button group keeps its alpha
    // Closing alone does not open the next step, as advanceOnComplete is not set here.
    EXPECT_FALSE(steps[1]->isOpened);
}

TEST_F(PanelTest, GameOverWhileOpenHidesThePanelRestoresTimeAndDoesNotMoveOn) {
    Build();
    // With this set a normal close would go on to step 1, so the checks below show that the game
    // over prevents it.
    steps[0]->advanceOnComplete = true;
    world.StepSeconds(0.6f);
    GameManager::e_GameOver.Invoke(false, nullptr);
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    world.StepSeconds(1.0f);
    EXPECT_FALSE(PanelOf(0).ActiveSelf());
    EXPECT_FALSE(steps[1]->isOpened);
    EXPECT_FALSE(PanelOf(1).ActiveSelf());
}

TEST_F(PanelTest, ReopeningDuringTheFadeOutKeepsThePanelShown) {
    Build();
    TutorialSystem::e_Advance.Invoke();  // close step 0
    // Stops 0.2 s into the fade-out, with 0.3 s left of it.
    world.StepSeconds(0.2f);
    steps[0]->StartTutorialObject();
    // Runs well past the moment when the old fade-out would have hidden the panel, so one that was
    // not cancelled would show up here.
    world.StepSeconds(1.0f);
    EXPECT_TRUE(PanelOf(0).ActiveSelf());
    EXPECT_FLOAT_EQ(steps[0]->canvasGroup->alpha, 1.0f);
}

TEST_F(PanelTest, APanelWaitingForTheReleaseOpensOnTheFrameAfterIt) {
    Build();
    steps[1]->waitForRelease = true;
    steps[1]->SetStopTime(true);
    TutorialSystem::e_Advance.Invoke();  // close step 0
    world.Press(540, 600);               // an aim under way
    world.Step();
    world.Release(540, 1200);  // a release queued before the next advance is seen in the frame after it
    TutorialSystem::e_Advance.Invoke();
    // The release is queued but no frame has read it yet, so the pointer still counts as held and
    // the step waits.
    EXPECT_TRUE(steps[1]->IsWaitingForRelease());
    EXPECT_FALSE(steps[1]->isOpened);
    EXPECT_EQ(engine::Time::Scale(), 1.0f) << "the drag's release still has game time to shoot in";
    world.Step();  // the release frame: the launcher's
    EXPECT_FALSE(PanelOf(1).ActiveSelf());
    world.Step();
    EXPECT_TRUE(steps[1]->isOpened);
    EXPECT_TRUE(PanelOf(1).ActiveSelf());
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
}

TEST_F(PanelTest, APanelWaitingForTheReleaseOpensAtOnceWithNoButtonHeldAndNeverAfterTheBattle) {
    Build();
    for (PanelStep* step : steps) step->waitForRelease = true;
    TutorialSystem::e_Advance.Invoke();  // close step 0
    TutorialSystem::e_Advance.Invoke();  // nothing held (a drag left on over the UI holds nothing)
    EXPECT_TRUE(steps[1]->isOpened);

    // A fresh scene within the same test, for the case where the battle ends while the step waits.
    Build();
    for (PanelStep* step : steps) step->waitForRelease = true;
    TutorialSystem::e_Advance.Invoke();
    world.Press(540, 600);
    // The press must be seen in a frame before the advance, or the step would open at once as
    // above.
    world.Step();
    TutorialSystem::e_Advance.Invoke();
    GameManager::e_GameOver.Invoke(false, nullptr);
    world.Release(540, 1200);
    // Far more than the frame or two a waiting step needs to open after a release.
    world.StepSeconds(0.5f);
    EXPECT_FALSE(steps[1]->isOpened);
    EXPECT_FALSE(PanelOf(1).ActiveSelf());
}

TEST(TutorialFinishTest, WritesTheFinishedFlagAtOnce) {
    std::string folder = (std::filesystem::path(testing::TempDir()) / "finish-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(folder.data()));
    {
        engine::WorldDef def;
        def.dataFolder = folder;
        test::TestWorld world(def);
        // An unrelated value, set to show that the file holds the whole save and not just the
        // flag.
        SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems = 42;
        TutorialFinish* finish = nullptr;
        // The pointer stays usable after the callback because the scene owns the component; it
        // must not be used beyond this block, where the world ends.
        world.LoadWith([&](engine::Scene& s) { finish = &s.CreateEntity("finish").AddComponent<TutorialFinish>(); });
        finish->FinishTutorial();
        EXPECT_TRUE(SaveSystem::saveData.finishedTutorial);
    }
    std::ifstream in(std::filesystem::path(folder) / "save.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json saved = nlohmann::json::parse(text.str(), nullptr, false);
    EXPECT_EQ(saved["finishedTutorial"], true);
    EXPECT_EQ(saved["playerData"]["playerCurrencySaveData"]["currentGems"], 42);
    std::filesystem::remove_all(folder);
}

}  // namespace
