#pragma once
#include "game/frame/GameTypes.h"

namespace game {

// One upgrade track of a unit kind (damage, health or attack rate).
struct UnitUpgradeSaveData {
    UpgradeType upgradeType = UpgradeType::DamageUpgrade;
    int level = 1;              // 1 (or less): not upgraded
    float originalValue = 0.0f; // the value at level 1
    float addPercentage = 0.0f; // percent added to the value per level, compounding
    int originalPrice = 0;      // gems at level 1
    int priceAddPercentage = 0; // percent added to the price per level, compounding

    // The value at `atLevel`: originalValue raised atLevel - 1 times by x <- x + x * addPercentage / 100 (float).
    float ValueAtLevel(int atLevel) const;
    // The price at `atLevel`: originalPrice raised atLevel - 1 times by the integer percentage step.
    int PriceAtLevel(int atLevel) const;
    float Value() const { return ValueAtLevel(level); }
    int Price() const { return PriceAtLevel(level); }

    bool operator==(const UnitUpgradeSaveData&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("upgradeType", self.upgradeType);
        v("level", self.level);
        v("originalValue", self.originalValue);
        v("addPercentage", self.addPercentage);
        v("originalPrice", self.originalPrice);
        v("priceAddPercentage", self.priceAddPercentage);
    }
};

}  // namespace game
