/*
 * Opens and closes one message panel of the tutorial, with two ways into Open: straight from
 * StartTutorialObject, or from Update once a held pointer has been let go. Open and close share
 * the panelFade handle, so each first kills the fade the other may have left running.
 */
#include "game/tutorial/TutorialShowPanelController.h"

#include "engine/core/Entity.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/sound/GameSounds.h"

namespace game {

using engine::Tweens;

void TutorialShowPanelController::Describe(engine::TypeBuilder<TutorialShowPanelController>& t) {
    t.Base<TutorialObjectController>()
        .Field("canvasGroup", &TutorialShowPanelController::canvasGroup).Required()
        .Field("fadeDuration", &TutorialShowPanelController::fadeDuration)
        .Field("buttoncanvasGroup", &TutorialShowPanelController::buttoncanvasGroup)
        .Field("buttowWaitDuration", &TutorialShowPanelController::buttowWaitDuration)
        .Field("waitForRelease", &TutorialShowPanelController::waitForRelease);
}

// While the pointer is held, the base class's opening is put off as well, not just the fade; Open
// runs both together.
void TutorialShowPanelController::StartTutorialObject() {
    if (waitForRelease && engine::Input::GetMouseButton(0)) {
        waitingForRelease = true;
        return;
    }
    Open();
}

void TutorialShowPanelController::Update() {
    // The frame of the release belongs to the launcher: the panel follows on the next one.
    if (!waitingForRelease || engine::Input::GetMouseButton(0) || engine::Input::GetMouseButtonUp(0)) return;
    waitingForRelease = false;
    Open();
}

void TutorialShowPanelController::Open() {
    TutorialObjectController::StartTutorialObject();
    if (canvasGroup) {
        GameSounds::Play(Cue::TutorialPanel);
        canvasGroup->GetEntity().SetActive(true);
        panelFade.Kill();  // a fade-out still running must not hide the panel again
        // Fading from the current alpha lets a panel reopened halfway through its fade-out carry
        // on without a jump.
        panelFade = Tweens::Fade(canvasGroup->GetEntity(), canvasGroup->alpha, 1.0f, fadeDuration).SetUpdate(true);
    }
    // The button's wait is a routine of this component, so it is started only while the component
    // is active.
    if (IsActiveAndEnabled()) StartRoutine(ShowButton());
}

void TutorialShowPanelController::CloseTutorialObject() {
    // Also drops an opening still waiting for the release, which Update would otherwise carry out
    // after the close.
    waitingForRelease = false;
    TutorialObjectController::CloseTutorialObject();
    if (!canvasGroup) return;
    engine::CanvasGroup* group = canvasGroup;
    panelFade.Kill();
    // The callback captures the group and not this, as it needs nothing else from the step.
    panelFade = Tweens::Fade(group->GetEntity(), group->alpha, 0.0f, fadeDuration).SetUpdate(true).OnComplete([group] {
        group->GetEntity().SetActive(false);
    });
}

engine::Routine TutorialShowPanelController::ShowButton() {
    co_await engine::WaitRealSeconds(buttowWaitDuration);
    if (buttoncanvasGroup)
        Tweens::Fade(buttoncanvasGroup->GetEntity(), buttoncanvasGroup->alpha, 1.0f, fadeDuration).SetUpdate(true);
}

ENGINE_REGISTER_COMPONENT(TutorialShowPanelController)

}  // namespace game
