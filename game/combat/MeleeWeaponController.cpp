/*
 * Holds what the melee weapons share: it stores the local position their attacks move around,
 * starts the subclass's routine and passes trigger contacts to MeleeHit.
 */
#include "game/combat/MeleeWeaponController.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"

namespace game {

void MeleeWeaponController::Start() { originalLocalPosition = GetNode().LocalPosition(); }

void MeleeWeaponController::Attack() { StartRoutine(AttackRoutine()); }

void MeleeWeaponController::OnTriggerEnter2D(engine::Collider2D& other) { MeleeHit(other, MeleeCollider(), hitOnce); }

void MeleeWeaponController::SetHitWindow(bool open) {
    if (engine::Collider2D* collider = MeleeCollider()) collider->SetEnabled(open);
}

}  // namespace game
