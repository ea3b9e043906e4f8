#pragma once
#include "engine/core/Routine.h"
#include "game/combat/WeaponController.h"

namespace game {

// A spinning blade: each attack turns the holder once round while the blade's collider is on.
class DaggerController : public WeaponController {
public:
    engine::Node* daggerHolder = nullptr;        // the node that spins
    engine::Collider2D* daggerCollider = nullptr;  // the blade's trigger
    bool hitOnce = false;

    static void Describe(engine::TypeBuilder<DaggerController>& t);

    void Attack() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

private:
    engine::Routine AttackRoutine();
};

}  // namespace game
