/*
 * Passes newSpeed to the wall when an enemy unit or an entity tagged Gate enters its trigger, then
 * switches its own entity off.
 */
#include "game/front/SpeedChangeZoneController.h"

#include "engine/physics/Collider2D.h"
#include "game/front/PushingWallController.h"
#include "game/units/BubbleController.h"

namespace game {

void SpeedChangeZoneController::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Entity& entity = other.GetEntity();
    BubbleController* unit = entity.GetComponent<BubbleController>();
    const bool enemyUnit = unit && !unit->isPlayer;
    if (!enemyUnit && !entity.CompareTag("Gate")) return;
    PushingWallController* wall = PushingWallController::e_GetPushingWall.Invoke();
    // Leaves the zone active when there is no wall, so a later contact can still use it.
    if (!wall) return;
    wall->ChangeSpeed(newSpeed);
    GetEntity().SetActive(false);  // each zone acts once
}

ENGINE_REGISTER_COMPONENT(SpeedChangeZoneController)

}  // namespace game
