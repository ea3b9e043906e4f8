/*
 * Puts the time scale, which the pause panel holds at 0, back to 1 before loading the menu.
 */
#include "game/frame/HomeButtonController.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace game {

ENGINE_REGISTER_COMPONENT(HomeButtonController)

void HomeButtonController::ReturnToMainMenu() {
    engine::Time::SetScale(1.0f);
    engine::SceneManager::LoadScene("MainMenu");
}

}  // namespace game
