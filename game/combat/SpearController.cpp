#include "game/combat/SpearController.h"

#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/WaitTween.h"
#include "game/sound/GameSounds.h"

namespace game {

void SpearController::Describe(engine::TypeBuilder<SpearController>& t) {
    t.Base<WeaponController>();
    t.Field("SpearCollider", &SpearController::SpearCollider).Field("hitOnce", &SpearController::hitOnce);
}

// The whole attack takes 0.75 of the time between attacks: pull back a quarter of it, thrust half,
// retract the last quarter with the collider on.
engine::Routine SpearController::AttackRoutine() {
    GameSounds::Play(Cue::Spear);
    using engine::Ease;
    using engine::Tweens;
    engine::Node& node = GetNode();
    const float D = 0.75f * currentAttackRate;
    const float A = 0.5f * D;
    const float B = 0.25f * D;
    const float y0 = originalLocalPosition.y;

    co_await engine::WaitTween{Tweens::MoveLocalY(node, y0 - 0.7f, B).SetEase(Ease::InBack)};
    co_await engine::WaitTween{Tweens::MoveLocalY(node, y0 + 0.7f, A).SetEase(Ease::InBack)};
    SetHitWindow(true);
    Tweens::Rotate(node, 0.0f, A);
    Tweens::Scale(node, 1.0f, A);
    co_await engine::WaitTween{Tweens::MoveLocalY(node, y0, B)};
    SetHitWindow(false);
}

ENGINE_REGISTER_COMPONENT(SpearController)

}  // namespace game
