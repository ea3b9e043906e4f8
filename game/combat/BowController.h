#pragma once
#include "engine/core/Routine.h"
#include "game/combat/WeaponController.h"
#include "game/frame/GameTypes.h"

namespace game {

// The ranged weapon: turns towards its target and on each attack swells, then looses an arrow
// taken from the projectile pool.
class BowController : public WeaponController {
public:
    ProjectileType projectileType = ProjectileType::ArrowPlayer;  // the pool key of its arrows
    engine::Node* shootingPoint = nullptr;  // where arrows appear and ride until release

    static void Describe(engine::TypeBuilder<BowController>& t);

    void Tick() override;
    void Attack() override;

private:
    engine::Routine AttackRoutine();
};

}  // namespace game
