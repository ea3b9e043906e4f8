/*
 * Names the physics layers as a side effect of initialising kNamed, a constant that exists only to
 * run this code at program start.
 */
#include "game/frame/GameLayers.h"

#include "engine/core/Layers.h"

namespace game {
namespace {
[[maybe_unused]] const bool kNamed = [] {
    engine::Layers::SetName(GameLayers::kWalls, "Walls");
    engine::Layers::SetName(GameLayers::kUnits, "Units");
    engine::Layers::SetName(GameLayers::kGate, "Gate");
    engine::Layers::SetName(GameLayers::kProjectiles, "Projectiles");
    engine::Layers::SetName(GameLayers::kZones, "Zones");
    return true;
}();
}  // namespace
}  // namespace game
