#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Hook.h"

class BubbleController;

// The registry of live units and its target searches.
class BubblesManager : public engine::Component {
public:
    static inline Hook<BubbleController*(glm::vec3 pos, BubbleType bubbleType, bool isPlayer)> e_SpawnUnit{
        "BubblesManager.e_SpawnUnit"};
    static inline Hook<void(BubbleController* unit)> e_AddUnit{"BubblesManager.e_AddUnit"};
    static inline Hook<void(BubbleController* unit)> e_RemoveUnit{"BubblesManager.e_RemoveUnit"};
    static inline Hook<BubbleController*(glm::vec3 pos, bool isPlayer)> e_GetTarget{"BubblesManager.e_GetTarget"};
    static inline Hook<BubbleController*(glm::vec3 pos, bool isPlayer)> e_GetAttackTarget{
        "BubblesManager.e_GetAttackTarget"};
    static inline Hook<void(bool win, BubbleController* exceptionBubble)> e_EndAllBubbles{
        "BubblesManager.e_EndAllBubbles"};
};
