#pragma once
#include <array>
#include <string>
#include <vector>

#include "game/frame/GameTypes.h"

namespace engine {
class Button;
class Scene;
}  // namespace engine

namespace game {

class MergeUnlockController;
class PriceUpgradeUI;
class UnitRewardController;
class UnitUIStoreSlotController;
class UnitUpgradeController;
class UnitUpgradeManager;

// How the built-in player spends gems in the main menu, as a thoughtful player would: of everything
// on offer (the store's kinds, the merge unlocks and upgrades of the kinds it fields, the two price
// upgrades) it takes what brings most for its price, keeping a small reserve. It only decides; the
// player taps.
class MenuShopper {
public:
    static constexpr int kKinds = 7;
    // Units bought in battles, per kind: what the player fields.
    using Fielded = std::array<int, kKinds>;
    // What the player has seen of a kind's units in battle: whether they carry a weapon (so damage
    // and attack speed upgrades count) and whether they fly through and pop (the ultra unit: it never
    // rests in a cell, so neither merging nor hit points help it).
    struct Nature {
        bool weapon = true;
        bool passesThrough = false;
    };
    using Natures = std::array<Nature, kKinds>;

    struct Offer {
        enum class Kind { Unlock, Merge, Upgrade, Price };
        Kind kind = Kind::Unlock;
        BubbleType unit = BubbleType::Dagger;
        int track = 0;  // an UpgradeType, or a PriceUpgradeType
        int price = 0;
        float value = 0.0f;
        std::string name;  // "Spear", "Dagger merge", "Sword DMG 2", "Inflation 1"
    };
    // The next step: tap `button`. `buys` tells whether the tap spends (`offer`) or only opens the
    // kind's upgrade page.
    struct Step {
        engine::Button* button = nullptr;
        bool buys = false;
        Offer offer;
    };

    // Gems always kept back.
    static constexpr int kReserve = 50;

    void Attach(engine::Scene& scene);
    bool IsMenu() const { return !storeSlots.empty(); }

    // Everything on offer now, with its price and what it is worth to a player fielding `fielded`.
    // `forbidden` (a BubbleType value, or -1) is a kind the player may not buy.
    std::vector<Offer> Offers(const Fielded& fielded, const Natures& natures, int forbidden) const;
    // The best offer that the gems cover with the reserve left over, if any.
    static const Offer* Best(const std::vector<Offer>& offers, int gems);
    // The tap that goes towards the offer (opening its kind's page first); no button when none can
    // be pressed now.
    Step StepTowards(const Offer& offer) const;
    // The reward panel's close button when it is on show, or whether the panel still covers the menu.
    engine::Button* RewardClose() const;
    bool RewardCovers() const;

private:
    std::vector<UnitUIStoreSlotController*> storeSlots;
    UnitUpgradeManager* page = nullptr;
    std::vector<PriceUpgradeUI*> priceUpgrades;
    UnitRewardController* reward = nullptr;
    engine::Button* rewardClose = nullptr;
};

}  // namespace game
