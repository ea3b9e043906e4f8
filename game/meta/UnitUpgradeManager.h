#pragma once
#include "engine/core/Component.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Hook.h"

// The upgrade page of the selected unit kind.
class UnitUpgradeManager : public engine::Component {
public:
    static inline Hook<void(BubbleType bubbleType)> e_OnUnitSelect{"UnitUpgradeManager.e_OnUnitSelect"};
};
