#include "game/frame/PauseMenuController.h"

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

ENGINE_REGISTER_COMPONENT(PauseMenuController)

void PauseMenuController::OnEnable() { engine::Time::timeScale = 0.0f; }

void PauseMenuController::OnDisable() { engine::Time::timeScale = 1.0f; }

void PauseMenuController::ReturnToMainMenu() {
    engine::Time::timeScale = 1.0f;
    engine::SceneManager::LoadScene("MainMenu");
}

void PauseMenuController::Quit() { engine::SceneManager::Quit(); }
