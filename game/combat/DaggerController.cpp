/*
 * Spins the holder once per attack and deals damage through the blade's trigger. The routine
 * switches the collider on, waits for the turn and switches it off; contacts go to the shared
 * melee rule, which ignores them while the collider is off.
 */
#include "game/combat/DaggerController.h"

#include "engine/physics/Collider2D.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/WaitTween.h"
#include "game/sound/GameSounds.h"

namespace game {

void DaggerController::Describe(engine::TypeBuilder<DaggerController>& t) {
    t.Base<WeaponController>();
    t.Field("daggerHolder", &DaggerController::daggerHolder).Required()
        .Field("daggerCollider", &DaggerController::daggerCollider)
        .Field("hitOnce", &DaggerController::hitOnce);
}

void DaggerController::Attack() { StartRoutine(AttackRoutine()); }

engine::Routine DaggerController::AttackRoutine() {
    GameSounds::Play(Cue::Dagger);
    const float T = currentAttackRate;
    if (daggerCollider) daggerCollider->SetEnabled(true);
    // At a rate of 2 s the turn lasts 1.5 s. Without a holder nothing is awaited and the collider
    // goes off at once.
    if (daggerHolder) co_await engine::WaitTween{engine::Tweens::RotateBy(*daggerHolder, 360.0f, 0.75f * T)};
    if (daggerCollider) daggerCollider->SetEnabled(false);
}

void DaggerController::OnTriggerEnter2D(engine::Collider2D& other) { MeleeHit(other, daggerCollider, hitOnce); }

ENGINE_REGISTER_COMPONENT(DaggerController)

}  // namespace game
