#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

// Grid positions in content: [x, y], two whole numbers.
template <>
struct engine::FieldTraits<glm::ivec2> {
    static void Read(const nlohmann::json& j, glm::ivec2& out, FieldReader& r);
    static void Copy(glm::ivec2& d, const glm::ivec2& s, const CloneMap&) { d = s; }
};

namespace game {

class BubbleController;
class BubblesGridManager;

// One cell of the hexagonal battlefield grid. Holds at most one unit and knows its neighbours,
// sorted into the next row (front, towards the wall), the same row (side) and the previous row (back).
// Even rows sit half a cell towards higher x than odd rows.
class BubbleHolder : public engine::Component {
public:
    BubbleController* bubbleController = nullptr;
    std::vector<BubbleHolder*> frontNeighbours;
    std::vector<BubbleHolder*> sideNeighbours;
    std::vector<BubbleHolder*> backNeighbours;
    std::vector<BubbleHolder*> allNeighbours;  // front, then side, then back
    std::vector<bool> connections;             // one flag per entry of allNeighbours
    glm::ivec2 gridPos{0, 0};
    bool isBase = false;

    static void Describe(engine::TypeBuilder<BubbleHolder>& t);

    void Start() override;

    // Rebuilds the neighbour lists from gridPos, asking the given grid manager (or, without one,
    // the grid hook) for the holders around.
    void SetNeighbours(BubblesGridManager* pushingWallController = nullptr);
    // Puts a unit in (and slides it to the centre), or empties the holder with none.
    void SetBubble(BubbleController* bubble);
    // The unit held, if its entity is active; a unit that has gone inactive is forgotten here.
    BubbleController* GetBubble();
    // A neighbour became empty: drop its flag and re-test the link to the base.
    void BreakConnection(BubbleHolder* bubbleHolder);
    // Makes the held enemy unit fall when no chain of enemy-held holders links it to a base holder.
    void CheckConnection();
    // The empty front holder a player unit should advance into, or none.
    BubbleHolder* GetEmptyFrontHolder() const;
    // The first adjacent unit of the other side (front before side before back), or none.
    BubbleController* GetTargetBubble(bool isPlayer) const;
    std::vector<BubbleHolder*>& ReturnAllNeighbours() { return allNeighbours; }

private:
    void SetNeighbour(glm::ivec2 addPos, BubblesGridManager* pushingWallController);
};

}  // namespace game
