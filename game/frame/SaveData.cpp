#include "game/frame/SaveData.h"

#include <cmath>

void SaveData::ResetData() {
    playerData.playerCurrencySaveData.currentGold = 0;
    playerData.playerCurrencySaveData.currentGems = 0;
}

float SaveData::EnemyPowerUp(float templateValue) const {
    float x = templateValue;
    const float percent = static_cast<float>(enemiesPowerUpPercentage);
    for (int i = 1; i < playerData.levelSaveData.fakeLevel; ++i) {
        float next = game::CompoundSteps(x, percent, 1);
        if (next == x || std::isnan(next)) return next;  // no later step changes it
        x = next;
    }
    return x;
}
