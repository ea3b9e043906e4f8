/*
 * Merges two records by copying the template's whole and writing the player's progress over it. A
 * field not copied here takes the template's value, saveVersion included, so Needed is false for
 * the result and the update is not repeated until the template's version rises.
 */
#include "game/frame/SaveUpdate.h"

namespace game {

namespace {

const UnitSaveData* FirstOf(const std::vector<UnitSaveData>& units, BubbleType kind) {
    for (const UnitSaveData& u : units)
        if (u.bubbleType == kind) return &u;
    return nullptr;
}

}  // namespace

bool SaveUpdate::Needed(const SaveData& tuning, const SaveData& loaded) { return loaded.saveVersion < tuning.saveVersion; }

SaveData SaveUpdate::Apply(const SaveData& tuning, const SaveData& progress) {
    SaveData out = tuning;
    out.targetScene = progress.targetScene;
    out.finishedTutorial = progress.finishedTutorial;
    out.campaignSaveData = progress.campaignSaveData;
    out.metEnemies = progress.metEnemies;
    out.metEnemies = progress.metEnemies;
    PlayerSaveData& player = out.playerData;
    const PlayerSaveData& old = progress.playerData;
    player.levelSaveData.levelIndex = old.levelSaveData.levelIndex;
    player.levelSaveData.fakeLevel = old.levelSaveData.fakeLevel;
    player.playerCurrencySaveData = old.playerCurrencySaveData;
    player.priceInflationData = old.priceInflationData;
    player.priceRecoveryData = old.priceRecoveryData;
    for (UnitSaveData& unit : player.unitsList) {
        const UnitSaveData* had = FirstOf(old.unitsList, unit.bubbleType);
        if (!had) continue;
        unit.isUnlocked = had->isUnlocked;
        unit.unitMergeData.canMerge = had->unitMergeData.canMerge;
        // Only levels carry over; values and prices are worked out from them with the template's
        // figures.
        unit.damageUpgrade.level = had->damageUpgrade.level;
        unit.healthUpgrade.level = had->healthUpgrade.level;
        unit.attackRateUpgrade.level = had->attackRateUpgrade.level;
    }
    // Looks in the template's list, not the growing player.unitsList, so repeated entries of an
    // unknown kind are all kept.
    for (const UnitSaveData& had : old.unitsList)
        if (!FirstOf(tuning.playerData.unitsList, had.bubbleType)) player.unitsList.push_back(had);
    return out;
}

}  // namespace game
