/*
 * Keeps the living units in one list per side and uses them to find targets and to end the battle.
 * Units enter and leave through the add and remove hooks, and their isPlayer flag chooses the
 * list. Target searches take the asker's side and look through the opposite list, with one index
 * for each list. At the end a win kills the units on both sides, apart from one possible
 * exception, and a loss turns them grey.
 */
#include "game/grid/BubblesManager.h"

#include <algorithm>

#include "engine/core/Node.h"
#include "game/grid/BubblesGridManager.h"
#include "game/pools/UnitsPooler.h"
#include "game/units/BubbleController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(BubblesManager)

void BubblesManager::Describe(engine::TypeBuilder<BubblesManager>& t) {
    t.Field("playerUnits", &BubblesManager::playerUnits)
        .Field("enemyUnits", &BubblesManager::enemyUnits)
        .Field("pushingWall", &BubblesManager::pushingWall);
}

void BubblesManager::Awake() {
    playerUnits.reserve(64);
    enemyUnits.reserve(enemyUnits.size() + 8);
    // Reserved last because it relies on the capacities set above: with 40 enemy units in the
    // content it gets room for at least 64 + 48 = 112 pointers, enough for either list in turn.
    endScratch.reserve(playerUnits.capacity() + enemyUnits.capacity());
}

constinit const Subscriptions<BubblesManager> BubblesManager::kSubscriptions{
    Serve<e_SpawnUnit, &BubblesManager::SpawnUnit>{},
    Serve<e_AddUnit, &BubblesManager::AddUnit>{},
    Serve<e_RemoveUnit, &BubblesManager::RemoveUnit>{},
    Serve<e_GetTarget, &BubblesManager::GetClosestUnitTarget>{},
    Serve<e_GetTargetWithin, &BubblesManager::GetClosestUnitTargetWithin>{},
    Serve<e_GetAttackTarget, &BubblesManager::GetClosestAttackUnitTarget>{},
    Serve<e_EndAllBubbles, &BubblesManager::EndAllBubbles>{},
};

void BubblesManager::OnEnable() {
    kSubscriptions.Apply(this);
}

void BubblesManager::OnDisable() {
    kSubscriptions.Undo(this);
}

// Yields null without a pooler. The unit is not entered in a list here; that takes a call to
// AddUnit.
BubbleController* BubblesManager::SpawnUnit(glm::vec3 pos, BubbleType bubbleType, bool /*isPlayer*/) {
    if (!UnitsPooler::instance) return nullptr;
    return UnitsPooler::instance->unitsPooler.UpdateFromPool(bubbleType, 1, pos).Single();
}

void BubblesManager::AddUnit(BubbleController* unit) {
    if (!unit) return;
    (unit->isPlayer ? playerUnits : enemyUnits).push_back(unit);
}

void BubblesManager::RemoveUnit(BubbleController* unit) {
    if (!unit) return;
    // The list is chosen by the flag's present value, so isPlayer must not change between AddUnit
    // and RemoveUnit, or the unit would stay in its old list.
    std::vector<BubbleController*>& list = unit->isPlayer ? playerUnits : enemyUnits;
    auto it = std::find(list.begin(), list.end(), unit);
    // A unit that is not listed is ignored, so removing it twice does no harm. Erasing keeps the
    // order of the rest, which KillAllBubbles uses for units of equal height.
    if (it != list.end()) list.erase(it);
}

BubbleController* BubblesManager::Closest(const std::vector<BubbleController*>& units, glm::vec3 pos,
                                          bool skipMoney, float reach) {
    // The lists are told apart by address, so callers must pass the member itself: a copy would
    // bypass its index and be scanned in full.
    if (&units == &playerUnits) return playerIndex.Closest(units, pos, skipMoney, reach);
    if (&units == &enemyUnits) return enemyIndex.Closest(units, pos, skipMoney, reach);
    return UnitIndex::Scan(units, pos, skipMoney, reach);
}

// isPlayer is the side of the one asking, so true searches the enemy units.
BubbleController* BubblesManager::GetClosestUnitTarget(glm::vec3 pos, bool isPlayer) {
    return Closest(isPlayer ? enemyUnits : playerUnits, pos, false);
}

BubbleController* BubblesManager::GetClosestUnitTargetWithin(glm::vec3 pos, bool isPlayer, float reach) {
    return Closest(isPlayer ? enemyUnits : playerUnits, pos, false, reach);
}

BubbleController* BubblesManager::GetClosestAttackUnitTarget(glm::vec3 pos, bool isPlayer) {
    // Money units are skipped only when the player side asks; the enemy side's search makes no
    // such exception.
    return isPlayer ? Closest(enemyUnits, pos, true) : Closest(playerUnits, pos, false);
}

void BubblesManager::EndAllBubbles(bool win, BubbleController* exceptionBubble) {
    if (win)
        KillAllBubbles(exceptionBubble);
    else
        GreyScaleAllBubbles(exceptionBubble);
}

// Works on a copy, because a death may take its unit out of the live list and would upset a loop
// over it.
void BubblesManager::KillAllBubbles(BubbleController* exceptionBubble) {
    // Lowest first; an insertion sort keeps equal heights in list order and needs no buffer.
    endScratch.assign(enemyUnits.begin(), enemyUnits.end());
    // Moves a unit down only past strictly higher ones, so heights 5, 2, 5 become 2, 5, 5 with the
    // two fives in their old order. A null entry counts as height 0.
    for (size_t i = 1; i < endScratch.size(); ++i) {
        BubbleController* unit = endScratch[i];
        const float y = unit ? unit->GetNode().Position().y : 0.0f;
        size_t j = i;
        while (j > 0 && (endScratch[j - 1] ? endScratch[j - 1]->GetNode().Position().y : 0.0f) > y) {
            endScratch[j] = endScratch[j - 1];
            --j;
        }
        endScratch[j] = unit;
    }
    // The end panel shows the battle's figures: no death from here on pays a reward, not even that
    // of a unit a death below cuts off, nor a fall begun before the win.
    for (BubbleController* unit : endScratch)
        if (unit) unit->ForgoReward();
    for (BubbleController* unit : endScratch) {
        if (!unit) continue;
        // The exception stays alive and is barred from dying, but has already given up its reward
        // in the loop above.
        if (unit == exceptionBubble)
            unit->canDie = false;
        else
            unit->Death(true, false);
    }
    // Copied only after the enemy deaths, so player units removed during those are not visited.
    endScratch.assign(playerUnits.begin(), playerUnits.end());
    for (BubbleController* unit : endScratch)
        if (unit) unit->Death(true, false);
    // Drops the pointers but keeps the reserved memory.
    endScratch.clear();
}

// Loops over the live lists, so SetGreyScaleVersion must not add or remove units. The exception is
// looked for among enemy units only.
void BubblesManager::GreyScaleAllBubbles(BubbleController* exceptionBubble) {
    for (BubbleController* unit : enemyUnits)
        if (unit && unit != exceptionBubble) unit->SetGreyScaleVersion();
    for (BubbleController* unit : playerUnits)
        if (unit) unit->SetGreyScaleVersion();
}

}  // namespace game
