#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Hook.h"
#include "game/frame/Subscriptions.h"

namespace engine {
class UIImage;
class UIText;
}  // namespace engine

namespace game {

class MergeUnlockController;
class UnitUpgradeController;

// The upgrade page of the selected unit kind: its name, icon, three upgrade rows and the merge unlock.
// It opens on the sword kind and changes kind when a store slot is selected.
class UnitUpgradeManager : public engine::Component {
public:
    static inline Hook<void(BubbleType bubbleType)> e_OnUnitSelect{"UnitUpgradeManager.e_OnUnitSelect"};

    engine::UIText* titleText = nullptr;
    engine::UIImage* iconImage = nullptr;
    std::vector<std::string> unitsSprites;  // per kind, by the BubbleType value
    UnitUpgradeController* damageUpgradeController = nullptr;
    UnitUpgradeController* healthUpgradeController = nullptr;
    UnitUpgradeController* attackRateUpgradeController = nullptr;
    MergeUnlockController* mergeUnlockController = nullptr;

    static void Describe(engine::TypeBuilder<UnitUpgradeManager>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    void OnUnitSelect(BubbleType bubbleType);

    // The page title of a kind; null for a value that is no kind.
    static const char* Title(BubbleType bubbleType);

private:
    static const Subscriptions<UnitUpgradeManager> kSubscriptions;
};

}  // namespace game
