/*
 * Runs the ultra unit's contacts: triggers and collisions share one handler, which kills enemy
 * units in passing and ends the flight at the gate or top wall.
 */
#include "game/units/UltraBubble.h"

#include "engine/physics/Collider2D.h"
#include "engine/render/TrailRenderer.h"
#include "game/front/PushingWallController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(UltraBubble)

void UltraBubble::Describe(engine::TypeBuilder<UltraBubble>& t) {
    t.Base<BubbleController>().Field("damage", &UltraBubble::damage);
}

void UltraBubble::OnTriggerEnter2D(engine::Collider2D& other) { HandleCollisionEnter(other); }

void UltraBubble::HandleCollisionEnter(engine::Collider2D& collision) {
    if (IsDying()) return;  // already ending: no second blow to the wall
    engine::Entity& other = collision.GetEntity();
    BubbleController* otherUnit = other.GetComponent<BubbleController>();
    // Only a player's unit still in flight kills, and only units of the other side.
    if (isShot && isPlayer && otherUnit && otherUnit->isPlayer != isPlayer) {
        ContactShake();
        otherUnit->ContactShake();
        otherUnit->Death(true, true);
    }
    if (other.CompareTag("Gate")) {
        if (PushingWallController* wall = other.GetComponent<PushingWallController>())
            wall->TakeDamage(static_cast<float>(damage));
        // The flight ends here even when the gate carries no wall component to damage.
        EndUltra();
        return;
    }
    if (other.CompareTag("TopWall")) EndUltra();
}

void UltraBubble::EndUltra() {
    if (trailRenderer) {
        // A trail on the unit's own entity is only disabled, because deactivating that entity
        // would hide the unit before Death runs.
        if (&trailRenderer->GetEntity() == &GetEntity())
            trailRenderer->SetEnabled(false);
        else
            trailRenderer->GetEntity().SetActive(false);
    }
    StopBody();
    Death(true, true);
}

}  // namespace game
