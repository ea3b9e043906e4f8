#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

class TutorialAimFinger;
class TutorialFingerController;
class UnitUIGamePlaySlotController;

// Watches the battle's purchase slots in the tutorial: points a finger at the cheapest slot the
// player can afford, closes the fingers when a purchase is made, then shows the aim finger.
class TutorialBuyCheckController : public engine::Component {
public:
    std::vector<UnitUIGamePlaySlotController*> unitUISlots;
    std::vector<TutorialFingerController*> tutorialFingers;  // one per slot, same index
    TutorialAimFinger* tutorialAimFinger = nullptr;
    int buyCounts = 0;
    int buyCountsStart = 0;
    bool canShowFinger = false;

    static void Describe(engine::TypeBuilder<TutorialBuyCheckController>& t);

    void Start() override;
    void Update() override;

    // For the purchase slots' buy buttons, alongside their own purchase.
    void OnBuy();
    void ShowFinger();

    // The index of the cheapest active, affordable slot (the earliest among equal prices), or -1.
    int CheapestAffordableSlot() const;
};

}  // namespace game
