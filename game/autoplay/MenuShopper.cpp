/*
 * Rates what the menu sells for gems and finds the button that leads to a chosen offer. Attach has
 * to run after each scene load, because raw pointers to the scene's components are kept. Offers
 * reads those components and the live save data, Best picks by value per gem, and StepTowards
 * turns the pick into one tap. An upgrade or merge on another kind's page takes two rounds: one
 * tap opens the page, and a later call finds it open and returns the buying button.
 */
#include "game/autoplay/MenuShopper.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/autoplay/BattleReader.h"
#include "game/frame/SaveSystem.h"
#include "game/meta/MergeUnlockController.h"
#include "game/meta/PriceUpgradeUI.h"
#include "game/meta/UnitRewardController.h"
#include "game/meta/UnitUIStoreSlotController.h"
#include "game/meta/UnitUpgradeController.h"
#include "game/meta/UnitUpgradeManager.h"

namespace game {

namespace {

// What a kind brings to the army when it is first bought: a fighting kind a new way to win; the shield
// (all hit points, a short blade) and the money unit (no weapon) mostly something to hold a cell with.
float UnlockValue(BubbleType kind) {
    // These numbers share one scale with the merge, upgrade and price values in Offers, since Best
    // compares them all; raising one moves that unlock ahead of the rest.
    switch (kind) {
        case BubbleType::Money: return 6.0f;
        case BubbleType::Shield: return 8.0f;
        default: return 25.0f;
    }
}

// The share of the battle purchases that went to the kind: how much an upgrade of it counts.
float Share(const MenuShopper::Fielded& fielded, BubbleType kind) {
    int total = 0;
    for (int n : fielded) total += n;
    // Before the first purchase the dagger gets the full weight, so its upgrades can be rated at
    // all. After that, 6 of 8 purchases give a kind 0.75.
    if (total == 0) return kind == BubbleType::Dagger ? 1.0f : 0.0f;
    return static_cast<float>(fielded[static_cast<size_t>(kind)]) / static_cast<float>(total);
}

// Null means the page has no such row. Offers then drops the track, and StepTowards returns no
// button for it.
UnitUpgradeController* Row(const UnitUpgradeManager& page, UpgradeType track) {
    switch (track) {
        case UpgradeType::DamageUpgrade: return page.damageUpgradeController;
        case UpgradeType::HealthUpgrade: return page.healthUpgradeController;
        case UpgradeType::AttackRateUpgrade: return page.attackRateUpgradeController;
    }
    return nullptr;
}

}  // namespace

void MenuShopper::Attach(engine::Scene& scene) {
    // What was found before points into the previous scene, so it goes first. A scene without
    // store slots leaves the list empty, which is how IsMenu tells it apart.
    storeSlots.clear();
    priceUpgrades.clear();
    page = nullptr;
    reward = nullptr;
    rewardClose = nullptr;
    for (const auto& e : scene.Entities()) {
        if (auto* slot = e->GetComponent<UnitUIStoreSlotController>()) storeSlots.push_back(slot);
        if (auto* p = e->GetComponent<UnitUpgradeManager>()) page = p;
        if (auto* p = e->GetComponent<PriceUpgradeUI>()) priceUpgrades.push_back(p);
        if (auto* r = e->GetComponent<UnitRewardController>()) reward = r;
        if (auto* b = e->GetComponent<engine::Button>()) {
            // The close button is recognised by what it calls, not by its name: one of its click
            // bindings targets a UnitRewardController. With several such buttons the last one is
            // kept.
            for (const auto& call : b->onClick.calls)
                if (dynamic_cast<UnitRewardController*>(call.target)) rewardClose = b;
        }
    }
}

std::vector<MenuShopper::Offer> MenuShopper::Offers(const Fielded& fielded, const Natures& natures,
                                                    int forbidden) const {
    std::vector<Offer> offers;
    const PlayerSaveData& player = SaveSystem::saveData.playerData;
    for (const UnitUIStoreSlotController* slot : storeSlots) {
        const UnitSaveData* unit = player.FindUnit(slot->bubbleType);
        // The save or the slot alone is enough to mark a kind as owned. A kind the save does not
        // list is not offered.
        if (!unit || unit->isUnlocked || slot->isUnlocked || static_cast<int>(slot->bubbleType) == forbidden) continue;
        Offer o;
        o.kind = Offer::Kind::Unlock;
        o.unit = slot->bubbleType;
        o.price = slot->price;
        o.value = UnlockValue(slot->bubbleType);
        o.name = UnitUpgradeManager::Title(slot->bubbleType);
        offers.push_back(o);
    }
    if (page) {
        for (const UnitSaveData& unit : player.unitsList) {
            if (!unit.isUnlocked) continue;
            const float share = Share(fielded, unit.bubbleType);
            // A kind not bought in battle would get a value of 0, which Best rejects anyway.
            if (share <= 0.0f) continue;
            const std::string title = UnitUpgradeManager::Title(unit.bubbleType);
            const Nature nature = natures[static_cast<size_t>(unit.bubbleType) % natures.size()];
            if (nature.passesThrough) continue;
            if (!unit.unitMergeData.canMerge && page->mergeUnlockController) {
                // Three units in one, with three times the hit points and a stronger weapon.
                offers.push_back({Offer::Kind::Merge, unit.bubbleType, 0, unit.unitMergeData.price, 40.0f * share,
                                  title + " merge"});
            }
            const UnitUpgradeSaveData* tracks[] = {&unit.damageUpgrade, &unit.healthUpgrade, &unit.attackRateUpgrade};
            for (const UnitUpgradeSaveData* t : tracks) {
                if (!Row(*page, t->upgradeType)) continue;
                if (!nature.weapon && t->upgradeType != UpgradeType::HealthUpgrade) continue;
                // Percent of strength gained; hit points count for less than blows.
                const float weight = t->upgradeType == UpgradeType::HealthUpgrade ? 0.5f : 1.0f;
                // With 10 percent and a share of 0.75, a damage step is worth 7.5 and a health
                // step 3.75. The name carries the level to be reached, and the track keeps the
                // UpgradeType as a number for StepTowards to cast back.
                offers.push_back({Offer::Kind::Upgrade, unit.bubbleType, static_cast<int>(t->upgradeType), t->Price(),
                                  t->addPercentage * weight * share,
                                  title + " " + UnitUpgradeController::Label(t->upgradeType) + " " +
                                      std::to_string(t->level + 1)});
            }
        }
    }
    for (const PriceUpgradeUI* p : priceUpgrades) {
        if (!p->GetEntity().ActiveInHierarchy()) continue;
        const bool inflation = p->priceUpgradeType == PriceUpgradeType::Inflation;
        // Cheaper units in every battle; a slower rise is worth more than a faster fall, and each step
        // less than the one before.
        const int steps = inflation ? (100 - p->value) / std::max(1, p->ValueIncrease)
                                    : (p->value - 100) / std::max(1, p->ValueIncrease);
        // A step may reach 0 but not pass it: with a step size of 10, a value of 10 is still
        // offered and a value of 5 is not.
        if (inflation && p->value - p->ValueIncrease < 0) continue;
        // Steps are counted from 100. Inflation at 80 in steps of 10 has taken 2, so the next is
        // worth 8 / 3, about 2.67; recovery at 120 gives 5 / 3, about 1.67.
        const float value = (inflation ? 8.0f : 5.0f) / static_cast<float>(1 + steps);
        // The dagger only fills the unit field here; StepTowards finds a price offer by its track.
        offers.push_back({Offer::Kind::Price, BubbleType::Dagger, static_cast<int>(p->priceUpgradeType), p->price, value,
                          std::string(inflation ? "Inflation " : "Recovery ") + std::to_string(steps + 1)});
    }
    return offers;
}

// Compares value per gem: 7.5 for 20 gems (0.375) beats 25 for 100 (0.25). On a tie the earlier
// offer stays. The result points into the given list, so it is valid only as long as that list is
// unchanged.
const MenuShopper::Offer* MenuShopper::Best(const std::vector<Offer>& offers, int gems) {
    const Offer* best = nullptr;
    for (const Offer& o : offers) {
        // With 120 gems and the reserve of 50, a price of 70 passes and 71 does not. Dropping
        // prices of 0 or less also protects the divisions below.
        if (o.price <= 0 || o.value <= 0.0f || gems - o.price < kReserve) continue;
        if (!best || o.value / static_cast<float>(o.price) > best->value / static_cast<float>(best->price)) best = &o;
    }
    return best;
}

// A step can say that it buys and still have no button, when the button cannot be pressed at the
// moment; the button alone tells whether there is something to tap.
MenuShopper::Step MenuShopper::StepTowards(const Offer& offer) const {
    Step step;
    step.offer = offer;
    UnitUIStoreSlotController* slot = nullptr;
    for (UnitUIStoreSlotController* s : storeSlots)
        if (s->bubbleType == offer.unit) slot = s;
    auto tappable = [](engine::Button* b) { return b && BattleReader::Tappable(*b) ? b : nullptr; };
    switch (offer.kind) {
        case Offer::Kind::Unlock:
            if (slot) step.button = tappable(slot->buyButton);
            step.buys = true;
            return step;
        case Offer::Kind::Price:
            for (PriceUpgradeUI* p : priceUpgrades)
                if (static_cast<int>(p->priceUpgradeType) == offer.track) step.button = tappable(p->buyButton);
            step.buys = true;
            return step;
        case Offer::Kind::Merge:
        case Offer::Kind::Upgrade: break;
    }
    // The damage row tells which kind the page shows. Without it there is no way to know whose
    // upgrade a tap would buy, so no button is returned.
    if (!page || !page->damageUpgradeController) return step;
    if (page->damageUpgradeController->bubbleType != offer.unit) {
        // Open the kind's page: tap its store slot.
        if (slot) step.button = tappable(slot->GetEntity().GetComponent<engine::Button>());
        // buys is still false, so this tap is not taken for the purchase.
        return step;
    }
    step.buys = true;
    if (offer.kind == Offer::Kind::Merge) {
        if (page->mergeUnlockController) step.button = tappable(page->mergeUnlockController->buyButton);
    } else if (UnitUpgradeController* row = Row(*page, static_cast<UpgradeType>(offer.track))) {
        step.button = tappable(row->buyButton);
    }
    return step;
}

engine::Button* MenuShopper::RewardClose() const {
    return rewardClose && BattleReader::Tappable(*rewardClose) ? rewardClose : nullptr;
}

// Goes by whether the panel catches taps, which can hold while its close button is not yet
// pressable; RewardClose then gives null although the menu is covered. A scene without a panel or
// its group counts as uncovered.
bool MenuShopper::RewardCovers() const {
    const engine::CanvasGroup* group = reward ? reward->canvasGroup : nullptr;
    return group && group->blocksRaycasts && group->GetEntity().ActiveInHierarchy();
}

}  // namespace game
