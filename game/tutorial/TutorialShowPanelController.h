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
class TutorialShowPanelController : public TutorialObjectController {
public:
    engine::CanvasGroup* canvasGroup = nullptr;
    float fadeDuration = 0.0f;
    engine::CanvasGroup* buttoncanvasGroup = nullptr;
    float buttowWaitDuration = 0.0f;

    static void Describe(engine::TypeBuilder<TutorialShowPanelController>& t);

    void StartTutorialObject() override;
    void CloseTutorialObject() override;

private:
    engine::Routine ShowButton();
    engine::TweenHandle panelFade;
};

}  // namespace game
