#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "game/tutorial/TutorialObjectController.h"

namespace engine {
class CanvasGroup;
}

namespace game {

// A message panel step: fades in when opened, shows its button after a wait, fades out and hides
// when closed. Its fades and the wait run in real time, so they go on while the step holds time at 0.
// With waitForRelease, a panel asked to open while the pointer is held (a drag under way) opens
// on the frame after the release, so it never swallows the release of an aim.
class TutorialShowPanelController : public TutorialObjectController {
public:
    engine::CanvasGroup* canvasGroup = nullptr;
    float fadeDuration = 0.0f;
    engine::CanvasGroup* buttoncanvasGroup = nullptr;
    float buttowWaitDuration = 0.0f;
    bool waitForRelease = false;

    static void Describe(engine::TypeBuilder<TutorialShowPanelController>& t);

    void StartTutorialObject() override;
    void CloseTutorialObject() override;
    void Update() override;

    // Asked to open, waiting for the pointer's release.
    bool IsWaitingForRelease() const { return waitingForRelease; }

private:
    void Open();
    bool waitingForRelease = false;
    engine::Routine ShowButton();
    engine::TweenHandle panelFade;
};

}  // namespace game
