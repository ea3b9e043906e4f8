#include "game/hud/UnitUIGamePlaySlotController.h"

#include <algorithm>
#include <limits>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/frame/SaveSystem.h"
#include "game/hud/UIManager.h"

namespace game {

ENGINE_REGISTER_COMPONENT(UnitUIGamePlaySlotController)

namespace {
std::int32_t Saturate(std::int64_t v) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(v, lo, hi));
}
}  // namespace

// An upgrade value of 50 turns 25 percent into 12.5, which rounds to the even 12, while 27 percent
// gives 13.5 and rounds to 14.
std::int32_t UnitUIGamePlaySlotController::ScaledPercentage(std::int32_t upgradeValue, std::int32_t percentage) {
    const float scaled = (static_cast<float>(upgradeValue) / 100.0f) * static_cast<float>(percentage);
    return game::RoundHalfEven(scaled);
}

// The result is a whole number held in a float, so fractions are lost: at upgrade value 100 a rate
// of 1.5 becomes 2, and 0.5 becomes 0, which RecoveryPeriod turns into no recovery.
float UnitUIGamePlaySlotController::ScaledRate(std::int32_t upgradeValue, float rate) {
    const float scaled = (static_cast<float>(upgradeValue) / 100.0f) * rate;
    return static_cast<float>(game::RoundHalfEven(scaled));
}

float UnitUIGamePlaySlotController::RecoveryPeriod(float rate) {
    // A rate that rounded to nothing (or a negative one from a broken save) must not turn into
    // a recovery step every frame: the price simply stays where purchases put it.
    return rate > 0.0f ? 1.0f / rate : std::numeric_limits<float>::infinity();
}

std::int32_t UnitUIGamePlaySlotController::RaisedPrice(std::int32_t price, std::int32_t percentage) {
    // The product is formed in 64 bits because two 32-bit factors can exceed 32 bits. A price of
    // 50 at 25 percent rises by 1250 / 100 = 12 to 62, but 9 at 10 percent stays at 9.
    const std::int64_t rise = (static_cast<std::int64_t>(percentage) * price) / 100;
    return Saturate(static_cast<std::int64_t>(price) + Saturate(rise));
}

std::int32_t UnitUIGamePlaySlotController::LoweredPrice(std::int32_t price, std::int32_t decrease,
                                                        std::int32_t basePrice) {
    // The last step may be shorter than the others: 105 lowered by 10 over a base of 100 gives
    // 100, not 95.
    return std::max(Saturate(static_cast<std::int64_t>(price) - decrease), basePrice);
}

constinit const Subscriptions<UnitUIGamePlaySlotController> UnitUIGamePlaySlotController::kSubscriptions{
    Serve<UIManager::e_OnUpdateMoney, &UnitUIGamePlaySlotController::CheckPrice>{},
};

void UnitUIGamePlaySlotController::OnEnable() {
    kSubscriptions.Apply(this);
}

void UnitUIGamePlaySlotController::OnDisable() {
    kSubscriptions.Undo(this);
}

void UnitUIGamePlaySlotController::Awake() {
    // Past the first round the slot's base price grows as the battle's coins do, and its fall back
    // after a purchase with it, so a raised price comes down as fast as in the first round.
    const SaveData& save = SaveSystem::saveData;
    price = game::RoundHalfEven(save.LaterRoundsCoins(static_cast<float>(price)));
    priceDecreaseValue = game::RoundHalfEven(save.LaterRoundsCoins(static_cast<float>(priceDecreaseValue)));
}

// Must run once only, since it overwrites the fields it scales and a second run would scale them
// again.
void UnitUIGamePlaySlotController::Start() {
    const auto& player = SaveSystem::saveData.playerData;
    priceIncreasePercentage = ScaledPercentage(player.priceInflationData.value, priceIncreasePercentage);
    priceDecreaseRate = ScaledRate(player.priceRecoveryData.value, priceDecreaseRate);
    // Needs the scaled rate from the line above: a rate of 4 gives a wait of 0.25 seconds.
    nextPriceDecrease = RecoveryPeriod(priceDecreaseRate);
    // Taken before a purchase can raise the price; DecreasePrice uses it as the floor.
    originalPrice = price;
    ShowPrice();
}

void UnitUIGamePlaySlotController::Update() { DecreasePrice(); }

void UnitUIGamePlaySlotController::Buy() {
    // The balance is asked for here as well, so the purchase does not depend on the state the
    // button was left in.
    if (UIManager::e_GetMoney.Invoke() < price) return;
    engine::Log::Info(std::string("Bought ") + engine::EnumNames<BubbleType>::names[static_cast<int>(bubbleType)] +
                      " for " + std::to_string(price));
    // The charge comes before IncreasePrice, which replaces the price being paid.
    UIManager::e_UpdateCurrency.InvokeIfServed(true, -price);
    UIManager::e_OnBuyUnit.InvokeIfServed(bubbleType, iconImage ? &iconImage->GetNode() : nullptr);
    IncreasePrice();
}

// Without a button the answer is false, even if the money would cover the price.
bool UnitUIGamePlaySlotController::BuyCheck() const { return button && button->interactable; }

void UnitUIGamePlaySlotController::CheckPrice(int money) {
    const bool affordable = money >= price;
    if (button) button->interactable = affordable;
    if (priceText) priceText->color = affordable ? priceColor : highPriceColor;
    if (iconImage) iconImage->sprite = affordable ? enabledSprite : disabledSprite;
}

void UnitUIGamePlaySlotController::IncreasePrice() {
    // The countdown in nextPriceDecrease is not reset, so a purchase during recovery does not
    // delay the next step.
    price = RaisedPrice(price, priceIncreasePercentage);
    ShowPrice();
    CheckPrice(UIManager::e_GetMoney.Invoke());
}

void UnitUIGamePlaySlotController::DecreasePrice() {
    // At the base price the countdown stands still and later resumes with whatever was left of it.
    if (price == originalPrice) return;
    if (price < originalPrice) {
        // A purchase under a negative rise lowered the price: back to the base, and the label and
        // the look follow, so the slot never shows or sells at a price it does not charge.
        price = originalPrice;
        ShowPrice();
        CheckPrice(UIManager::e_GetMoney.Invoke());
        return;
    }
    // The frame that takes the countdown to zero or below only returns; the price drops in the
    // next Update, and the overshoot is discarded when the period starts again.
    if (nextPriceDecrease > 0.0f) {
        nextPriceDecrease -= engine::Time::Delta();
        return;
    }
    nextPriceDecrease = RecoveryPeriod(priceDecreaseRate);
    price = LoweredPrice(price, priceDecreaseValue, originalPrice);
    ShowPrice();
    CheckPrice(UIManager::e_GetMoney.Invoke());
}

void UnitUIGamePlaySlotController::ShowPrice() {
    if (priceText) priceText->text = std::to_string(price);
}

}  // namespace game
