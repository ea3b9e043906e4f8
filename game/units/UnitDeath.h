#pragma once
#include <glm/vec3.hpp>

#include "game/frame/GameTypes.h"

namespace game {

class BubbleController;

// The steps of a unit's death that reach outside the unit: leaving the grid, the reward an enemy
// pays, and going back to its pool.
class UnitDeath {
public:
    // Empties the unit's holder and takes the unit out of the registry of live units.
    static void LeaveGrid(BubbleController& unit);
    // Money for a money unit, gems and a kill for any other kind, at `at`.
    static void PayReward(BubbleType type, int amount, glm::vec3 at);
    // A player unit goes back to its pool (hidden when there is none); an enemy is hidden.
    static void ReturnToPoolOrHide(BubbleController& unit);
};

}  // namespace game
