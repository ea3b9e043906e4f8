#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Fields.h"
#include "game/tutorial/TutorialFinger.h"

namespace game {

// A finger step that pulses over a purchase slot, growing and shrinking between two scales.
// It closes when the battle ends, like every step.
class TutorialFingerController : public TutorialFinger {
public:
    glm::vec2 sizeLimit{1.0f, 1.0f};
    float scaleSpeed = 0.0f;
    bool canFloat = false;

    static void Describe(engine::TypeBuilder<TutorialFingerController>& t);

    void OnDisable() override;
    void Start() override;

protected:
    bool& LoopFlag() override { return canFloat; }
    engine::TweenHandle LoopLeg() override;
    float NextValue() const override { return currentValue == sizeLimit.x ? sizeLimit.y : sizeLimit.x; }
};

}  // namespace game
