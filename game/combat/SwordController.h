#pragma once
#include "game/combat/MeleeWeaponController.h"

namespace game {

// A swing: each attack winds the sword up with a tilt, lunges and hits on the way back.
class SwordController : public MeleeWeaponController {
public:
    engine::Collider2D* swordCollider = nullptr;  // the sword's trigger

    static void Describe(engine::TypeBuilder<SwordController>& t);

protected:
    engine::Collider2D* MeleeCollider() const override { return swordCollider; }
    engine::Routine AttackRoutine() override;
};

}  // namespace game
