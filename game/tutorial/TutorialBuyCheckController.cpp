/*
 * Once a purchase count is reached, searches each frame for the cheapest slot the player can pay
 * for and opens the finger with the same index. Start, OnBuy and ShowFinger raise canShowFinger,
 * and Update lowers it once a slot is found, so one raise opens one finger at most. OnBuy closes
 * the active fingers before it raises the flag again, and then opens the aim finger.
 */
#include "game/tutorial/TutorialBuyCheckController.h"

#include "engine/core/Entity.h"
#include "game/hud/UnitUIGamePlaySlotController.h"
#include "game/tutorial/TutorialAimFinger.h"
#include "game/tutorial/TutorialFingerController.h"

namespace game {

void TutorialBuyCheckController::Describe(engine::TypeBuilder<TutorialBuyCheckController>& t) {
    t.Field("unitUISlots", &TutorialBuyCheckController::unitUISlots)
        .Field("tutorialFingers", &TutorialBuyCheckController::tutorialFingers)
        .Field("tutorialAimFinger", &TutorialBuyCheckController::tutorialAimFinger)
        .Field("buyCountsStart", &TutorialBuyCheckController::buyCountsStart)
        .Method("OnBuy", &TutorialBuyCheckController::OnBuy)
        .Method("ShowFinger", &TutorialBuyCheckController::ShowFinger);
}

// With buyCountsStart at 0 the search begins in the first frame; with 2 it waits for the second
// OnBuy.
void TutorialBuyCheckController::Start() {
    if (buyCounts >= buyCountsStart) canShowFinger = true;
}

int TutorialBuyCheckController::CheapestAffordableSlot() const {
    int best = -1;
    for (size_t i = 0; i < unitUISlots.size(); ++i) {
        const UnitUIGamePlaySlotController* slot = unitUISlots[i];
        if (!slot || !slot->GetEntity().ActiveInHierarchy() || !slot->BuyCheck()) continue;
        // The strict comparison keeps the earlier slot on a tie: prices 50, 30, 30 give index 1.
        if (best < 0 || slot->price < unitUISlots[static_cast<size_t>(best)]->price) best = static_cast<int>(i);
    }
    return best;
}

void TutorialBuyCheckController::Update() {
    if (!canShowFinger) return;
    const int slot = CheapestAffordableSlot();
    if (slot < 0) return;  // nothing affordable yet: look again next frame
    // Lowered even when the slot has no finger, so the search does not repeat every frame.
    canShowFinger = false;
    if (static_cast<size_t>(slot) < tutorialFingers.size() && tutorialFingers[static_cast<size_t>(slot)])
        tutorialFingers[static_cast<size_t>(slot)]->StartTutorialObject();
}

void TutorialBuyCheckController::OnBuy() {
    for (TutorialFingerController* finger : tutorialFingers)
        if (finger && finger->GetEntity().ActiveInHierarchy()) finger->CloseTutorialObject();
    ++buyCounts;
    if (buyCounts >= buyCountsStart) canShowFinger = true;
    if (tutorialAimFinger) tutorialAimFinger->StartTutorialObject();
}

void TutorialBuyCheckController::ShowFinger() { canShowFinger = true; }

ENGINE_REGISTER_COMPONENT(TutorialBuyCheckController)

}  // namespace game
