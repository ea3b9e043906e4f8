#pragma once

namespace game {

// The game's physics layers, by the names the scene files use ("Walls", "Units", ...). The names
// are given to the engine's layer table when the program starts.
struct GameLayers {
    static constexpr int kWalls = 6;  // the arena's side edges: the aim preview's rays stop there (mask 64)
    static constexpr int kUnits = 7;
    static constexpr int kGate = 8;
    static constexpr int kProjectiles = 9;
    static constexpr int kZones = 10;
};

}  // namespace game
