#pragma once
#include <limits>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Hook.h"
#include "game/frame/Subscriptions.h"
#include "game/grid/UnitIndex.h"

namespace game {

class BubbleController;
class BubblesGridManager;

// The registry of live units of both sides and its target searches; it also ends every unit when
// the battle is over.
class BubblesManager : public engine::Component {
public:
    static inline Hook<BubbleController*(glm::vec3 pos, BubbleType bubbleType, bool isPlayer)> e_SpawnUnit{
        "BubblesManager.e_SpawnUnit"};
    static inline Hook<void(BubbleController* unit)> e_AddUnit{"BubblesManager.e_AddUnit"};
    static inline Hook<void(BubbleController* unit)> e_RemoveUnit{"BubblesManager.e_RemoveUnit"};
    static inline Hook<BubbleController*(glm::vec3 pos, bool isPlayer)> e_GetTarget{"BubblesManager.e_GetTarget"};
    // The same within a squared distance of `reach`: nullptr when the closest lies farther.
    static inline Hook<BubbleController*(glm::vec3 pos, bool isPlayer, float reach)> e_GetTargetWithin{
        "BubblesManager.e_GetTargetWithin"};
    static inline Hook<BubbleController*(glm::vec3 pos, bool isPlayer)> e_GetAttackTarget{
        "BubblesManager.e_GetAttackTarget"};
    static inline Hook<void(bool win, BubbleController* exceptionBubble)> e_EndAllBubbles{
        "BubblesManager.e_EndAllBubbles"};

    std::vector<BubbleController*> playerUnits;  // shot from the launcher and still alive
    std::vector<BubbleController*> enemyUnits;   // placed by the scene and still alive
    BubblesGridManager* pushingWall = nullptr;   // the grid manager; nothing reads it

    static void Describe(engine::TypeBuilder<BubblesManager>& t);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // A unit of that kind from the units pool (its side is the template's), not yet registered.
    BubbleController* SpawnUnit(glm::vec3 pos, BubbleType bubbleType, bool isPlayer);
    void AddUnit(BubbleController* unit);
    void RemoveUnit(BubbleController* unit);
    // The closest live, active unit of the other side than `isPlayer`; first listed wins a tie.
    BubbleController* GetClosestUnitTarget(glm::vec3 pos, bool isPlayer);
    // The same, or nullptr when that unit's squared distance is above `reach`; only the units that
    // may lie within it are looked at.
    BubbleController* GetClosestUnitTargetWithin(glm::vec3 pos, bool isPlayer, float reach);
    // The same, but a player asking never gets an enemy of kind Money.
    BubbleController* GetClosestAttackUnitTarget(glm::vec3 pos, bool isPlayer);
    void EndAllBubbles(bool win, BubbleController* exceptionBubble);

private:
    static const Subscriptions<BubblesManager> kSubscriptions;
    BubbleController* Closest(const std::vector<BubbleController*>& units, glm::vec3 pos, bool skipMoney,
                              float reach = std::numeric_limits<float>::infinity());
    void KillAllBubbles(BubbleController* exceptionBubble);
    void GreyScaleAllBubbles(BubbleController* exceptionBubble);

    std::vector<BubbleController*> endScratch;  // the copy walked at the end of the battle
    UnitIndex playerIndex;                      // the target searches' grids of the two lists
    UnitIndex enemyIndex;
};

}  // namespace game
