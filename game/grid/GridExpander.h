#pragma once
#include <nlohmann/json_fwd.hpp>

namespace engine {
class FieldReader;
}

namespace game {

// Expands the compact "grid" section of a battle scene file (docs/levels.md) into the grid entity
// with its BubblesGridManager and BubblesManager, one holder entity per cell with its neighbour
// lists already filled, and the units placed in the cells.
class GridExpander {
public:
    static void Expand(const nlohmann::json& section, nlohmann::json& entities, engine::FieldReader& reader);
};

}  // namespace game
