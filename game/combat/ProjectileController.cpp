/*
 * Carries one pooled projectile from the bow to its target. StartProjectile chains two tweens, a
 * pull-back and a move back, whose callbacks lead to Release; until then target stays null, which
 * keeps Update and the trigger handler idle. Once released it homes on the target frame by frame,
 * and a hit, a deactivated target or having no target at all ends in Despawn.
 */
#include "game/combat/ProjectileController.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "game/frame/IDamageable.h"
#include "game/pools/ProjectilePooler.h"
#include "game/sound/GameSounds.h"

namespace game {

void ProjectileController::Describe(engine::TypeBuilder<ProjectileController>& t) {
    t.Needs<engine::Collider2D>();
    t.Field("projectileType", &ProjectileController::projectileType)
        .Field("speed", &ProjectileController::speed)
        .Field("anticipationSpeed", &ProjectileController::anticipationSpeed)
        .Field("projectileCollider", &ProjectileController::projectileCollider);
}

void ProjectileController::StartProjectile(engine::Node* _target, float _damage) {
    // A copy taken again while an earlier draw was still running starts afresh.
    KillTweens();
    target = nullptr;
    damage = _damage;
    releaseTarget = _target;
    restHeight = GetNode().LocalPosition().y;
    if (projectileCollider) projectileCollider->SetEnabled(false);
    // Speed-based, so anticipationSpeed is not a duration: a drop of 1 unit at speed 4 takes 0.25
    // s.
    pullBack = engine::Tweens::MoveLocalY(GetNode(), restHeight - 1.0f, anticipationSpeed)
                   .SetSpeedBased()
                   .OnComplete([this] { PullBackDone(); });
}

void ProjectileController::PullBackDone() {
    moveBack = engine::Tweens::MoveLocalY(GetNode(), restHeight, speed)
                   .SetSpeedBased()
                   .SetDelay(0.15f)
                   .OnComplete([this] { Release(); });
}

void ProjectileController::Release() {
    // Detached before the flight, so that the bow's own moves no longer carry the arrow along.
    GetNode().SetParent(nullptr, true);
    target = releaseTarget;
    releaseTarget = nullptr;
    if (projectileCollider) projectileCollider->SetEnabled(true);
    // With nothing to fly at it would hang in the air for the rest of the battle.
    if (!target) Despawn();
}

void ProjectileController::Update() {
    if (!target) return;
    // A target switched off in mid-flight ends the flight without a hit.
    if (!target->GetEntity().ActiveInHierarchy()) {
        Despawn();
        return;
    }
    engine::Node& node = GetNode();
    direction = target->Position() - node.Position();
    const glm::vec3 heading = game::SafeNormalize(direction);
    // The heading has unit length, so at speed 10 a frame of 0.02 s moves the arrow 0.2 units.
    node.SetPosition(node.Position() + heading * speed * engine::Time::Delta());
    node.SetUp(heading);
}

void ProjectileController::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!target || &other.GetNode() != target) return;  // everything else is passed through
    IDamageable* damageable = other.GetEntity().GetComponent<IDamageable>();
    if (!damageable) return;
    GameSounds::Play(Cue::ArrowHit);
    damageable->TakeDamage(damage);
    Despawn();
}

void ProjectileController::KillTweens() {
    pullBack.Kill();
    moveBack.Kill();
}

void ProjectileController::Despawn() {
    // Tweens go first: one left running would later call Release on a copy already returned to the
    // pool.
    KillTweens();
    target = nullptr;
    releaseTarget = nullptr;
    engine::Node& node = GetNode();
    node.SetParent(nullptr, true);
    // The bow changes scale while the arrow rides on it, so the copy is set back to 1 for its next
    // use.
    node.SetLocalScale(glm::vec3(1.0f));
    if (ProjectilePooler::instance)
        ProjectilePooler::instance->projectilePooler.DespawnObjectFromPool(projectileType, this);
    else
        GetEntity().SetActive(false);
}

ENGINE_REGISTER_COMPONENT(ProjectileController)

}  // namespace game
