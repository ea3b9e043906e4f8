#pragma once
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "game/tutorial/TutorialObjectController.h"

namespace engine {
class Node;
class UIImage;
}  // namespace engine

// A finger step that swings from side to side over the launcher until the player starts aiming.
// Unlike the other steps it does not close when the battle ends: while active it listens to the
// launcher's start of aiming instead.
class TutorialAimFinger : public TutorialObjectController {
public:
    engine::UIImage* fingerImage = nullptr;
    engine::Node* moveLimitX = nullptr;  // one end of the swing (its X)
    engine::Node* moveLimitY = nullptr;  // the other end (also its X)
    float moveSpeed = 0.0f;
    float fadeDuration = 0.0f;
    engine::Entity* additionalObjectToHide = nullptr;
    float currentValue = 0.0f;
    bool canMove = false;

    static void Describe(engine::TypeBuilder<TutorialAimFinger>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void StartTutorialObject() override;
    void CloseTutorialObject() override;

private:
    engine::Routine Swing();
    float EndX(const engine::Node* end) const;
    engine::TweenHandle fade;
    bool swinging = false;
};
