#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Hook.h"
#include "game/frame/Subscriptions.h"

namespace engine {
class UIText;
}

namespace game {

class UnitUIStoreSlotController;

// The main menu's unit store and gem balance. Every gem spender of the menu reads, spends and watches
// the balance through this store's hooks. On its first frame it loads the store slots, takes the saved
// balance, starts the menu tutorial while it is unfinished and offers the price upgrades from the shown
// level 5 on.
class UnitsStoreManager : public engine::Component {
public:
    static inline Hook<void(int amount)> e_UpdateCurrency{"UnitsStoreManager.e_UpdateCurrency"};
    static inline Hook<void(int gems)> e_OnUpdateCurrency{"UnitsStoreManager.e_OnUpdateCurrency"};
    static inline Hook<int()> e_GetCurrency{"UnitsStoreManager.e_GetCurrency"};
    static inline Hook<void(BubbleType bubbleType)> e_OnUnitPurchase{"UnitsStoreManager.e_OnUnitPurchase"};

    std::int32_t gems = 0;
    engine::UIText* gemsText = nullptr;
    std::vector<UnitUIStoreSlotController*> unitUIStoreSlots;
    engine::Entity* tutorialSystem = nullptr;
    engine::Entity* priceUpgradesMessage = nullptr;
    engine::Entity* priceUpgrades = nullptr;

    static void Describe(engine::TypeBuilder<UnitsStoreManager>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // Marks every entry of the kind unlocked and saves.
    void SavePurchase(BubbleType bubbleType);
    int GetMoney() const;
    // Changes the balance, shows and announces it, and saves it.
    void UpdateCurrency(int amount);

    // The shown level from which the price upgrades are offered.
    static constexpr int kPriceUpgradesLevel = 5;

private:
    static const Subscriptions<UnitsStoreManager> kSubscriptions;
};

}  // namespace game
