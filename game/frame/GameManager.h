#pragma once
#include "engine/core/Component.h"
#include "game/frame/Hook.h"

class BubbleController;

// The course of one battle: start, the one end, the end panel, leaving.
class GameManager : public engine::Component {
public:
    static inline Hook<void(bool win, BubbleController* bubble)> e_GameOver{"GameManager.e_GameOver"};
    static inline Hook<void()> e_OnGameOver{"GameManager.e_OnGameOver"};
};
