#pragma once
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "game/frame/Hook.h"

class BubbleHolder;
class BubbleController;

// The grid of holders: its searches, served through hooks.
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
};
