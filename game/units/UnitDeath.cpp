/*
 * Carries out the effects of a unit's death on the grid, the HUD and the pools, as separate static
 * steps that keep no state of their own.
 */
#include "game/units/UnitDeath.h"

#include "engine/core/Entity.h"
#include "game/grid/BubbleHolder.h"
#include "game/grid/BubblesManager.h"
#include "game/hud/UIManager.h"
#include "game/pools/UnitsPooler.h"
#include "game/units/BubbleController.h"

namespace game {

void UnitDeath::LeaveGrid(BubbleController& unit) {
    if (BubbleHolder* holder = unit.GetBubbleHolder()) holder->SetBubble(nullptr);
    BubblesManager::e_RemoveUnit.InvokeIfServed(&unit);
}

void UnitDeath::PayReward(BubbleType type, int amount, glm::vec3 at) {
    if (type == BubbleType::Money) {
        UIManager::e_SpawnCurrency.InvokeIfServed(true, amount, at);
    } else {
        // Every kind except Money lands here, so a money unit never adds to the kill count.
        UIManager::e_SpawnCurrency.InvokeIfServed(false, amount, at);
        UIManager::e_UpdateKills.InvokeIfServed(1);
    }
}

void UnitDeath::ReturnToPoolOrHide(BubbleController& unit) {
    if (unit.isPlayer) {
        // The unit's bubbleType picks the pool, so it must still be the kind the unit was pooled
        // under.
        if (UnitsPooler::instance)
            UnitsPooler::instance->unitsPooler.DespawnObjectFromPool(unit.bubbleType, &unit);
        else
            unit.GetEntity().SetActive(false);
    } else {
        unit.GetEntity().SetActive(false);
    }
}

}  // namespace game
