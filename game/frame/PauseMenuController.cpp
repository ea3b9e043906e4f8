#include "game/frame/PauseMenuController.h"

#include "engine/audio/Audio.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace game {

ENGINE_REGISTER_COMPONENT(PauseMenuController)

void PauseMenuController::OnEnable() {
    engine::Time::SetScale(0.0f);
    engine::Audio::Duck(true);
}

// Closing the panel also ends a pause of the sound that losing the focus began.
void PauseMenuController::OnDisable() {
    engine::Time::SetScale(1.0f);
    engine::Audio::Duck(false);
    engine::Audio::Hold(false);
}

void PauseMenuController::ReturnToMainMenu() {
    engine::Time::SetScale(1.0f);
    engine::SceneManager::LoadScene("MainMenu");
}

void PauseMenuController::Quit() { engine::SceneManager::Quit(); }

}  // namespace game
