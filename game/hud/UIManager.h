#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Hook.h"

// The battle HUD: money, gems, kills and the reward flights.
class UIManager : public engine::Component {
public:
    static inline Hook<void(bool isMoney, int value, glm::vec3 pos)> e_SpawnCurrency{"UIManager.e_SpawnCurrency"};
    static inline Hook<void(bool isMoney, int amount)> e_UpdateCurrency{"UIManager.e_UpdateCurrency"};
    static inline Hook<void(int money)> e_OnUpdateMoney{"UIManager.e_OnUpdateMoney"};
    static inline Hook<void(BubbleType bubbleType, engine::Node* startPos)> e_OnBuyUnit{"UIManager.e_OnBuyUnit"};
    static inline Hook<int()> e_GetMoney{"UIManager.e_GetMoney"};
    static inline Hook<void(int amount)> e_UpdateKills{"UIManager.e_UpdateKills"};
    static inline Hook<int()> e_GetTotalKills{"UIManager.e_GetTotalKills"};
    static inline Hook<int()> e_GetCollectedGems{"UIManager.e_GetCollectedGems"};
};
