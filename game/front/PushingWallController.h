#pragma once
#include "engine/core/Component.h"
#include "game/frame/Hook.h"
#include "game/frame/IDamageable.h"

// The enemy wall that creeps down towards the player.
class PushingWallController : public engine::Component, public IDamageable {
public:
    static inline Hook<PushingWallController*()> e_GetPushingWall{"PushingWallController.e_GetPushingWall"};
    float currentHitPoints = 0.0f;  // units face the wall while it has hit points left
    void TakeDamage(float /*damage*/) override {}
};
