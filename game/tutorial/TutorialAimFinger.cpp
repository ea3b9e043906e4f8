/*
 * Moves a finger image sideways between the x positions of two limit nodes, one tween per leg.
 * currentValue holds the x that a leg heads for: Start sets the first, LoopLeg builds the tween
 * towards it and NextValue gives the opposite end. The start of aiming closes the step.
 */
#include "game/tutorial/TutorialAimFinger.h"

#include "engine/core/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIImage.h"
#include "game/shooting/ShooterController.h"

namespace game {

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
constinit const Subscriptions<TutorialAimFinger> TutorialAimFinger::kSubscriptions{
    Serve<ShooterController::e_OnStartAim, &TutorialAimFinger::CloseTutorialObject>{},
};

void TutorialAimFinger::OnEnable() { kSubscriptions.Apply(this); }

void TutorialAimFinger::OnDisable() {
    kSubscriptions.Undo(this);
    LoopCut();
    ReleaseTimeIfHeld();
}

// A missing limit node counts as x = 0.
float TutorialAimFinger::EndX(const engine::Node* end) const { return end ? end->Position().x : 0.0f; }

void TutorialAimFinger::Start() { currentValue = EndX(moveLimitX); }

engine::TweenHandle TutorialAimFinger::LoopLeg() {
    return Tweens::MoveX(fingerImage->GetNode(), currentValue, moveSpeed)
        .SetUpdate(true)
        .SetEase(engine::Ease::InOutQuart);
}

float TutorialAimFinger::NextValue() const {
    // Exact float comparison works here because currentValue is a copy of a limit's x. With limits
    // at -2 and 3, -2 gives 3 and 3 gives -2; a value matching neither leads back to moveLimitX.
    return currentValue == EndX(moveLimitX) ? EndX(moveLimitY) : EndX(moveLimitX);
}

ENGINE_REGISTER_COMPONENT(TutorialAimFinger)

}  // namespace game
