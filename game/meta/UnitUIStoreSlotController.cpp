/*
 * Draws one store slot and sells its unit. LoadSlot sets the complete look from the unlocked
 * state, and CheckPrice then adjusts a locked slot to the balance on currency updates. Buy charges
 * the price, announces the purchase, reloads the slot as unlocked and selects the unit.
 */
#include "game/meta/UnitUIStoreSlotController.h"

#include "engine/core/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/meta/UnitUpgradeManager.h"
#include "game/meta/UnitsStoreManager.h"

namespace game {

void UnitUIStoreSlotController::Describe(engine::TypeBuilder<UnitUIStoreSlotController>& t) {
    t.Field("bubbleType", &UnitUIStoreSlotController::bubbleType)
        .Field("price", &UnitUIStoreSlotController::price)
        .Field("priceText", &UnitUIStoreSlotController::priceText).Required()
        .Field("buyButton", &UnitUIStoreSlotController::buyButton).Required()
        .Field("holderImage", &UnitUIStoreSlotController::holderImage)
        .Field("lockedSprite", &UnitUIStoreSlotController::lockedSprite)
        .Field("unlockedSprite", &UnitUIStoreSlotController::unlockedSprite)
        .Field("iconImage", &UnitUIStoreSlotController::iconImage).Required()
        .Field("enabledSprite", &UnitUIStoreSlotController::enabledSprite)
        .Field("disabledSprite", &UnitUIStoreSlotController::disabledSprite)
        .Method("SelectUnit", &UnitUIStoreSlotController::SelectUnit)
        .Method("Buy", &UnitUIStoreSlotController::Buy);
}

constinit const Subscriptions<UnitUIStoreSlotController> UnitUIStoreSlotController::kSubscriptions{
    Serve<UnitsStoreManager::e_OnUpdateCurrency, &UnitUIStoreSlotController::CheckPrice>{},
};

void UnitUIStoreSlotController::OnEnable() {
    kSubscriptions.Apply(this);
}

void UnitUIStoreSlotController::OnDisable() {
    kSubscriptions.Undo(this);
}

void UnitUIStoreSlotController::LoadSlot(bool unlocked) {
    isUnlocked = unlocked;
    if (holderImage) holderImage->sprite = unlocked ? unlockedSprite : lockedSprite;
    // A locked slot starts with the disabled icon, whatever the balance, until CheckPrice finds
    // enough money.
    if (iconImage) iconImage->sprite = unlocked ? enabledSprite : disabledSprite;
    // The button's whole entity is switched off, so an unlocked slot has nothing left to buy with.
    if (buyButton) buyButton->GetEntity().SetActive(!unlocked);
    if (priceText) priceText->text = std::to_string(price);
}

void UnitUIStoreSlotController::SelectUnit() { UnitUpgradeManager::e_OnUnitSelect.InvokeIfServed(bubbleType); }

void UnitUIStoreSlotController::Buy() {
    if (UnitsStoreManager::e_GetCurrency.Invoke() < price) return;
    // If the charge sends a currency update, CheckPrice still sees a locked slot: with 150 gems
    // and a price of 100, the remaining 50 would set the disabled icon. LoadSlot below restores
    // the unlocked look, so it has to come after the charge.
    UnitsStoreManager::e_UpdateCurrency.InvokeIfServed(-price);
    UnitsStoreManager::e_OnUnitPurchase.InvokeIfServed(bubbleType);
    LoadSlot(true);
    SelectUnit();
}

void UnitUIStoreSlotController::CheckPrice(int money) {
    // An unlocked slot keeps its enabled icon; without this return, a balance below the price
    // would gray out a unit already owned.
    if (isUnlocked) return;
    const bool affordable = money >= price;
    if (buyButton) buyButton->interactable = affordable;
    if (iconImage) iconImage->sprite = affordable ? enabledSprite : disabledSprite;
}

ENGINE_REGISTER_COMPONENT(UnitUIStoreSlotController)

}  // namespace game
