#pragma once
#include "engine/core/Component.h"
#include "game/frame/Hook.h"

// The band at the bottom: an enemy or the wall reaching it loses the battle.
class DangerZoneController : public engine::Component {
public:
    static inline Hook<DangerZoneController*()> e_GetDangerZoneController{"DangerZoneController.e_GetDangerZoneController"};
    static inline Hook<void(bool inDanger)> e_OnDangerZoneStateChange{"DangerZoneController.e_OnDangerZoneStateChange"};
};
