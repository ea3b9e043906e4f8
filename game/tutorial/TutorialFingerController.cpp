#include "game/tutorial/TutorialFingerController.h"

#include <glm/vec3.hpp>

#include "engine/core/Entity.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIImage.h"

using engine::Tweens;

void TutorialFingerController::Describe(engine::TypeBuilder<TutorialFingerController>& t) {
    t.Base<TutorialObjectController>()
        .Field("fingerImage", &TutorialFingerController::fingerImage).Required()
        .Field("sizeLimit", &TutorialFingerController::sizeLimit)
        .Field("scaleSpeed", &TutorialFingerController::scaleSpeed)
        .Field("fadeDuration", &TutorialFingerController::fadeDuration)
        .Field("additionalObjectToHide", &TutorialFingerController::additionalObjectToHide);
}

void TutorialFingerController::OnDisable() {
    TutorialObjectController::OnDisable();
    pulsing = false;  // the deactivation has cut the pulse routine short
}

void TutorialFingerController::Start() { currentValue = sizeLimit.x; }

void TutorialFingerController::StartTutorialObject() {
    TutorialObjectController::StartTutorialObject();
    if (!fingerImage) return;
    fade.Kill();  // a fade-out still running gives way
    fade = Tweens::Fade(fingerImage->GetEntity(), fingerImage->color.a, 1.0f, fadeDuration)
               .SetUpdate(true)
               .OnComplete([this] {
                   canFloat = true;
                   // A pulse left over from before the last close simply carries on.
                   if (!pulsing && IsActiveAndEnabled()) StartRoutine(Pulse());
               });
}

void TutorialFingerController::CloseTutorialObject() {
    TutorialObjectController::CloseTutorialObject();
    if (additionalObjectToHide) additionalObjectToHide->SetActive(false);
    canFloat = false;
    if (!fingerImage) return;
    fade.Kill();
    fade = Tweens::Fade(fingerImage->GetEntity(), fingerImage->color.a, 0.0f, fadeDuration).SetUpdate(true);
}

engine::Routine TutorialFingerController::Pulse() {
    pulsing = true;
    while (canFloat) {
        co_await engine::WaitTween(Tweens::Scale(GetNode(), currentValue, scaleSpeed).SetUpdate(true));
        currentValue = currentValue == sizeLimit.x ? sizeLimit.y : sizeLimit.x;
    }
    pulsing = false;
}

ENGINE_REGISTER_COMPONENT(TutorialFingerController)
