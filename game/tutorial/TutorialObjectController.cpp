/*
 * Tracks one step's opening and closing, its hold on game time and its requests to advance the
 * sequence. Opening and closing each set a flag that is not cleared here, which is how the
 * sequencer knows what to do with the step next. Requests go through TutorialSystem::e_Advance, at
 * once from AdvanceCondition or delayed after a close.
 */
#include "game/tutorial/TutorialObjectController.h"

#include "engine/core/Time.h"
#include "game/frame/GameManager.h"
#include "game/tutorial/TutorialSystem.h"

namespace game {

void TutorialObjectController::Describe(engine::TypeBuilder<TutorialObjectController>& t) {
    t.Field("advanceOnComplete", &TutorialObjectController::advanceOnComplete)
        .Field("closeAdvanceWait", &TutorialObjectController::closeAdvanceWait)
        .Field("stopTimeOnOpen", &TutorialObjectController::stopTimeOnOpen)
        .Method("StartTutorialObject", &TutorialObjectController::StartTutorialObject)
        .Method("CloseTutorialObject", &TutorialObjectController::CloseTutorialObject)
        .Method("AdvanceCondition", &TutorialObjectController::AdvanceCondition)
        .Method("OnCloseAdvance", &TutorialObjectController::OnCloseAdvance);
}

constinit const Subscriptions<TutorialObjectController> TutorialObjectController::kSubscriptions{
    Serve<GameManager::e_GameOver, &TutorialObjectController::StopTutorial>{},
};

void TutorialObjectController::OnEnable() {
    kSubscriptions.Apply(this);
}

void TutorialObjectController::OnDisable() {
    kSubscriptions.Undo(this);
    ReleaseTimeIfHeld();
}

// The check leaves the time scale alone when this step never stopped time or has already given it
// back.
void TutorialObjectController::ReleaseTimeIfHeld() {
    if (holdsTime) engine::Time::SetScale(1.0f);
    holdsTime = false;
}

void TutorialObjectController::StartTutorialObject() {
    if (stopTimeOnOpen) {
        engine::Time::SetScale(0.0f);
        holdsTime = true;
    }
    isOpened = true;
}

void TutorialObjectController::CloseTutorialObject() {
    if (stopTimeOnOpen) {
        engine::Time::SetScale(1.0f);
        holdsTime = false;
    }
    isClosed = true;
    // The call is made by name, so the string has to match the entry in Describe and the
    // CancelInvoke in StopTutorial.
    if (advanceOnComplete) Invoke("OnCloseAdvance", closeAdvanceWait);
}

void TutorialObjectController::AdvanceCondition() {
    if (isOpened && !isClosed) TutorialSystem::e_Advance.InvokeIfServed();
}

void TutorialObjectController::OnCloseAdvance() { TutorialSystem::e_Advance.InvokeIfServed(); }

void TutorialObjectController::StopTutorial(bool, BubbleController*) {
    // Cleared before the close below, which would otherwise schedule a new advance.
    advanceOnComplete = false;
    // An advance still pending from an earlier close must not move the sequence on after the battle
    // has ended: a step opened then could stop time over the end panel.
    CancelInvoke("OnCloseAdvance");
    CloseTutorialObject();
}

ENGINE_REGISTER_COMPONENT(TutorialObjectController)

}  // namespace game
