#pragma once
#include <glm/vec2.hpp>

#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "game/tutorial/TutorialObjectController.h"

namespace engine {
class UIImage;
}

// A finger step that pulses over a purchase slot, growing and shrinking between two scales.
// Its fades and pulses run in real time. It closes when the battle ends, like every step.
class TutorialFingerController : public TutorialObjectController {
public:
    engine::UIImage* fingerImage = nullptr;
    glm::vec2 sizeLimit{1.0f, 1.0f};
    float scaleSpeed = 0.0f;
    float fadeDuration = 0.0f;
    engine::Entity* additionalObjectToHide = nullptr;
    float currentValue = 0.0f;
    bool canFloat = false;

    static void Describe(engine::TypeBuilder<TutorialFingerController>& t);

    void OnDisable() override;
    void Start() override;
    void StartTutorialObject() override;
    void CloseTutorialObject() override;

private:
    engine::Routine Pulse();
    engine::TweenHandle fade;
    bool pulsing = false;
};
