#include "game/combat/SwordController.h"

#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/WaitTween.h"
#include "game/sound/GameSounds.h"

namespace game {

void SwordController::Describe(engine::TypeBuilder<SwordController>& t) {
    t.Base<WeaponController>();
    t.Field("swordCollider", &SwordController::swordCollider).Field("hitOnce", &SwordController::hitOnce);
}

// The whole attack takes 0.75 of the time between attacks: a lunge of half of it (tilting one way,
// then the other) and a return of the other half with the collider on.
engine::Routine SwordController::AttackRoutine() {
    GameSounds::Play(Cue::Sword);
    using engine::Ease;
    using engine::Tweens;
    engine::Node& node = GetNode();
    const float F = 0.5f * 0.75f * currentAttackRate;
    const float h = 0.5f * F;
    const float y0 = originalLocalPosition.y;

    Tweens::Rotate(node, -15.0f, h);
    Tweens::Rotate(node, 15.0f, h).SetDelay(h);
    Tweens::Scale(node, 1.15f, F);
    co_await engine::WaitTween{Tweens::MoveLocalY(node, y0 + 0.7f, F).SetEase(Ease::InBack)};
    SetHitWindow(true);
    Tweens::Rotate(node, 0.0f, F);
    Tweens::Scale(node, 1.0f, F);
    co_await engine::WaitTween{Tweens::MoveLocalY(node, y0, F)};
    SetHitWindow(false);
}

ENGINE_REGISTER_COMPONENT(SwordController)

}  // namespace game
