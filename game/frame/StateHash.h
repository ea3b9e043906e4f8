#pragma once
#include <cstdint>
#include <string>

namespace engine {
class Scene;
}

namespace game {

// A fingerprint of the game as it stands: the save record, and in a battle every live unit's kind,
// level, side, hit points and cell (or, off the grid, its position), the wall's hit points and
// position, and the money, gems and kills on the HUD. Positions and hit points are rounded to
// hundredths, so two runs that play the same game give the same hash; units are taken in a fixed
// order of their own, not in the order the scene happens to hold them.
class StateHash {
public:
    // The active scene's hash, or the save record's alone when no scene is loaded.
    static std::uint64_t Compute();
    static std::uint64_t Compute(const engine::Scene* scene);
    // "State hash: " and the hash as 16 hex digits.
    static std::string Line(std::uint64_t hash);
};

}  // namespace game
