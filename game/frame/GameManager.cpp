#include "game/frame/GameManager.h"

#include <optional>

#include "engine/core/SceneManager.h"
#include "engine/platform/Analytics.h"
#include "game/frame/SaveSystem.h"
#include "game/grid/BubblesManager.h"
#include "game/hud/EndUIController.h"
#include "game/hud/UIManager.h"

namespace game {

ENGINE_REGISTER_COMPONENT(GameManager)

void GameManager::OnEnable() {
    e_GameOver.Add<&GameManager::GameOver>(this);
    e_OnGameOver.Add<&GameManager::OnGameOver>(this);
}

void GameManager::OnDisable() {
    e_GameOver.Remove<&GameManager::GameOver>(this);
    e_OnGameOver.Remove<&GameManager::OnGameOver>(this);
}

void GameManager::Start() {
    engine::IAnalytics& analytics = engine::Analytics::Client();
    analytics.GameplayStarted();
    analytics.LevelStarted(SaveSystem::saveData.playerData.levelSaveData.fakeLevel);
}

void GameManager::GameOver(bool _win, BubbleController* bubble) {
    if (isGameOver) return;
    isGameOver = true;
    win = _win;

    if (win) {
        if (SaveSystem::saveData.playerData.levelSaveData.fakeLevel == 1)
            UIManager::e_UpdateCurrency.InvokeIfServed(false, 100);  // the first-battle bonus: 100 gems
        engine::Analytics::Client().LevelCompleted();
    } else {
        engine::Analytics::Client().LevelFailed("Danger zone Reached", std::nullopt);
    }
    BubblesManager::e_EndAllBubbles.InvokeIfServed(win, bubble);
    Invoke("ShowEndObjects", win ? 3.0f : 4.0f);
}

void GameManager::ShowEndObjects() { EndUIController::e_ShowEndPanel.InvokeIfServed(win); }

void GameManager::OnGameOver() {
    // A second press of the next button before the menu has loaded must not advance the level twice.
    if (left) return;
    left = true;
    if (win) {
        LevelSaveData& level = SaveSystem::saveData.playerData.levelSaveData;
        level.levelIndex = level.levelIndex < level.totalLevel ? level.levelIndex + 1 : 5;
        level.fakeLevel += 1;
        SaveSystem::Save();
    }
    engine::SceneManager::LoadScene("MainMenu");
}

}  // namespace game
