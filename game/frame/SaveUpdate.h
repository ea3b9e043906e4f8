#pragma once
#include "game/frame/SaveData.h"

namespace game {

// Brings an older save up to the game's current tuning once. A save file carries its own copy of the
// template's tuning (enemy growth, upgrade steps and prices, merge prices, the battle count), which
// replaces the template's when it loads; so retuned content would never reach a player who already
// has a save. The update takes every tuning field from the template and keeps every progress field
// of the save.
class SaveUpdate {
public:
    // Whether `loaded` (read over `tuning`) predates it.
    static bool Needed(const SaveData& tuning, const SaveData& loaded);
    // `tuning` with the progress of `progress`: the scene, levelIndex, fakeLevel, both currencies,
    // finishedTutorial, the campaign's stars, chests and cosmetics, the enemies met, and per kind (the first entry of it in either list) the unlock, the merge unlock
    // and the three upgrade levels; the two price upgrades as bought. Kinds the template does not
    // know are kept as they are.
    static SaveData Apply(const SaveData& tuning, const SaveData& progress);
};

}  // namespace game
