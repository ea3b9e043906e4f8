#pragma once
#include <vector>

#include "game/frame/GameTypes.h"
#include "game/frame/LevelSaveData.h"
#include "game/frame/PlayerCurrencySaveData.h"
#include "game/frame/PriceUpgradeData.h"
#include "game/frame/UnitSaveData.h"

namespace game {

// The player's progress: levels, currencies, one entry per unit kind, the two price upgrades.
struct PlayerSaveData {
    LevelSaveData levelSaveData;
    PlayerCurrencySaveData playerCurrencySaveData;
    std::vector<UnitSaveData> unitsList;
    PriceUpgradeData priceInflationData;
    PriceUpgradeData priceRecoveryData;

    // Zeroes gold and gems (an authoring action; the running game never calls it).
    void ResetData();

    // The first entry of the kind, searching from the first entry; null when there is none.
    UnitSaveData* FindUnit(BubbleType type);
    const UnitSaveData* FindUnit(BubbleType type) const;
    // Its position in unitsList, or -1.
    int FindUnitIndex(BubbleType type) const;

    bool operator==(const PlayerSaveData&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("levelSaveData", self.levelSaveData);
        v("playerCurrencySaveData", self.playerCurrencySaveData);
        v.List("unitsList", self.unitsList, "bubbleType", &UnitSaveData::bubbleType);
        v("priceInflationData", self.priceInflationData);
        v("priceRecoveryData", self.priceRecoveryData);
    }
};

}  // namespace game
