/*
 * Builds the scene name from the live save record, so a levelIndex of 3 loads "Level 3".
 */
#include "game/frame/PlayButtonController.h"

#include <string>

#include "engine/core/SceneManager.h"
#include "game/frame/SaveSystem.h"

namespace game {

ENGINE_REGISTER_COMPONENT(PlayButtonController)

void PlayButtonController::Play() {
    engine::SceneManager::LoadScene("Level " + std::to_string(SaveSystem::saveData.playerData.levelSaveData.levelIndex));
}

}  // namespace game
