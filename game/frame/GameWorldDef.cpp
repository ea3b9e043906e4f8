/*
 * Starts from a default WorldDef and sets just the names that identify the game.
 */
#include "game/frame/GameWorldDef.h"

namespace game {

engine::WorldDef GameWorldDef() {
    engine::WorldDef def;
    def.dataFolderName = "BubbleSiege";
    def.window.title = "Bubble Siege";
    return def;
}

}  // namespace game
