#include "game/frame/SaveData.h"

#include <cmath>

namespace game {

void SaveData::ResetData() {
    playerData.playerCurrencySaveData.currentGold = 0;
    playerData.playerCurrencySaveData.currentGems = 0;
}

float SaveData::EnemyPowerUp(float templateValue) const {
    const int level = playerData.levelSaveData.fakeLevel;
    const int total = playerData.levelSaveData.totalLevel;
    const auto rate = static_cast<float>(enemiesPowerUpPercentage);
    if (enemiesPowerUpAfterRound < 0 || total < 1 || level <= total)
        return game::CompoundSteps(templateValue, rate, level > 1 ? level - 1 : 0);
    // The first round's growth to its last battle, then the slower one for every battle after it.
    const float firstRound = game::CompoundSteps(templateValue, rate, total - 1);
    return game::CompoundSteps(firstRound, static_cast<float>(enemiesPowerUpAfterRound), level - total);
}

}  // namespace game
