#pragma once
#include <cstdint>
#include <string>

#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Subscriptions.h"

namespace game {

// One purchase slot of the battle HUD. Its price rises by a percentage with every purchase and
// falls back step by step to the base price; it is pressable only while the money covers it.
class UnitUIGamePlaySlotController : public engine::Component {
public:
    engine::UIImage* slotImage = nullptr;
    engine::UIImage* iconImage = nullptr;
    std::string enabledSprite;
    std::string disabledSprite;
    engine::UIText* nameText = nullptr;
    std::int32_t price = 0;
    engine::UIText* priceText = nullptr;
    engine::Button* button = nullptr;
    BubbleType bubbleType = BubbleType::Dagger;
    std::int32_t priceIncreasePercentage = 0;
    std::int32_t priceDecreaseValue = 0;
    float priceDecreaseRate = 0.0f;
    float nextPriceDecrease = 0.0f;
    std::int32_t originalPrice = 0;
    glm::vec4 priceColor{1.0f};
    glm::vec4 highPriceColor{1.0f, 0.3f, 0.3f, 1.0f};

    static void Describe(engine::TypeBuilder<UnitUIGamePlaySlotController>& t) {
        t.Field("slotImage", &UnitUIGamePlaySlotController::slotImage)
            .Field("iconImage", &UnitUIGamePlaySlotController::iconImage)
            .Field("enabledSprite", &UnitUIGamePlaySlotController::enabledSprite)
            .Field("disabledSprite", &UnitUIGamePlaySlotController::disabledSprite)
            .Field("nameText", &UnitUIGamePlaySlotController::nameText)
            .Field("price", &UnitUIGamePlaySlotController::price)
            .Field("priceText", &UnitUIGamePlaySlotController::priceText)
            .Field("button", &UnitUIGamePlaySlotController::button)
            .Field("bubbleType", &UnitUIGamePlaySlotController::bubbleType)
            .Field("priceIncreasePercentage", &UnitUIGamePlaySlotController::priceIncreasePercentage)
            .Field("priceDecreaseValue", &UnitUIGamePlaySlotController::priceDecreaseValue)
            .Field("priceDecreaseRate", &UnitUIGamePlaySlotController::priceDecreaseRate)
            .Field("priceColor", &UnitUIGamePlaySlotController::priceColor)
            .Field("highPriceColor", &UnitUIGamePlaySlotController::highPriceColor)
            .Method("Buy", &UnitUIGamePlaySlotController::Buy);
    }

    void OnEnable() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

    void Buy();
    // True while the last price check found the slot affordable.
    bool BuyCheck() const;
    void CheckPrice(int money);
    void IncreasePrice();
    void DecreasePrice();

    // The price arithmetic, kept apart from the look so it reads (and tests) on its own.
    // A percentage or rate scaled by a price upgrade value (100 = unchanged), rounded halves to even.
    static std::int32_t ScaledPercentage(std::int32_t upgradeValue, std::int32_t percentage);
    static float ScaledRate(std::int32_t upgradeValue, float rate);
    // Seconds between recovery steps; a rate of 0 or less never recovers.
    static float RecoveryPeriod(float rate);
    // price + percentage * price / 100, truncating; saturates instead of overflowing.
    static std::int32_t RaisedPrice(std::int32_t price, std::int32_t percentage);
    // One recovery step: down by `decrease`, never below `basePrice`.
    static std::int32_t LoweredPrice(std::int32_t price, std::int32_t decrease, std::int32_t basePrice);

private:
    static const Subscriptions<UnitUIGamePlaySlotController> kSubscriptions;
    void ShowPrice();
};

}  // namespace game
