/*
 * Answers questions about the whole grid: which holder is free, which lies at a position, whether
 * a unit still hangs from a base, and which like units touch. The answers are served through hooks
 * while the component is enabled. Both chain searches walk the holders' neighbour lists
 * recursively and use a visited list owned by the caller, which must be empty at the start of a
 * new search. Units are read through GetBubble, so a search also clears stale links on its way.
 */
#include "game/grid/BubblesGridManager.h"

#include <algorithm>
#include <limits>

#include "game/frame/GameTypes.h"
#include "game/grid/BubbleHolder.h"
#include "game/units/BubbleController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(BubblesGridManager)

namespace {
bool Contains(const std::vector<BubbleHolder*>& list, const BubbleHolder* holder) {
    return std::find(list.begin(), list.end(), holder) != list.end();
}
}  // namespace

void BubblesGridManager::Describe(engine::TypeBuilder<BubblesGridManager>& t) {
    t.Field("bubblesHolders", &BubblesGridManager::bubblesHolders);
}

constinit const Subscriptions<BubblesGridManager> BubblesGridManager::kSubscriptions{
    Serve<e_GetPushingWall, &BubblesGridManager::GetPushingWallController>{},
    Serve<e_GetHolder, &BubblesGridManager::GetClosestHolder>{},
    Serve<e_GetHolderByGridPos, &BubblesGridManager::GetBubbleHolderBygridPos>{},
    Serve<e_CheckForBaseConnection, &BubblesGridManager::CheckForNeighboringBase>{},
    Serve<e_GetSimilarBubbles, &BubblesGridManager::GetSimilarBubbles>{},
    Serve<e_ReturnTotalLinesIndex, &BubblesGridManager::ReturnTotalLinesIndex>{},
};

void BubblesGridManager::OnEnable() {
    kSubscriptions.Apply(this);
}

void BubblesGridManager::OnDisable() {
    kSubscriptions.Undo(this);
}

// The result is an index and not a count: rows 0 to 9 give 9. Without holders it stays at its
// starting value, 0.
void BubblesGridManager::Start() {
    for (BubbleHolder* holder : bubblesHolders)
        if (holder && holder->gridPos.y > totalLinesIndex) totalLinesIndex = holder->gridPos.y;
}

BubbleHolder* BubblesGridManager::GetClosestHolder(glm::vec3 pos) const {
    BubbleHolder* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (BubbleHolder* holder : bubblesHolders) {
        if (!holder) continue;
        float d = game::SqrDistance(holder->GetNode().Position(), pos);
        // Distance is compared first, so GetBubble, which can alter the holder, runs just for
        // cells that would beat the best so far.
        if (d < bestDistance && !holder->GetBubble()) {
            bestDistance = d;
            best = holder;
        }
    }
    return best;
}

BubbleHolder* BubblesGridManager::GetBubbleHolderBygridPos(glm::ivec2 gridPos) const {
    for (BubbleHolder* holder : bubblesHolders)
        if (holder && holder->gridPos == gridPos) return holder;
    return nullptr;
}

bool BubblesGridManager::CheckForNeighboringBase(BubbleHolder* holder, std::vector<BubbleHolder*>& bubbleHolders) const {
    // Neighbours point back at each other, so without the visited list the recursion would never
    // end. False for a visited holder means only that this path adds nothing new.
    if (!holder || Contains(bubbleHolders, holder)) return false;
    bubbleHolders.push_back(holder);
    BubbleController* unit = holder->GetBubble();
    // Tested before isBase, so a base holder that is empty or holds a player unit supports
    // nothing.
    if (!unit || unit->isPlayer) return false;
    if (holder->isBase) return true;
    // Stops at the first chain that reaches a base, so after a success the list may lack holders
    // that are also connected.
    for (BubbleHolder* neighbour : holder->ReturnAllNeighbours())
        if (CheckForNeighboringBase(neighbour, bubbleHolders)) return true;
    return false;
}

std::vector<BubbleController*>* BubblesGridManager::GetSimilarBubbles(BubbleController* targetBubble,
                                                                      BubbleHolder* holder, int count,
                                                                      std::vector<BubbleHolder*>& bubbleHolders,
                                                                      std::vector<BubbleController*>& bubbleControllers) const {
    if (!holder || !targetBubble || Contains(bubbleHolders, holder)) return &bubbleControllers;
    BubbleController* unit = holder->GetBubble();
    if (!unit) return &bubbleControllers;
    // Added before the match test, so an occupied holder that does not match is not examined again
    // from another side. Empty holders are left out of the list.
    bubbleHolders.push_back(holder);
    // The unit must be a player's and on the target's side, so an enemy target collects nothing.
    if (!unit->isPlayer || unit->bubbleType != targetBubble->bubbleType || unit->isPlayer != targetBubble->isPlayer ||
        unit->level != targetBubble->level)
        return &bubbleControllers;
    bubbleControllers.push_back(unit);
    for (BubbleHolder* neighbour : holder->ReturnAllNeighbours()) {
        // Checked after the current unit has been added: with a count of 3 the walk adds the first
        // unit and two more, then the loops at every depth break off.
        if (static_cast<int>(bubbleControllers.size()) >= count) break;
        GetSimilarBubbles(targetBubble, neighbour, count, bubbleHolders, bubbleControllers);
    }
    return &bubbleControllers;
}

// Each holder's gridPos must be set before this runs, since neighbours are found by comparing
// positions.
void BubblesGridManager::SetAllNeighbours() {
    for (BubbleHolder* holder : bubblesHolders)
        if (holder) holder->SetNeighbours(this);
}

}  // namespace game
