/*
 * Adds an image fade and a repeating tween to the opening and closing of a tutorial step. When the
 * fade-in ends, it sets the derived class's flag and starts Loop, which takes turns between
 * LoopLeg and NextValue. Closing clears that flag, and the routine stops after the leg in
 * progress.
 */
#include "game/tutorial/TutorialFinger.h"

#include "engine/core/Entity.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIImage.h"

namespace game {

using engine::Tweens;

void TutorialFinger::StartTutorialObject() {
    TutorialObjectController::StartTutorialObject();
    if (!fingerImage) return;
    fade.Kill();  // a fade-out still running gives way
    fade = Tweens::Fade(fingerImage->GetEntity(), fingerImage->color.a, 1.0f, fadeDuration)
               .SetUpdate(true)
               .OnComplete([this] {
                   LoopFlag() = true;
                   // A loop left over from before the last close simply carries on.
                   if (!looping && IsActiveAndEnabled()) StartRoutine(Loop());
               });
}

void TutorialFinger::CloseTutorialObject() {
    TutorialObjectController::CloseTutorialObject();
    if (additionalObjectToHide) additionalObjectToHide->SetActive(false);
    LoopFlag() = false;
    if (!fingerImage) return;
    fade.Kill();
    // Starts from the alpha reached so far, so closing during the fade-in causes no jump.
    fade = Tweens::Fade(fingerImage->GetEntity(), fingerImage->color.a, 0.0f, fadeDuration).SetUpdate(true);
}

engine::Routine TutorialFinger::Loop() {
    looping = true;
    while (LoopFlag()) {
        co_await engine::WaitTween(LoopLeg());
        // Chosen after the leg ends, so the first leg uses the value set beforehand.
        currentValue = NextValue();
    }
    looping = false;
}

}  // namespace game
