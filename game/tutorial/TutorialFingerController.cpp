/*
 * Feeds the finger loop with scale tweens on its own node, each heading for currentValue. Start
 * picks sizeLimit.x as the first goal, and the inherited loop then alternates between the two
 * limits.
 */
#include "game/tutorial/TutorialFingerController.h"

#include "engine/tween/Tween.h"
#include "engine/ui/UIImage.h"

namespace game {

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
    // Otherwise looping would stay true after a deactivation, and the next opening would not start
    // the routine again.
    LoopCut();
}

void TutorialFingerController::Start() { currentValue = sizeLimit.x; }

engine::TweenHandle TutorialFingerController::LoopLeg() {
    return Tweens::Scale(GetNode(), currentValue, scaleSpeed).SetUpdate(true);
}

ENGINE_REGISTER_COMPONENT(TutorialFingerController)

}  // namespace game
