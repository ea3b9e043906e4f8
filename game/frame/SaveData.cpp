/*
 * Clears the saved currencies and scales enemy strength with the battle number.
 */
#include "game/frame/SaveData.h"

#include <cmath>

namespace game {

void SaveData::ResetData() {
    playerData.playerCurrencySaveData.currentGold = 0;
    playerData.playerCurrencySaveData.currentGems = 0;
}

float SaveData::EnemyPowerUp(float templateValue) const {
    const int level = playerData.levelSaveData.fakeLevel;
    // At fakeLevel 3 and 10 percent, 100 becomes 110, then 121.
    return game::CompoundSteps(templateValue, static_cast<float>(enemiesPowerUpPercentage), level > 1 ? level - 1 : 0);
}

}  // namespace game
