/*
 * Fills the upgrade page for one unit kind. Start and the e_OnUnitSelect hook both lead to
 * OnUnitSelect, which looks the kind up in the shared save data and hands its tracks to the row
 * controllers. The selected kind isn't kept here: each row receives it together with its data.
 */
#include "game/meta/UnitUpgradeManager.h"

#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/frame/SaveSystem.h"
#include "game/meta/MergeUnlockController.h"
#include "game/meta/UnitUpgradeController.h"

namespace game {

void UnitUpgradeManager::Describe(engine::TypeBuilder<UnitUpgradeManager>& t) {
    t.Field("titleText", &UnitUpgradeManager::titleText).Required()
        .Field("iconImage", &UnitUpgradeManager::iconImage).Required()
        .Field("unitsSprites", &UnitUpgradeManager::unitsSprites)
        .Field("damageUpgradeController", &UnitUpgradeManager::damageUpgradeController).Required()
        .Field("healthUpgradeController", &UnitUpgradeManager::healthUpgradeController).Required()
        .Field("attackRateUpgradeController", &UnitUpgradeManager::attackRateUpgradeController).Required()
        .Field("mergeUnlockController", &UnitUpgradeManager::mergeUnlockController).Required();
}

// constinit makes the table ready before any dynamic initialisation, so it doesn't depend on the
// order in which source files initialise.
constinit const Subscriptions<UnitUpgradeManager> UnitUpgradeManager::kSubscriptions{
    Serve<e_OnUnitSelect, &UnitUpgradeManager::OnUnitSelect>{},
};

void UnitUpgradeManager::OnEnable() { kSubscriptions.Apply(this); }

void UnitUpgradeManager::OnDisable() { kSubscriptions.Undo(this); }

// Calls the handler directly, so the first page doesn't depend on the hook being served.
void UnitUpgradeManager::Start() { OnUnitSelect(BubbleType::Sword); }

const char* UnitUpgradeManager::Title(BubbleType bubbleType) {
    switch (bubbleType) {
        case BubbleType::Money: return "Money";
        case BubbleType::Dagger: return "Dagger";
        case BubbleType::Spear: return "Spear";
        case BubbleType::Sword: return "Sword";
        case BubbleType::Ranger: return "Ranger";
        case BubbleType::Shield: return "Shield";
        case BubbleType::Ultra: return "Ultra";
    }
    return nullptr;
}

void UnitUpgradeManager::OnUnitSelect(BubbleType bubbleType) {
    const auto kind = static_cast<size_t>(bubbleType);
    // A negative kind would become a huge index through the unsigned cast, so this one comparison
    // covers both ends. A kind without a sprite keeps the previous icon.
    if (iconImage && kind < unitsSprites.size()) iconImage->sprite = unitsSprites[kind];

    // A kind without an entry leaves the rows on the kind they showed.
    if (const UnitSaveData* unit = SaveSystem::saveData.playerData.FindUnit(bubbleType)) {
        // Copies: loading a row can rewrite the entry (the merge unlock does).
        const UnitSaveData record = *unit;
        // The kind goes along with the track because a purchase writes the track back into that
        // kind's entry.
        if (damageUpgradeController) damageUpgradeController->LoadUpgrade(record.damageUpgrade, bubbleType);
        if (healthUpgradeController) healthUpgradeController->LoadUpgrade(record.healthUpgrade, bubbleType);
        if (attackRateUpgradeController) attackRateUpgradeController->LoadUpgrade(record.attackRateUpgrade, bubbleType);
        if (mergeUnlockController) mergeUnlockController->LoadMerge(bubbleType, record.unitMergeData);
    }

    // Title can return null, which must not reach the string assignment; the old title stays then.
    if (const char* title = Title(bubbleType); title && titleText) titleText->text = title;
}

ENGINE_REGISTER_COMPONENT(UnitUpgradeManager)

}  // namespace game
