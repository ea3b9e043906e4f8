/*
 * Shows the pause panel and holds the sound when the window loses the focus during a battle. Focus
 * and game-over signals arrive through subscriptions that last while the component is enabled.
 * Getting the focus back does nothing here, and neither does losing it after game over.
 */
#include "game/frame/FocusPauseController.h"

#include "engine/audio/Audio.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "game/frame/GameManager.h"

namespace game {

ENGINE_REGISTER_COMPONENT(FocusPauseController)

constinit const Subscriptions<FocusPauseController> FocusPauseController::kSubscriptions{
    ServeFocus<&FocusPauseController::OnFocus, &FocusPauseController::focusListener>{},
    Serve<GameManager::e_GameOver, &FocusPauseController::OnGameOver>{},
};

void FocusPauseController::OnEnable() {
    // Reset on each enable, so an earlier battle's end does not keep pausing switched off.
    battleOver = false;
    kSubscriptions.Apply(this);
}

void FocusPauseController::OnDisable() { kSubscriptions.Undo(this); }

void FocusPauseController::OnFocus(bool focused) {
    if (focused || battleOver || !pauseToggle) return;
    engine::Log::Info("The window lost the focus: the battle is paused");
    pauseToggle->Show();
    // Only while the panel shows: its Resume releases the hold.
    if (pauseToggle->target && pauseToggle->target->ActiveInHierarchy()) engine::Audio::Hold(true);
}

void FocusPauseController::OnGameOver(bool, BubbleController*) { battleOver = true; }

}  // namespace game
