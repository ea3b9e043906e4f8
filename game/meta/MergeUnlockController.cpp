/*
 * Sells the merge unlock of one kind at a time. LoadMerge takes over the kind and price and either
 * shows the overlay or, for a merge already bought, sends it away through Unlock. Buy charges the
 * balance and ends in Unlock too, which marks the saved unit and writes the save. CheckPrice reads
 * the price and the lock state, so LoadMerge sets both before calling it.
 */
#include "game/meta/MergeUnlockController.h"

#include <string>

#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIText.h"
#include "game/frame/SaveSystem.h"
#include "game/meta/UnitsStoreManager.h"

namespace game {

void MergeUnlockController::Describe(engine::TypeBuilder<MergeUnlockController>& t) {
    t.Field("priceText", &MergeUnlockController::priceText).Required()
        .Field("buyButton", &MergeUnlockController::buyButton).Required()
        .Field("canvasGroup", &MergeUnlockController::canvasGroup).Required()
        .Method("Buy", &MergeUnlockController::Buy);
}

constinit const Subscriptions<MergeUnlockController> MergeUnlockController::kSubscriptions{
    Serve<UnitsStoreManager::e_OnUpdateCurrency, &MergeUnlockController::CheckPrice>{},
};

void MergeUnlockController::OnEnable() {
    kSubscriptions.Apply(this);
}

void MergeUnlockController::OnDisable() {
    kSubscriptions.Undo(this);
}

void MergeUnlockController::LoadMerge(BubbleType _bubbleType, UnitMergeSaveData _unitMergeSaveData) {
    price = _unitMergeSaveData.price;
    bubbleType = _bubbleType;
    const UnitSaveData* unit = SaveSystem::saveData.playerData.FindUnit(_bubbleType);
    // A kind with no saved entry counts as locked, the same as one not yet unlocked.
    kindLocked = !unit || !unit->isUnlocked;
    if (priceText) priceText->text = kindLocked ? std::string("Locked") : "Unlock " + std::to_string(price);
    // The button follows this kind's price at once, not the kind shown before, until the balance
    // next changes.
    CheckPrice(SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems);
    if (_unitMergeSaveData.canMerge) {
        // An already merged kind takes the same path as a purchase, so loading it also writes the
        // save again.
        Unlock();
    } else {
        SetPressable(true);
        FadeTo(1.0f);
    }
}

void MergeUnlockController::Buy() {
    if (kindLocked) return;
    if (UnitsStoreManager::e_GetCurrency.Invoke() < price) return;
    // Charged before Unlock, so the save that Unlock writes comes after the payment.
    UnitsStoreManager::e_UpdateCurrency.InvokeIfServed(-price);
    Unlock();
}

void MergeUnlockController::Unlock() {
    // Faded out, the overlay neither takes presses nor sells the unlock a second time.
    SetPressable(false);
    FadeTo(0.0f);
    // The entry is rebuilt with canMerge set and its other values carried over; without an entry
    // nothing is marked, though the save still runs.
    if (UnitSaveData* unit = SaveSystem::saveData.playerData.FindUnit(bubbleType)) {
        UnitMergeSaveData merge = unit->unitMergeData;
        merge.canMerge = true;
        *unit = UnitSaveData(unit->bubbleType, unit->isUnlocked, merge, unit->damageUpgrade, unit->healthUpgrade,
                             unit->attackRateUpgrade);
    }
    SaveSystem::Save();
}

void MergeUnlockController::CheckPrice(int money) {
    if (buyButton) buyButton->interactable = !kindLocked && money >= price;
}

void MergeUnlockController::SetPressable(bool pressable) {
    if (!canvasGroup) return;
    canvasGroup->interactable = pressable;
    canvasGroup->blocksRaycasts = pressable;
}

void MergeUnlockController::FadeTo(float alpha) {
    if (!canvasGroup) return;
    fade.Kill();  // switching kinds quickly: the newest fade decides
    // Starting from the current alpha avoids a jump: a fade cut off at 0.4 continues from 0.4,
    // again over the full duration.
    fade = engine::Tweens::Fade(canvasGroup->GetEntity(), canvasGroup->alpha, alpha, kFadeDuration);
}

ENGINE_REGISTER_COMPONENT(MergeUnlockController)

}  // namespace game
