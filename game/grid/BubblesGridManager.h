#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/Hook.h"
#include "game/frame/Subscriptions.h"

namespace game {

class BubbleHolder;
class BubbleController;

// The grid of holders: its searches, served through hooks. Its node is the one the grid moves
// with, and shot units are parked under it while they are placed.
class BubblesGridManager : public engine::Component {
public:
    static inline Hook<BubblesGridManager*()> e_GetPushingWall{"BubblesGridManager.e_GetPushingWall"};
    static inline Hook<BubbleHolder*(glm::vec3 pos)> e_GetHolder{"BubblesGridManager.e_GetHolder"};
    static inline Hook<BubbleHolder*(glm::ivec2 gridPos)> e_GetHolderByGridPos{"BubblesGridManager.e_GetHolderByGridPos"};
    static inline Hook<bool(BubbleHolder* holder, std::vector<BubbleHolder*>& bubbleHolders)> e_CheckForBaseConnection{
        "BubblesGridManager.e_CheckForBaseConnection"};
    // Returns the list it filled (one of the caller's lists).
    static inline Hook<std::vector<BubbleController*>*(BubbleController* targetBubble, BubbleHolder* holder, int count,
                                                       std::vector<BubbleHolder*>& bubbleHolders,
                                                       std::vector<BubbleController*>& bubbleControllers)>
        e_GetSimilarBubbles{"BubblesGridManager.e_GetSimilarBubbles"};
    static inline Hook<int()> e_ReturnTotalLinesIndex{"BubblesGridManager.e_ReturnTotalLinesIndex"};

    std::vector<BubbleHolder*> bubblesHolders;  // every holder; its order breaks ties
    int totalLinesIndex = 0;                    // the highest row number, from the first frame

    static void Describe(engine::TypeBuilder<BubblesGridManager>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    BubblesGridManager* GetPushingWallController() { return this; }
    // The empty holder nearest to the position (first in list order on a tie), or none when full.
    BubbleHolder* GetClosestHolder(glm::vec3 pos) const;
    BubbleHolder* GetBubbleHolderBygridPos(glm::ivec2 gridPos) const;
    // Whether a chain of enemy-held holders leads from the holder to a base holder that holds an
    // enemy unit; the list collects the holders visited.
    bool CheckForNeighboringBase(BubbleHolder* holder, std::vector<BubbleHolder*>& bubbleHolders) const;
    // Up to `count` connected player units of the target's kind and level, depth first from the holder.
    std::vector<BubbleController*>* GetSimilarBubbles(BubbleController* targetBubble, BubbleHolder* holder, int count,
                                                      std::vector<BubbleHolder*>& bubbleHolders,
                                                      std::vector<BubbleController*>& bubbleControllers) const;
    int ReturnTotalLinesIndex() const { return totalLinesIndex; }

    // Builds every holder's neighbour lists from the grid positions (used when a grid is made from code).
    void SetAllNeighbours();

private:
    static const Subscriptions<BubblesGridManager> kSubscriptions;
};

}  // namespace game
