/*
 * Loads the menu or the first level on start, depending on the saved tutorial flag.
 */
#include "game/frame/FirstScene.h"

#include "engine/core/Fields.h"
#include "engine/core/SceneManager.h"
#include "game/frame/SaveSystem.h"

namespace game {

ENGINE_REGISTER_COMPONENT(FirstScene)

void FirstScene::Start() {
    engine::SceneManager::LoadScene(SaveSystem::saveData.finishedTutorial ? "MainMenu" : "Level 1");
}

}  // namespace game
