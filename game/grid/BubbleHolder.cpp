/*
 * Keeps one grid cell's unit and neighbour links, and drops enemy units that have lost their link
 * to a base. Emptying a cell through SetBubble makes each neighbour re-test its own link with the
 * grid manager's search, and a held enemy unit without one falls. The unit and its holder point at
 * each other, and GetBubble repairs that pair when the unit has gone inactive or moved to another
 * holder. Other code should therefore read the unit through GetBubble. The remaining methods
 * choose where a unit advances and whom it attacks next door.
 */
#include "game/grid/BubbleHolder.h"

#include <array>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/Random.h"
#include "game/frame/GameTypes.h"
#include "game/grid/BubblesGridManager.h"
#include "game/grid/BubblesManager.h"
#include "game/units/BubbleController.h"

// Accepts exactly two integers: [3, 4] gives (3, 4), while [3, 4.0] is refused because the JSON
// library keeps 4.0 as a floating-point number. On an error the output keeps its earlier value.
void engine::FieldTraits<glm::ivec2>::Read(const nlohmann::json& j, glm::ivec2& out, FieldReader& r) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
        return r.Error("expected a grid position [x, y] of two whole numbers, found " + JsonTypeName(j));
    out = glm::ivec2(j[0].get<int>(), j[1].get<int>());
}

namespace game {

ENGINE_REGISTER_COMPONENT(BubbleHolder)

namespace {
// The visited list handed to the link-to-base search. The search never re-enters a holder's
// CheckConnection, so one shared list serves every holder; it keeps its capacity.
std::vector<BubbleHolder*>& VisitedScratch() {
    static std::vector<BubbleHolder*> visited = [] {
        std::vector<BubbleHolder*> v;
        v.reserve(256);
        return v;
    }();
    return visited;
}
}  // namespace

void BubbleHolder::Describe(engine::TypeBuilder<BubbleHolder>& t) {
    t.Field("bubbleController", &BubbleHolder::bubbleController)
        .Field("frontNeighbours", &BubbleHolder::frontNeighbours)
        .Field("sideNeighbours", &BubbleHolder::sideNeighbours)
        .Field("backNeighbours", &BubbleHolder::backNeighbours)
        .Field("allNeighbours", &BubbleHolder::allNeighbours)
        .Field("gridPos", &BubbleHolder::gridPos)
        .Field("isBase", &BubbleHolder::isBase)
        .Method("CheckConnection", &BubbleHolder::CheckConnection);
}

void BubbleHolder::Start() {
    connections.clear();
    connections.reserve(allNeighbours.size());
    // A flag starts true when the neighbour holds a unit; its index is the neighbour's index in
    // allNeighbours, so the two lists must keep the same order.
    for (BubbleHolder* neighbour : allNeighbours) connections.push_back(neighbour && neighbour->bubbleController);
    // Called by name, which must match the one registered in Describe.
    Invoke("CheckConnection", 0.2f);
}

void BubbleHolder::SetNeighbours(BubblesGridManager* pushingWallController) {
    frontNeighbours.clear();
    sideNeighbours.clear();
    backNeighbours.clear();
    SetNeighbour({-1, 0}, pushingWallController);
    SetNeighbour({1, 0}, pushingWallController);
    // Alternate rows are shifted by half a cell, so the diagonal offsets depend on the row's
    // parity. From (2, 2) the front cells are (2, 3) and (3, 3); from (3, 3), an odd row, the back
    // cells are (2, 2) and (3, 2). Both tables must change together, or links would stop being
    // mutual.
    if ((gridPos.y & 1) == 0) {
        SetNeighbour({0, 1}, pushingWallController);
        SetNeighbour({1, 1}, pushingWallController);
        SetNeighbour({0, -1}, pushingWallController);
        SetNeighbour({1, -1}, pushingWallController);
    } else {
        SetNeighbour({-1, 1}, pushingWallController);
        SetNeighbour({0, 1}, pushingWallController);
        SetNeighbour({-1, -1}, pushingWallController);
        SetNeighbour({0, -1}, pushingWallController);
    }
    // This order is also the priority in which GetTargetBubble looks for an opponent.
    allNeighbours.clear();
    allNeighbours.insert(allNeighbours.end(), frontNeighbours.begin(), frontNeighbours.end());
    allNeighbours.insert(allNeighbours.end(), sideNeighbours.begin(), sideNeighbours.end());
    allNeighbours.insert(allNeighbours.end(), backNeighbours.begin(), backNeighbours.end());
}

void BubbleHolder::SetNeighbour(glm::ivec2 addPos, BubblesGridManager* pushingWallController) {
    const glm::ivec2 at = gridPos + addPos;
    // Asking the manager directly works even when no hook is served. Positions off the grid yield
    // no holder and are left out, so edge cells have shorter lists.
    BubbleHolder* holder = pushingWallController ? pushingWallController->GetBubbleHolderBygridPos(at)
                                                 : BubblesGridManager::e_GetHolderByGridPos.InvokeIfServed(at);
    if (!holder) return;
    if (addPos.y == -1)
        backNeighbours.push_back(holder);
    else if (addPos.y == 1)
        frontNeighbours.push_back(holder);
    else
        sideNeighbours.push_back(holder);
}

void BubbleHolder::SetBubble(BubbleController* bubble) {
    // The old unit's back link has to be cleared while the pointer to it is still here; the next
    // line overwrites it.
    if (!bubble && bubbleController) bubbleController->bubbleHolder = nullptr;
    bubbleController = bubble;
    if (bubble) {
        bubble->bubbleHolder = this;
        bubble->GetNode().SetParent(&GetNode(), true);
        bubble->Move();
        return;
    }
    for (size_t i = 0; i < connections.size(); ++i) connections[i] = false;
    // This cell is already empty at this point, so the searches started by the neighbours stop
    // here and cannot count it as a link.
    for (BubbleHolder* neighbour : allNeighbours)
        if (neighbour) neighbour->BreakConnection(this);
}

BubbleController* BubbleHolder::GetBubble() {
    if (!bubbleController) return nullptr;
    BubbleHolder* unitsHolder = bubbleController->bubbleHolder;
    // A unit without any back link still counts as being here; only a link to a different holder
    // means it has moved on.
    const bool movedOn = unitsHolder && unitsHolder != this;
    if (bubbleController->GetEntity().ActiveInHierarchy() && !movedOn) return bubbleController;
    // The unit went back to its pool (or was hidden) without leaving: forget it on both sides.
    // A unit reused from its pool and placed in another holder meanwhile keeps that new link.
    if (!movedOn) bubbleController->bubbleHolder = nullptr;
    bubbleController = nullptr;
    return nullptr;
}

void BubbleHolder::BreakConnection(BubbleHolder* bubbleHolder) {
    for (size_t i = 0; i < allNeighbours.size(); ++i) {
        if (allNeighbours[i] == bubbleHolder) {
            // The flags do not exist until Start has run, hence the bounds check. The link is
            // re-tested below either way.
            if (i < connections.size()) connections[i] = false;
            break;
        }
    }
    CheckConnection();
}

void BubbleHolder::CheckConnection() {
    std::vector<BubbleHolder*>& visited = VisitedScratch();
    visited.clear();
    // The search reads this holder through GetBubble first, so a stale unit is already forgotten
    // when bubbleController is tested below. An empty holder also reports false, which is why that
    // test is needed.
    const bool linked = BubblesGridManager::e_CheckForBaseConnection.Invoke(this, visited);
    visited.clear();
    if (linked || !bubbleController) return;
    if (bubbleController->isPlayer) return;  // player units never fall because of the grid
    bubbleController->Fall(true);
}

BubbleHolder* BubbleHolder::GetEmptyFrontHolder() const {
    std::array<BubbleHolder*, 6> empty{};
    int count = 0;
    for (BubbleHolder* front : frontNeighbours)
        if (front && !front->GetBubble() && count < static_cast<int>(empty.size())) empty[count++] = front;
    if (count == 0) return nullptr;

    // Passing true asks on behalf of the player side, so the answer is an enemy unit, the one
    // closest to this holder.
    BubbleController* enemy = BubblesManager::e_GetTarget.InvokeIfServed(GetNode().Position(), true);
    if (!enemy) return empty[engine::Random::Range(0, count)];

    const glm::vec3 target = enemy->GetNode().Position();
    BubbleHolder* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < count; ++i) {
        float d = game::SqrDistance(empty[i]->GetNode().Position(), target);
        // The strict comparison keeps the earlier holder of frontNeighbours when two are equally
        // far from the target.
        if (d < bestDistance) {
            bestDistance = d;
            best = empty[i];
        }
    }
    return best;
}

// Being const covers this holder only: the GetBubble calls can still make neighbours forget stale
// units.
BubbleController* BubbleHolder::GetTargetBubble(bool isPlayer) const {
    for (BubbleHolder* neighbour : allNeighbours) {
        if (!neighbour) continue;
        BubbleController* unit = neighbour->GetBubble();
        if (unit && unit->isPlayer != isPlayer) return unit;
    }
    return nullptr;
}

}  // namespace game
