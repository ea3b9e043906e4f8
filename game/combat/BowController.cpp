/*
 * Turns the bow's up axis towards the target and runs its shot. Each attack swells the node, takes
 * one projectile from the pool, parents it to the shooting point and hands it the target and
 * damage; the projectile then does its own pull-back and flight.
 */
#include "game/combat/BowController.h"

#include "engine/tween/Tweens.h"
#include "engine/tween/WaitTween.h"
#include "game/combat/ProjectileController.h"
#include "game/pools/ProjectilePooler.h"
#include "game/sound/GameSounds.h"

namespace game {

void BowController::Describe(engine::TypeBuilder<BowController>& t) {
    t.Base<WeaponController>();
    t.Field("projectileType", &BowController::projectileType).Field("shootingPoint", &BowController::shootingPoint).Required();
}

void BowController::Tick() {
    if (!target) return;
    engine::Node& node = GetNode();
    node.SetUp(game::SafeNormalize(target->Position() - node.Position()));
}

void BowController::Attack() { StartRoutine(AttackRoutine()); }

engine::Routine BowController::AttackRoutine() {
    engine::Node& node = GetNode();
    // Copied before the wait, so a level-up during the draw leaves this shot's timing alone. With
    // T = 1 the swell takes 0.5 s and the shrink another 0.5 s.
    const float T = currentAttackRate;
    co_await engine::WaitTween{engine::Tweens::Scale(node, 1.15f, 0.5f * T)};

    engine::Node* point = shootingPoint ? shootingPoint : &node;
    ProjectileController* arrow = nullptr;
    if (ProjectilePooler::instance)
        arrow = ProjectilePooler::instance->projectilePooler
                    .UpdateFromPool(projectileType, 1, point->Position(), point->Rotation())
                    .Single();
    if (arrow) {
        // Parented before StartProjectile, which reads the arrow's local height as its rest
        // height.
        arrow->GetNode().SetParent(point, true);
        // The target and damage as they are now, at the release, not at the start of the draw.
        arrow->StartProjectile(target, damage);
        GameSounds::Play(Cue::BowRelease);
    }
    engine::Tweens::Scale(node, 1.0f, 0.5f * T);
}

ENGINE_REGISTER_COMPONENT(BowController)

}  // namespace game
