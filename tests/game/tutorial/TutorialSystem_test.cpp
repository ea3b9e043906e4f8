// The step sequencer and the step base: open, close and advance rules, delayed advances, time stops
// and the game over.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "game/frame/GameManager.h"
#include "game/tutorial/TutorialObjectController.h"
#include "game/tutorial/TutorialSystem.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

class PlainStep : public TutorialObjectController {
public:
    int starts = 0;
    int closes = 0;
    static void Describe(engine::TypeBuilder<PlainStep>& t) { t.Base<TutorialObjectController>(); }
    void StartTutorialObject() override {
        ++starts;
        TutorialObjectController::StartTutorialObject();
    }
    void CloseTutorialObject() override {
        ++closes;
        TutorialObjectController::CloseTutorialObject();
    }
    void SetStopTime(bool value) { stopTimeOnOpen = value; }
};
ENGINE_REGISTER_COMPONENT(PlainStep)

class TutorialSystemTest : public ::testing::Test {
protected:
    // A sequencer with `count` steps, each on its own entity; the first frame has not run yet.
    void Build(int count) {
        world.LoadWith([&](engine::Scene& s) {
            system = &s.CreateEntity("tutorial").AddComponent<TutorialSystem>();
            for (int i = 0; i < count; ++i) {
                steps.push_back(&s.CreateEntity("step" + std::to_string(i)).AddComponent<PlainStep>());
                system->tutorialObjectControllers.push_back(steps.back());
            }
        });
    }
    void Advance() { TutorialSystem::e_Advance.InvokeIfServed(); }

    test::TestWorld world;
    TutorialSystem* system = nullptr;
    std::vector<PlainStep*> steps;
};

TEST_F(TutorialSystemTest, FirstFrameOpensTheFirstStepThenAdvancesAlternateCloseAndOpen) {
    Build(3);
    EXPECT_FALSE(steps[0]->isOpened);  // nothing before the first frame
    world.Step();
    EXPECT_TRUE(steps[0]->isOpened);
    EXPECT_EQ(system->currentTutorialObjectController, steps[0]);

    Advance();
    EXPECT_TRUE(steps[0]->isClosed);
    EXPECT_FALSE(steps[1]->isOpened);

    Advance();
    EXPECT_TRUE(steps[1]->isOpened);
    EXPECT_EQ(system->currentTutorialObjectIndex, 1);
    EXPECT_EQ(steps[0]->starts, 1);
    EXPECT_EQ(steps[0]->closes, 1);
}

TEST_F(TutorialSystemTest, AdvanceOnCompleteOpensTheNextStepAfterTheWaitInGameTime) {
    Build(3);
    steps[0]->advanceOnComplete = true;
    steps[0]->closeAdvanceWait = 0.5f;
    world.Step();
    steps[0]->AdvanceCondition();  // the step's own control
    EXPECT_TRUE(steps[0]->isClosed);
    world.StepSeconds(0.4f);
    EXPECT_FALSE(steps[1]->isOpened);
    world.StepSeconds(0.2f);
    EXPECT_TRUE(steps[1]->isOpened);
    EXPECT_FALSE(steps[2]->isOpened);
}

TEST_F(TutorialSystemTest, AdvanceConditionOnlyWorksWhileTheStepIsOpen) {
    Build(2);
    world.Step();
    steps[1]->AdvanceCondition();  // not opened: nothing
    EXPECT_FALSE(steps[0]->isClosed);
    steps[0]->AdvanceCondition();  // open: closes it
    EXPECT_TRUE(steps[0]->isClosed);
    steps[0]->AdvanceCondition();  // already closed: nothing, step 1 stays unopened
    EXPECT_FALSE(steps[1]->isOpened);
}

TEST_F(TutorialSystemTest, StepsClosedElsewhereAreSkippedAndTheEndIsSilent) {
    Build(3);
    world.Step();
    steps[1]->StartTutorialObject();
    steps[1]->CloseTutorialObject();
    Advance();  // close step 0
    Advance();  // step 1 is done already: step 2 opens
    EXPECT_TRUE(steps[2]->isOpened);
    EXPECT_EQ(steps[1]->starts, 1);
    Advance();  // close the last
    for (int i = 0; i < 3; ++i) Advance();
    EXPECT_EQ(system->currentTutorialObjectController, steps[2]);
    for (PlainStep* s : steps) EXPECT_LE(s->starts, 1);
    EXPECT_EQ(steps[2]->closes, 1);
}

TEST_F(TutorialSystemTest, EmptySequenceDoesNothing) {
    Build(0);
    world.Step();
    Advance();
    EXPECT_EQ(system->currentTutorialObjectController, nullptr);
    EXPECT_EQ(system->currentTutorialObjectIndex, 0);
}

TEST_F(TutorialSystemTest, TimeStandsStillFromOpeningToClosing) {
    Build(2);
    steps[0]->SetStopTime(true);
    world.Step();
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    float before = engine::Time::Elapsed();
    world.StepSeconds(1.0f);
    EXPECT_EQ(engine::Time::Elapsed(), before);
    Advance();
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
}

TEST_F(TutorialSystemTest, AnOpenStepThatHoldsTimeGivesItBackWhenItsSceneUnloads) {
    Build(2);
    steps[0]->SetStopTime(true);
    world.Step();
    ASSERT_EQ(engine::Time::Scale(), 0.0f);
    world.Scene().Unload();  // say the player left the menu through a button under the panel
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
}

TEST_F(TutorialSystemTest, GameOverClosesEveryActiveStepWithoutAdvancing) {
    Build(3);
    steps[0]->SetStopTime(true);
    steps[0]->advanceOnComplete = true;
    steps[0]->closeAdvanceWait = 0.1f;
    world.Step();
    GameManager::e_GameOver.InvokeIfServed(false, nullptr);
    EXPECT_TRUE(steps[0]->isClosed);
    EXPECT_TRUE(steps[1]->isClosed);  // closed although never opened
    EXPECT_FALSE(steps[1]->isOpened);
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    world.StepSeconds(1.0f);
    EXPECT_FALSE(steps[1]->isOpened);
    EXPECT_FALSE(steps[2]->isOpened);
    steps[1]->AdvanceCondition();  // a step closed before it opened can no longer advance
    EXPECT_FALSE(steps[2]->isOpened);
}

TEST_F(TutorialSystemTest, GameOverCancelsAnAdvanceStillPendingFromAnEarlierClose) {
    Build(2);
    steps[0]->advanceOnComplete = true;
    steps[0]->closeAdvanceWait = 1.0f;
    steps[1]->SetStopTime(true);
    world.Step();
    Advance();  // closes step 0; its advance is due in 1 s
    GameManager::e_GameOver.InvokeIfServed(true, nullptr);
    world.StepSeconds(2.0f);
    EXPECT_FALSE(steps[1]->isOpened);
    EXPECT_EQ(engine::Time::Scale(), 1.0f);  // the end panel's delayed call still runs
}

TEST_F(TutorialSystemTest, InactiveStepsDoNotHearTheGameOver) {
    Build(2);
    world.Step();
    steps[1]->GetEntity().SetActive(false);
    GameManager::e_GameOver.InvokeIfServed(false, nullptr);
    EXPECT_FALSE(steps[1]->isClosed);
    EXPECT_TRUE(steps[0]->isClosed);
}

}  // namespace
