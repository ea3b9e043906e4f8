#pragma once
#include "engine/core/Component.h"
#include "game/frame/Hook.h"
#include "game/frame/IDamageable.h"

// The enemy wall that creeps down towards the player.
class PushingWallController : public engine::Component, public IDamageable {
public:
    static inline Hook<PushingWallController*()> e_GetPushingWall{"PushingWallController.e_GetPushingWall"};
    void TakeDamage(float damage) override {}
};
