#pragma once
#include "game/combat/MeleeWeaponController.h"

namespace game {

// A thrust: each attack pulls the spear back, drives it forward and hits while it retracts.
class SpearController : public MeleeWeaponController {
public:
    engine::Collider2D* SpearCollider = nullptr;  // the spear's trigger

    static void Describe(engine::TypeBuilder<SpearController>& t);

protected:
    engine::Collider2D* MeleeCollider() const override { return SpearCollider; }
    engine::Routine AttackRoutine() override;
};

}  // namespace game
