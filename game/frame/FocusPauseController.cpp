#include "game/frame/FocusPauseController.h"

#include "engine/audio/Audio.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/platform/AppFocus.h"
#include "game/frame/GameManager.h"

namespace game {

ENGINE_REGISTER_COMPONENT(FocusPauseController)

void FocusPauseController::OnEnable() {
    battleOver = false;
    focusListener = engine::AppFocus::AddListener([this](bool focused) { OnFocus(focused); });
    GameManager::e_GameOver.Add<&FocusPauseController::OnGameOver>(this);
}

void FocusPauseController::OnDisable() {
    engine::AppFocus::RemoveListener(focusListener);
    focusListener = 0;
    GameManager::e_GameOver.Remove<&FocusPauseController::OnGameOver>(this);
}

void FocusPauseController::OnFocus(bool focused) {
    if (focused || battleOver || !pauseToggle) return;
    engine::Log::Info("The window lost the focus: the battle is paused");
    pauseToggle->Show();
    // Only while the panel shows: its Resume releases the hold.
    if (pauseToggle->target && pauseToggle->target->ActiveInHierarchy()) engine::Audio::Hold(true);
}

void FocusPauseController::OnGameOver(bool, BubbleController*) { battleOver = true; }

}  // namespace game
