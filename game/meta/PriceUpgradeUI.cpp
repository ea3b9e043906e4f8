/*
 * Sells one price upgrade and keeps its price and value in step with the save. Start loads the
 * saved pair over the configured defaults. Buy charges the current price and calls UpdateValues,
 * which computes the next pair, refreshes the texts and the button, and stores the result. Loading
 * and storing both find their record through SavedPair, so they cannot pick different ones.
 */
#include "game/meta/PriceUpgradeUI.h"

#include <algorithm>
#include <cstdlib>

#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "game/frame/SaveSystem.h"
#include "game/meta/UnitsStoreManager.h"

namespace game {

namespace {

// Callers compute in 64 bits first, so an out-of-range result stops at the limit instead of
// wrapping.
std::int32_t Clamp32(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX));
}

// The saved pair of this upgrade, or null for a type that has none.
PriceUpgradeData* SavedPair(PriceUpgradeType type) {
    PlayerSaveData& player = SaveSystem::saveData.playerData;
    switch (type) {
        case PriceUpgradeType::Inflation: return &player.priceInflationData;
        case PriceUpgradeType::Recovery: return &player.priceRecoveryData;
    }
    return nullptr;
}

}  // namespace

void PriceUpgradeUI::Describe(engine::TypeBuilder<PriceUpgradeUI>& t) {
    t.Field("priceUpgradeType", &PriceUpgradeUI::priceUpgradeType)
        .Field("buyButton", &PriceUpgradeUI::buyButton).Required()
        .Field("priceText", &PriceUpgradeUI::priceText).Required()
        .Field("upgradeText", &PriceUpgradeUI::upgradeText).Required()
        .Field("messageString", &PriceUpgradeUI::messageString)
        .Field("price", &PriceUpgradeUI::price)
        .Field("priceIncrease", &PriceUpgradeUI::priceIncrease)
        .Field("value", &PriceUpgradeUI::value)
        .Field("ValueIncrease", &PriceUpgradeUI::ValueIncrease)
        .Method("Buy", &PriceUpgradeUI::Buy);
}

constinit const Subscriptions<PriceUpgradeUI> PriceUpgradeUI::kSubscriptions{
    Serve<UnitsStoreManager::e_OnUpdateCurrency, &PriceUpgradeUI::CheckPrice>{},
};

void PriceUpgradeUI::OnEnable() { kSubscriptions.Apply(this); }

void PriceUpgradeUI::OnDisable() { kSubscriptions.Undo(this); }

std::int32_t PriceUpgradeUI::RaisedPrice(std::int32_t old, std::int32_t percent) {
    // A price of 50 at 15 percent rises by 750 / 100 = 7 to 57; a price so small that the division
    // gives 0 does not rise.
    return Clamp32(std::int64_t{old} + (std::int64_t{percent} * old) / 100);
}

std::string PriceUpgradeUI::EffectText(const std::string& message, std::int32_t v) {
    // Only the distance from 100 is shown, not its direction: 90 and 110 both read as 10%. The
    // subtraction is widened because a value near the lower 32-bit limit would overflow.
    return message + std::to_string(std::llabs(std::int64_t{v} - 100)) + "%";
}

void PriceUpgradeUI::Start() {
    // If the type has no saved pair, the configured price and value stay in use.
    if (const PriceUpgradeData* pair = SavedPair(priceUpgradeType)) {
        price = pair->price;
        value = pair->value;
    }
    ShowValues();
    // The store may have announced the balance before this panel was shown or had its saved price:
    // the button follows the balance from the start.
    CheckPrice(SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems);
}

void PriceUpgradeUI::Buy() {
    if (UnitsStoreManager::e_GetCurrency.Invoke() < price) return;
    // The charge has to precede UpdateValues, which overwrites price with the cost of the next
    // purchase.
    UnitsStoreManager::e_UpdateCurrency.InvokeIfServed(-price);
    UpdateValues();
}

void PriceUpgradeUI::UpdateValues() {
    price = RaisedPrice(price, priceIncrease);
    switch (priceUpgradeType) {
        // The two upgrades move in opposite directions because the battle slot multiplies by value
        // / 100: a higher recovery value speeds up its price steps, while an inflation value of 90
        // turns a 20 percent rise into 18.
        case PriceUpgradeType::Recovery: value = Clamp32(std::int64_t{value} + ValueIncrease); break;
        case PriceUpgradeType::Inflation: value = Clamp32(std::int64_t{value} - ValueIncrease); break;
    }
    ShowValues();
    // The store checked the button against the old price; the new one may be out of reach.
    CheckPrice(SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems);
    SavePrice();
}

void PriceUpgradeUI::SavePrice() {
    // Price and value are replaced together, so the record never pairs a new price with an old
    // value.
    if (PriceUpgradeData* pair = SavedPair(priceUpgradeType)) *pair = PriceUpgradeData(price, value);
    SaveSystem::Save();
}

void PriceUpgradeUI::CheckPrice(int amount) {
    if (buyButton) buyButton->interactable = amount >= price;
}

void PriceUpgradeUI::ShowValues() {
    if (priceText) priceText->text = std::to_string(price);
    if (upgradeText) upgradeText->text = EffectText(messageString, value);
}

ENGINE_REGISTER_COMPONENT(PriceUpgradeUI)

}  // namespace game
