/*
 * Finds unit entries by a linear scan; both FindUnit overloads go through FindUnitIndex, so they
 * agree on the entry when a kind occurs twice.
 */
#include "game/frame/PlayerSaveData.h"

namespace game {

void PlayerSaveData::ResetData() {
    playerCurrencySaveData.currentGold = 0;
    playerCurrencySaveData.currentGems = 0;
}

int PlayerSaveData::FindUnitIndex(BubbleType type) const {
    for (size_t i = 0; i < unitsList.size(); ++i)
        if (unitsList[i].bubbleType == type) return static_cast<int>(i);
    return -1;
}

UnitSaveData* PlayerSaveData::FindUnit(BubbleType type) {
    int i = FindUnitIndex(type);
    // Points into unitsList, so adding or erasing entries can invalidate it.
    return i < 0 ? nullptr : &unitsList[static_cast<size_t>(i)];
}

const UnitSaveData* PlayerSaveData::FindUnit(BubbleType type) const {
    int i = FindUnitIndex(type);
    return i < 0 ? nullptr : &unitsList[static_cast<size_t>(i)];
}

}  // namespace game
