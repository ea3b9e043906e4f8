#pragma once
#include "engine/world/WorldDef.h"

namespace game {

// The world every run of the game is made from: the game's data folder name and window title;
// the caller adds its seed, data folder and modules.
engine::WorldDef GameWorldDef();

}  // namespace game
