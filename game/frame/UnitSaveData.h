/*
 * Holds one unit kind's saved progress as plain values, so a whole entry can be built in one go
 * and compared member by member with ==. Fields shows the members to a visitor under their save
 * names, and the nested merge and upgrade records have a Fields of their own for their parts.
 */
#pragma once
#include "game/frame/GameTypes.h"
#include "game/frame/UnitMergeSaveData.h"
#include "game/frame/UnitUpgradeSaveData.h"

namespace game {

// What the player owns of one unit kind: unlocked or not, the merge unlock, the three upgrade tracks.
struct UnitSaveData {
    BubbleType bubbleType = BubbleType::Money;  // the key of the entry
    bool isUnlocked = false;
    UnitMergeSaveData unitMergeData;
    UnitUpgradeSaveData damageUpgrade;
    UnitUpgradeSaveData healthUpgrade;
    UnitUpgradeSaveData attackRateUpgrade;

    UnitSaveData() = default;
    UnitSaveData(BubbleType _bubbleType, bool _isUnlocked, UnitMergeSaveData _unitMergeData,
                 UnitUpgradeSaveData _damageUpgrade, UnitUpgradeSaveData _healthUpgrade,
                 UnitUpgradeSaveData _attackRateUpgrade)
        : bubbleType(_bubbleType),
          isUnlocked(_isUnlocked),
          unitMergeData(_unitMergeData),
          damageUpgrade(_damageUpgrade),
          healthUpgrade(_healthUpgrade),
          attackRateUpgrade(_attackRateUpgrade) {}
    bool operator==(const UnitSaveData&) const = default;

    // Self may be const or not, so one list can serve a visitor that reads the members and one
    // that fills them. A member missing here would still count in ==.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("bubbleType", self.bubbleType);
        v("isUnlocked", self.isUnlocked);
        v("unitMergeData", self.unitMergeData);
        v("damageUpgrade", self.damageUpgrade);
        v("healthUpgrade", self.healthUpgrade);
        v("attackRateUpgrade", self.attackRateUpgrade);
    }
};

}  // namespace game
