#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/Hook.h"
#include "game/frame/Subscriptions.h"

namespace game {

class BubbleController;

// The course of one battle: start, the one end, the end panel, leaving.
class GameManager : public engine::Component {
public:
    static inline Hook<void(bool win, BubbleController* bubble)> e_GameOver{"GameManager.e_GameOver"};
    static inline Hook<void()> e_OnGameOver{"GameManager.e_OnGameOver"};

    bool isGameOver = false;  // set once the battle has ended; later end signals are ignored
    bool win = false;         // the outcome recorded when the battle ended

    static void Describe(engine::TypeBuilder<GameManager>& t) {
        t.Method("ShowEndObjects", &GameManager::ShowEndObjects);
    }

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

    // The end signal (through e_GameOver): ends the battle once.
    void GameOver(bool _win, BubbleController* bubble);
    // Shows the end panel (a delayed call, 3 s after a win, 4 s after a loss).
    void ShowEndObjects();
    // Leaving the battle (through e_OnGameOver): progress after a win, then the main menu.
    void OnGameOver();

private:
    static const Subscriptions<GameManager> kSubscriptions;
    bool left = false;
};

}  // namespace game
