#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Subscriptions.h"

namespace engine {
class Button;
class UIText;
}  // namespace engine

namespace game {

// One economy upgrade of the main menu: Inflation makes battle prices rise more slowly, Recovery
// makes them fall back sooner. Its state is the saved (price, value) pair; each purchase raises the
// price by a percentage, moves the value by a fixed step and saves the pair.
class PriceUpgradeUI : public engine::Component {
public:
    PriceUpgradeType priceUpgradeType = PriceUpgradeType::Inflation;
    engine::Button* buyButton = nullptr;
    engine::UIText* priceText = nullptr;
    engine::UIText* upgradeText = nullptr;
    std::string messageString;
    std::int32_t price = 0;
    std::int32_t priceIncrease = 0;
    std::int32_t value = 100;
    std::int32_t ValueIncrease = 0;

    static void Describe(engine::TypeBuilder<PriceUpgradeUI>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void Buy();
    void UpdateValues();
    void SavePrice();
    void CheckPrice(int amount);

    // price + percent * price / 100, truncating; a result beyond 32 bits stops at the limit.
    static std::int32_t RaisedPrice(std::int32_t price, std::int32_t percent);
    // The effect text: the message, then how far the value is from 100, then "%".
    static std::string EffectText(const std::string& message, std::int32_t value);

private:
    static const Subscriptions<PriceUpgradeUI> kSubscriptions;
    void ShowValues();
};

}  // namespace game
