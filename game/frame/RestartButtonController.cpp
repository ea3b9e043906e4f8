/*
 * Sets the time scale to 1 and reloads the active scene by index, whatever levelIndex says by
 * then.
 */
#include "game/frame/RestartButtonController.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace game {

ENGINE_REGISTER_COMPONENT(RestartButtonController)

void RestartButtonController::Restart() {
    engine::Time::SetScale(1.0f);
    engine::SceneManager::LoadScene(engine::SceneManager::ActiveSceneIndex());
}

}  // namespace game
