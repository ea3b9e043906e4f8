#include "game/tutorial/TutorialAimFinger.h"

#include "engine/core/Entity.h"
#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIImage.h"
#include "game/shooting/ShooterController.h"

using engine::Tweens;

void TutorialAimFinger::Describe(engine::TypeBuilder<TutorialAimFinger>& t) {
    t.Base<TutorialObjectController>()
        .Field("fingerImage", &TutorialAimFinger::fingerImage).Required()
        .Field("moveLimitX", &TutorialAimFinger::moveLimitX).Required()
        .Field("moveLimitY", &TutorialAimFinger::moveLimitY).Required()
        .Field("moveSpeed", &TutorialAimFinger::moveSpeed)
        .Field("fadeDuration", &TutorialAimFinger::fadeDuration)
        .Field("additionalObjectToHide", &TutorialAimFinger::additionalObjectToHide);
}

// Replaces the step base's activation: the aim finger hears the start of aiming, not the game over.
void TutorialAimFinger::OnEnable() { ShooterController::e_OnStartAim.Add<&TutorialAimFinger::CloseTutorialObject>(this); }

void TutorialAimFinger::OnDisable() {
    ShooterController::e_OnStartAim.Remove<&TutorialAimFinger::CloseTutorialObject>(this);
    swinging = false;  // the deactivation has cut the swing routine short
    ReleaseTimeIfHeld();
}

float TutorialAimFinger::EndX(const engine::Node* end) const { return end ? end->Position().x : 0.0f; }

void TutorialAimFinger::Start() { currentValue = EndX(moveLimitX); }

void TutorialAimFinger::StartTutorialObject() {
    TutorialObjectController::StartTutorialObject();
    if (!fingerImage) return;
    fade.Kill();
    fade = Tweens::Fade(fingerImage->GetEntity(), fingerImage->color.a, 1.0f, fadeDuration)
               .SetUpdate(true)
               .OnComplete([this] {
                   canMove = true;
                   if (!swinging && IsActiveAndEnabled()) StartRoutine(Swing());
               });
}

void TutorialAimFinger::CloseTutorialObject() {
    TutorialObjectController::CloseTutorialObject();
    if (additionalObjectToHide) additionalObjectToHide->SetActive(false);
    canMove = false;
    if (!fingerImage) return;
    fade.Kill();
    fade = Tweens::Fade(fingerImage->GetEntity(), fingerImage->color.a, 0.0f, fadeDuration).SetUpdate(true);
}

engine::Routine TutorialAimFinger::Swing() {
    swinging = true;
    while (canMove) {
        co_await engine::WaitTween(
            Tweens::MoveX(fingerImage->GetNode(), currentValue, moveSpeed).SetUpdate(true).SetEase(engine::Ease::InOutQuart));
        currentValue = currentValue == EndX(moveLimitX) ? EndX(moveLimitY) : EndX(moveLimitX);
    }
    swinging = false;
}

ENGINE_REGISTER_COMPONENT(TutorialAimFinger)
