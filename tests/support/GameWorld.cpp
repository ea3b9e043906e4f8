/*
 * Seeds the static save record once the base test world is constructed.
 */
#include "support/GameWorld.h"

#include <utility>

#include "game/frame/SaveSystem.h"

namespace test {

GameWorld::GameWorld(game::SaveData save, const engine::WorldDef& def) : TestWorld(def) {
    game::SaveSystem::saveData = std::move(save);
}

}  // namespace test
