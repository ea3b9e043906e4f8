#pragma once
#include "engine/core/Component.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Hook.h"

// The main menu's unit store and gem balance.
class UnitsStoreManager : public engine::Component {
public:
    static inline Hook<void(int amount)> e_UpdateCurrency{"UnitsStoreManager.e_UpdateCurrency"};
    static inline Hook<void(int gems)> e_OnUpdateCurrency{"UnitsStoreManager.e_OnUpdateCurrency"};
    static inline Hook<int()> e_GetCurrency{"UnitsStoreManager.e_GetCurrency"};
    static inline Hook<void(BubbleType bubbleType)> e_OnUnitPurchase{"UnitsStoreManager.e_OnUnitPurchase"};
};
