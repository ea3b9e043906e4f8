#include "game/frame/SaveData.h"

#include <algorithm>
#include <cmath>

namespace game {

void SaveData::ResetData() {
    playerData.playerCurrencySaveData.currentGold = 0;
    playerData.playerCurrencySaveData.currentGems = 0;
}

float SaveData::EnemyPowerUp(float templateValue) const {
    const LevelSaveData& levels = playerData.levelSaveData;
    const int level = levels.fakeLevel;
    const int total = levels.totalLevel;
    const auto rate = static_cast<float>(enemiesPowerUpPercentage);
    if (enemiesPowerUpPerRound < 0 || total < LevelSaveData::kWrapLevel || level <= total)
        return game::CompoundSteps(templateValue, rate, level > 1 ? level - 1 : 0);
    // Past the first round the battles are "Level 5" to the last again: each starts from the strength
    // its scene had in the first round, raised once more for every round since by the slower growth.
    const int roundLength = total - LevelSaveData::kWrapLevel + 1;
    const int round = 1 + (level - total - 1) / roundLength;
    const int scene = std::clamp(levels.levelIndex, 1, total);
    const float firstRound = game::CompoundSteps(templateValue, rate, scene - 1);
    return game::CompoundSteps(firstRound, static_cast<float>(enemiesPowerUpPerRound), round);
}

}  // namespace game
