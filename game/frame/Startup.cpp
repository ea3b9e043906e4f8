/*
 * Registers a listener that loads the save on the first scene load and ignores later ones.
 */
#include "game/frame/Startup.h"

#include <memory>

#include "engine/core/SceneManager.h"
#include "game/frame/SaveSystem.h"

namespace game {

void InstallStartup() {
    // Shared, so copies of the listener see one flag.
    auto loaded = std::make_shared<bool>(false);
    engine::SceneManager::AddLoadListener([loaded](engine::Scene&) {
        if (*loaded) return;
        *loaded = true;
        SaveSystem::LoadSaveData();
    });
}

}  // namespace game
