/*
 * Runs one upgrade row: it shows a track's value, gain and price, and sells its next level.
 * LoadUpgrade takes a copy of the track and comes first, since the other methods work on that copy
 * and on the kind it records. UpdateValue derives price and texts from a level, and CheckPrice
 * sets the button, both there and on each currency signal. Buy pays, raises the level in the copy,
 * refreshes the row and has SaveUpgradeData write the copy back.
 */
#include "game/meta/UnitUpgradeController.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/Entity.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "game/frame/SaveSystem.h"
#include "game/meta/UnitsStoreManager.h"

namespace game {

void UnitUpgradeController::Describe(engine::TypeBuilder<UnitUpgradeController>& t) {
    t.Field("upgradeNameText", &UnitUpgradeController::upgradeNameText)
        .Field("valueText", &UnitUpgradeController::valueText).Required()
        .Field("addValueText", &UnitUpgradeController::addValueText)
        .Field("priceText", &UnitUpgradeController::priceText).Required()
        .Field("buyButton", &UnitUpgradeController::buyButton).Required()
        .Field("priceIcon", &UnitUpgradeController::priceIcon)
        .Method("Buy", &UnitUpgradeController::Buy);
}

constinit const Subscriptions<UnitUpgradeController> UnitUpgradeController::kSubscriptions{
    Serve<UnitsStoreManager::e_OnUpdateCurrency, &UnitUpgradeController::CheckPrice>{},
};

void UnitUpgradeController::OnEnable() {
    kSubscriptions.Apply(this);
}

void UnitUpgradeController::OnDisable() {
    kSubscriptions.Undo(this);
}

const char* UnitUpgradeController::Label(UpgradeType type) {
    switch (type) {
        case UpgradeType::DamageUpgrade: return "DMG";
        case UpgradeType::HealthUpgrade: return "HP";
        case UpgradeType::AttackRateUpgrade: return "ATK SPD";
    }
    // Reached by a number outside the enum; LoadUpgrade then keeps the label already shown.
    return nullptr;
}

std::string UnitUpgradeController::FormatTwoDecimals(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Like the menu's number format of a float: first the value to 7 significant digits, then those
    // digits to two decimals, a 5 rounding away from zero (so 1.005 shows as 1.01).
    char sci[32];
    // Gives one digit, the point and six more, so exactly seven digits are collected below: 12.1
    // becomes 1.210000e+01, then 1210000 with exponent 1.
    std::snprintf(sci, sizeof sci, "%.6e", static_cast<double>(std::fabs(value)));  // d.dddddde+x
    std::string digits;
    for (const char* c = sci; *c && *c != 'e'; ++c)
        if (*c != '.') digits += *c;
    const int exponent = std::atoi(std::strchr(sci, 'e') + 1);
    // value = digits x 10^(exponent - 6); we want it in hundredths: digits x 10^(exponent - 4).
    const int shift = exponent - 4;
    std::string hundredths;
    if (shift >= 0) {
        // From 10000 up no digit lies beyond the hundredths: 123456.7 has exponent 5, so one zero
        // is added and 12345670 reads as 123456.70.
        hundredths = digits + std::string(static_cast<size_t>(shift), '0');
    } else if (-shift <= 7) {
        // The digits kept are the whole hundredths, and the first one dropped decides the
        // rounding. 1.005 gives 1005000 with shift -4: 100 is kept, the next digit is 5, so it
        // becomes 101. With shift -7 nothing is kept, yet 0.005 still rounds up to 0.01.
        const size_t keep = digits.size() - static_cast<size_t>(-shift);
        long long whole = keep ? std::stoll(digits.substr(0, keep)) : 0;
        if (digits[keep] >= '5') ++whole;
        hundredths = std::to_string(whole);
    } else {
        // Below 0.001 the value cannot reach half a hundredth.
        hundredths = "0";
    }
    // Padding to three digits guarantees one before the point: 1 becomes 001 and reads 0.01.
    if (hundredths.size() < 3) hundredths.insert(0, 3 - hundredths.size(), '0');
    std::string text = hundredths.substr(0, hundredths.size() - 2) + "." + hundredths.substr(hundredths.size() - 2);
    // The sign was dropped by fabs and returns only if a nonzero digit is left, so -0.001 shows as
    // 0.00.
    if (value < 0 && hundredths.find_first_not_of('0') != std::string::npos) text.insert(0, "-");
    return text;
}

void UnitUpgradeController::LoadUpgrade(UnitUpgradeSaveData _unitUpgradeSaveData, BubbleType _bubbleType) {
    unitUpgradeSaveData = _unitUpgradeSaveData;
    upgradeType = _unitUpgradeSaveData.upgradeType;
    bubbleType = _bubbleType;
    const UnitSaveData* unit = SaveSystem::saveData.playerData.FindUnit(_bubbleType);
    // Must be set before UpdateValue, which reads it for the price text, the icon and the button.
    // A kind without a save entry counts as locked.
    kindLocked = !unit || !unit->isUnlocked;
    if (const char* label = Label(upgradeType); label && upgradeNameText) upgradeNameText->text = label;
    UpdateValue(unitUpgradeSaveData.level);
}

void UnitUpgradeController::UpdateValue(int level) {
    // The battle takes the same values from the same track, so the page shows what the battle uses.
    const float value = unitUpgradeSaveData.ValueAtLevel(level);
    price = unitUpgradeSaveData.PriceAtLevel(level);
    if (valueText) valueText->text = FormatTwoDecimals(value);
    // The gain is a percentage of the current value: 12 with addPercentage 10 shows 1.20.
    if (addValueText) addValueText->text = FormatTwoDecimals(value * unitUpgradeSaveData.addPercentage / 100.0f);
    if (priceText) priceText->text = kindLocked ? std::string("Locked") : std::to_string(price);
    // Equality means the icon is in the wrong state, so SetActive is called only for a real
    // change.
    if (priceIcon && priceIcon->ActiveSelf() == kindLocked) priceIcon->SetActive(!kindLocked);
    // The price has just changed, so the button is set from the saved gems without waiting for a
    // currency signal.
    CheckPrice(SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems);
}

void UnitUpgradeController::Buy() {
    if (kindLocked) return;
    if (UnitsStoreManager::e_GetCurrency.Invoke() < price) return;
    // Payment comes before UpdateValue, which overwrites price with that of the next level.
    UnitsStoreManager::e_UpdateCurrency.InvokeIfServed(-price);
    unitUpgradeSaveData.level += 1;
    UpdateValue(unitUpgradeSaveData.level);
    SaveUpgradeData();
}

void UnitUpgradeController::SaveUpgradeData() {
    PlayerSaveData& player = SaveSystem::saveData.playerData;
    if (UnitSaveData* unit = player.FindUnit(bubbleType)) {
        // The entry is rebuilt from its own tracks with just this row's one replaced, so what the
        // other rows saved is kept.
        UnitUpgradeSaveData damage = unit->damageUpgrade;
        UnitUpgradeSaveData health = unit->healthUpgrade;
        UnitUpgradeSaveData attackRate = unit->attackRateUpgrade;
        bool known = true;
        switch (upgradeType) {
            case UpgradeType::DamageUpgrade: damage = unitUpgradeSaveData; break;
            case UpgradeType::HealthUpgrade: health = unitUpgradeSaveData; break;
            case UpgradeType::AttackRateUpgrade: attackRate = unitUpgradeSaveData; break;
            // An unknown type leaves the entry untouched, though the save below still runs.
            default: known = false; break;
        }
        if (known)
            *unit = UnitSaveData(unit->bubbleType, unit->isUnlocked, unit->unitMergeData, damage, health, attackRate);
    }
    SaveSystem::Save();
}

void UnitUpgradeController::CheckPrice(int money) {
    // Having exactly the price is enough, in line with the test in Buy.
    if (buyButton) buyButton->interactable = !kindLocked && money >= price;
}

ENGINE_REGISTER_COMPONENT(UnitUpgradeController)

}  // namespace game
