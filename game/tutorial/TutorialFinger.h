#pragma once
#include "engine/core/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "game/tutorial/TutorialObjectController.h"

namespace engine {
class Entity;
class UIImage;
}  // namespace engine

namespace game {

// A finger step: its image fades in when the step opens, then loops between two values until the
// step closes, when it fades out (and hides one more object). Fades and loop run in real time.
class TutorialFinger : public TutorialObjectController {
public:
    engine::UIImage* fingerImage = nullptr;
    float fadeDuration = 0.0f;
    engine::Entity* additionalObjectToHide = nullptr;
    float currentValue = 0.0f;  // the value the current leg of the loop heads for

    void StartTutorialObject() override;
    void CloseTutorialObject() override;

protected:
    TutorialFinger() = default;
    // The step's own flag: the loop goes on while it is set (from the end of the fade-in to the close).
    virtual bool& LoopFlag() = 0;
    // One leg of the loop, towards currentValue.
    virtual engine::TweenHandle LoopLeg() = 0;
    // The value the leg after the current one heads for.
    virtual float NextValue() const = 0;
    // For OnDisable: the deactivation has cut the loop routine short.
    void LoopCut() { looping = false; }

private:
    engine::Routine Loop();
    engine::TweenHandle fade;
    bool looping = false;
};

}  // namespace game
