/*
 * Shows or hides a slot's mark from two facts: a flag for a loaded launcher, kept up to date by a
 * hook, and the slot's BuyCheck, polled every frame.
 */
#include "game/hud/SwapMarkController.h"

#include "engine/core/Entity.h"
#include "game/hud/UnitUIGamePlaySlotController.h"
#include "game/shooting/ShooterController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(SwapMarkController)

void SwapMarkController::Describe(engine::TypeBuilder<SwapMarkController>& t) {
    t.Field("slot", &SwapMarkController::slot).Required().Field("mark", &SwapMarkController::mark).Required();
}

constinit const Subscriptions<SwapMarkController> SwapMarkController::kSubscriptions{
    Serve<ShooterController::e_OnChangeShooter, &SwapMarkController::OnChangeShooter>{},
};

void SwapMarkController::OnEnable() {
    kSubscriptions.Apply(this);
    // The hook reports only changes, so the present state is asked for once here; a unit loaded
    // while this component was disabled would otherwise go unnoticed.
    loaded = ShooterController::e_GetUnit.InvokeIfServed() != nullptr;
}

void SwapMarkController::OnDisable() { kSubscriptions.Undo(this); }

// A unit in the launcher has landed; none means the loaded unit has just been shot.
void SwapMarkController::OnChangeShooter(BubbleController* bubble) { loaded = bubble != nullptr; }

void SwapMarkController::Update() {
    if (!mark || !slot) return;
    const bool show = loaded && slot->BuyCheck();
    // SetActive is called only when the state differs, not on every frame.
    if (mark->ActiveSelf() != show) mark->SetActive(show);
}

}  // namespace game
