#pragma once
#include "engine/core/Fields.h"
#include "game/frame/Subscriptions.h"
#include "game/tutorial/TutorialFinger.h"

namespace engine {
class Node;
}  // namespace engine

namespace game {

// A finger step that swings from side to side over the launcher until the player starts aiming.
// Unlike the other steps it does not close when the battle ends: while active it listens to the
// launcher's start of aiming instead.
class TutorialAimFinger : public TutorialFinger {
public:
    engine::Node* moveLimitX = nullptr;  // one end of the swing (its X)
    engine::Node* moveLimitY = nullptr;  // the other end (also its X)
    float moveSpeed = 0.0f;
    bool canMove = false;

    static void Describe(engine::TypeBuilder<TutorialAimFinger>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

protected:
    bool& LoopFlag() override { return canMove; }
    engine::TweenHandle LoopLeg() override;
    float NextValue() const override;

private:
    static const Subscriptions<TutorialAimFinger> kSubscriptions;
    float EndX(const engine::Node* end) const;
};

}  // namespace game
