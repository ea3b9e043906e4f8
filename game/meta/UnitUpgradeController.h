#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Subscriptions.h"
#include "game/frame/UnitUpgradeSaveData.h"

namespace engine {
class Button;
class Entity;
class UIText;
}  // namespace engine

namespace game {

// One upgrade row of the upgrade page (damage, health or attack speed): the track's value at its
// level, what the next level adds and its gem price. Buying raises the level by one and writes the
// track back into the kind's save entry.
class UnitUpgradeController : public engine::Component {
public:
    engine::UIText* upgradeNameText = nullptr;
    UpgradeType upgradeType = UpgradeType::DamageUpgrade;
    BubbleType bubbleType = BubbleType::Dagger;
    UnitUpgradeSaveData unitUpgradeSaveData;
    engine::UIText* valueText = nullptr;
    engine::UIText* addValueText = nullptr;
    std::int32_t price = 0;
    engine::UIText* priceText = nullptr;
    // A kind not yet bought in the store: the row shows "Locked" and sells nothing.
    bool kindLocked = false;
    engine::Button* buyButton = nullptr;
    // The gem beside the price; hidden while the row reads "Locked", which takes its place.
    engine::Entity* priceIcon = nullptr;

    static void Describe(engine::TypeBuilder<UnitUpgradeController>& t);

    void OnEnable() override;
    void OnDisable() override;

    void LoadUpgrade(UnitUpgradeSaveData _unitUpgradeSaveData, BubbleType _bubbleType);
    void UpdateValue(int level);
    void Buy();
    void SaveUpgradeData();
    void CheckPrice(int money);

    // The row label of a track; null for a value that is no track.
    static const char* Label(UpgradeType type);
    // A number with exactly two decimals ("12.10"): the float to 7 significant digits, then those
    // rounded to hundredths with a 5 going away from zero.
    static std::string FormatTwoDecimals(float value);

private:
    static const Subscriptions<UnitUpgradeController> kSubscriptions;
};

}  // namespace game
