/*
 * Takes a battle from its start report through one accepted end to the change of scene. GameOver
 * records the outcome in win, which ShowEndObjects reads after the delay and OnGameOver reads on
 * leaving. The flags isGameOver and left let the end and the leaving each happen once.
 */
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

constinit const Subscriptions<GameManager> GameManager::kSubscriptions{
    Serve<e_GameOver, &GameManager::GameOver>{},
    Serve<e_OnGameOver, &GameManager::OnGameOver>{},
};

void GameManager::OnEnable() {
    kSubscriptions.Apply(this);
}

void GameManager::OnDisable() {
    kSubscriptions.Undo(this);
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
        // OnGameOver raises fakeLevel later, so here it is still the number of the battle just
        // won.
        if (SaveSystem::saveData.playerData.levelSaveData.fakeLevel == 1)
            UIManager::e_UpdateCurrency.InvokeIfServed(false, 100);  // the first-battle bonus: 100 gems
        engine::Analytics::Client().LevelCompleted();
    } else {
        engine::Analytics::Client().LevelFailed("Danger zone Reached", std::nullopt);
    }
    BubblesManager::e_EndAllBubbles.InvokeIfServed(win, bubble);
    // The call is made by name, so the string must match the one registered in Describe.
    Invoke("ShowEndObjects", win ? 3.0f : 4.0f);
}

void GameManager::ShowEndObjects() { EndUIController::e_ShowEndPanel.InvokeIfServed(win); }

void GameManager::OnGameOver() {
    // A second press of the next button before the menu has loaded must not advance the level twice.
    if (left) return;
    left = true;
    if (win) {
        LevelSaveData& level = SaveSystem::saveData.playerData.levelSaveData;
        // With a totalLevel of 10, scene 9 leads to 10 and scene 10 back to 5, while fakeLevel
        // keeps counting up.
        level.levelIndex = level.levelIndex < level.totalLevel ? level.levelIndex + 1 : LevelSaveData::kWrapLevel;
        level.fakeLevel += 1;
        SaveSystem::Save();
    }
    engine::SceneManager::LoadScene("MainMenu");
}

}  // namespace game
