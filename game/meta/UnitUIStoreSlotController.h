#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Subscriptions.h"

namespace engine {
class Button;
class UIImage;
class UIText;
}  // namespace engine

namespace game {

// One slot of the unit store: a locked kind shows its gem price and a buy button, an unlocked kind
// its unlocked frame. Selecting the slot opens the kind on the upgrade page.
class UnitUIStoreSlotController : public engine::Component {
public:
    BubbleType bubbleType = BubbleType::Dagger;
    std::int32_t price = 0;
    engine::UIText* priceText = nullptr;
    engine::Button* buyButton = nullptr;
    engine::UIImage* holderImage = nullptr;
    std::string lockedSprite;
    std::string unlockedSprite;
    engine::UIImage* iconImage = nullptr;
    std::string enabledSprite;
    std::string disabledSprite;
    bool isUnlocked = false;

    static void Describe(engine::TypeBuilder<UnitUIStoreSlotController>& t);

    void OnEnable() override;
    void OnDisable() override;

    void LoadSlot(bool isUnlocked);
    void SelectUnit();
    void Buy();
    void CheckPrice(int money);

private:
    static const Subscriptions<UnitUIStoreSlotController> kSubscriptions;
};

}  // namespace game
