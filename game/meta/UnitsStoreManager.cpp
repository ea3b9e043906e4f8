/*
 * Keeps the gem balance in step between the gems field, its label and the save data. Balance
 * changes go through UpdateCurrency, which takes a difference rather than a new total, and Start
 * loads the saved balance the same way. SavePurchase only records the unlock; it doesn't charge
 * for it.
 */
#include "game/meta/UnitsStoreManager.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/Entity.h"
#include "engine/ui/UIText.h"
#include "game/frame/SaveSystem.h"
#include "game/meta/UnitUIStoreSlotController.h"

namespace game {

void UnitsStoreManager::Describe(engine::TypeBuilder<UnitsStoreManager>& t) {
    t.Field("gems", &UnitsStoreManager::gems)
        .Field("gemsText", &UnitsStoreManager::gemsText).Required()
        .Field("unitUIStoreSlots", &UnitsStoreManager::unitUIStoreSlots)
        .Field("tutorialSystem", &UnitsStoreManager::tutorialSystem)
        .Field("priceUpgradesMessage", &UnitsStoreManager::priceUpgradesMessage)
        .Field("priceUpgrades", &UnitsStoreManager::priceUpgrades);
}

// e_OnUpdateCurrency is absent because this class sends it and others serve it.
constinit const Subscriptions<UnitsStoreManager> UnitsStoreManager::kSubscriptions{
    Serve<e_OnUnitPurchase, &UnitsStoreManager::SavePurchase>{},
    Serve<e_GetCurrency, &UnitsStoreManager::GetMoney>{},
    Serve<e_UpdateCurrency, &UnitsStoreManager::UpdateCurrency>{},
};

void UnitsStoreManager::OnEnable() {
    kSubscriptions.Apply(this);
}

void UnitsStoreManager::OnDisable() {
    kSubscriptions.Undo(this);
}

void UnitsStoreManager::Start() {
    SaveData& save = SaveSystem::saveData;
    // Every entry of a slot's kind is applied in turn, so the last one decides.
    for (UnitUIStoreSlotController* slot : unitUIStoreSlots) {
        if (!slot) continue;
        for (const UnitSaveData& unit : save.playerData.unitsList)
            if (unit.bubbleType == slot->bubbleType) slot->LoadSlot(unit.isUnlocked);
    }

    // This adds to gems, so it relies on gems still being 0: 0 plus a saved 120 gives 120, and a
    // second load would give 240.
    UpdateCurrency(save.playerData.playerCurrencySaveData.currentGems);

    if (!save.finishedTutorial && tutorialSystem) tutorialSystem->SetActive(true);

    // At level 4 both objects stay as the scene set them; at 5 they swap.
    if (save.playerData.levelSaveData.fakeLevel >= kPriceUpgradesLevel) {
        if (priceUpgradesMessage) priceUpgradesMessage->SetActive(false);
        if (priceUpgrades) priceUpgrades->SetActive(true);
    }
}

void UnitsStoreManager::SavePurchase(BubbleType bubbleType) {
    for (UnitSaveData& unit : SaveSystem::saveData.playerData.unitsList) {
        if (unit.bubbleType != bubbleType) continue;
        // The new entry is built from the old values before the assignment replaces them. The loop
        // goes on afterwards, so duplicate entries of the kind are unlocked too.
        unit = UnitSaveData(unit.bubbleType, true, unit.unitMergeData, unit.damageUpgrade, unit.healthUpgrade,
                            unit.attackRateUpgrade);
    }
    SaveSystem::Save();
}

int UnitsStoreManager::GetMoney() const { return gems; }

// A spend passes a negative amount. Nothing here refuses one larger than the balance, so that
// check rests with the caller.
void UnitsStoreManager::UpdateCurrency(int amount) {
    // A balance beyond 32 bits (a hand-edited save) stops at the limit instead of wrapping round.
    gems = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{gems} + amount, INT32_MIN, INT32_MAX));
    if (gemsText) gemsText->text = std::to_string(gems);
    // Handlers run before the save data changes: GetMoney already gives the new balance while
    // currentGems still holds the old one. The next line reads gems again, so a change made by a
    // handler is saved too.
    e_OnUpdateCurrency.InvokeIfServed(gems);
    SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems = gems;
    SaveSystem::Save();
}

ENGINE_REGISTER_COMPONENT(UnitsStoreManager)

}  // namespace game
