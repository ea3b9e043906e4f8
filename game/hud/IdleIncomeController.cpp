/*
 * Pays small money rewards to a player who can do nothing but wait. Update asks Idle each frame
 * and adds up the idle time; once the waits have passed it sends a coin through UIManager's
 * e_SpawnCurrency, so the money changes by the HUD's own path. Purchases, shots and any frame that
 * is not idle set both timers back to zero. The end of the battle sets a flag that holds until the
 * component is enabled again.
 */
#include "game/hud/IdleIncomeController.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "game/frame/GameManager.h"
#include "game/grid/BubblesManager.h"
#include "game/hud/UIManager.h"
#include "game/hud/UnitUIGamePlaySlotController.h"
#include "game/shooting/ShooterController.h"
#include "game/units/BubbleController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(IdleIncomeController)

constinit const Subscriptions<IdleIncomeController> IdleIncomeController::kSubscriptions{
    Serve<UIManager::e_OnBuyUnit, &IdleIncomeController::OnBuy>{},
    Serve<BubblesManager::e_AddUnit, &IdleIncomeController::OnShot>{},
    Serve<GameManager::e_GameOver, &IdleIncomeController::OnGameOver>{},
};

void IdleIncomeController::OnEnable() {
    idleFor = paidAt = 0.0f;
    battleOver = false;
    lastShot = nullptr;
    ShowHint(false);
    kSubscriptions.Apply(this);
}

void IdleIncomeController::OnDisable() { kSubscriptions.Undo(this); }

void IdleIncomeController::OnBuy(BubbleType, engine::Node*) { idleFor = paidAt = 0.0f; }

void IdleIncomeController::OnShot(BubbleController* unit) {
    lastShot = unit;
    idleFor = paidAt = 0.0f;
}

void IdleIncomeController::OnGameOver(bool, BubbleController*) {
    battleOver = true;
    ShowHint(false);
}

// Zero stands for both "nothing found yet" and "nothing to buy"; Idle treats it as not idle, so no
// coins come without a fighting slot to save for.
std::int32_t IdleIncomeController::CheapestFighter() const {
    std::int32_t cheapest = 0;
    if (!hud) return 0;
    for (const UnitUIGamePlaySlotController* slot : hud->unitUISlots) {
        if (!slot || slot->bubbleType == BubbleType::Money || !slot->GetEntity().ActiveInHierarchy()) continue;
        if (cheapest == 0 || slot->price < cheapest) cheapest = slot->price;
    }
    return cheapest;
}

std::int32_t IdleIncomeController::Payment(std::int32_t cheapest, std::int32_t percent) {
    // The product is taken in 64 bits, then cut down: 25 percent of 50 pays 12. The clamp lifts 10
    // percent of 3 from 0 to 1, and keeps a percentage above 100 from paying more than the price.
    const auto share = static_cast<std::int64_t>(cheapest) * percent / 100;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(share, 1, cheapest > 0 ? cheapest : 1));
}

bool IdleIncomeController::Idle() const {
    if (battleOver || !hud) return false;
    if (ShooterController::e_GetUnit.InvokeIfServed()) return false;
    if (lastShot && lastShot->isShot && lastShot->GetEntity().ActiveInHierarchy()) return false;
    const std::int32_t cheapest = CheapestFighter();
    return cheapest > 0 && hud->money < cheapest;
}

void IdleIncomeController::Update() {
    if (percentOfCheapest <= 0) return;
    if (!Idle()) {
        if (idleFor > 0.0f) ShowHint(false);
        idleFor = paidAt = 0.0f;
        return;
    }
    idleFor += engine::Time::Delta();
    // With a delay of 3 and a period of 1, payments fall at about 3, 4 and 5 idle seconds. A
    // period longer than the delay puts off the first one too, since paidAt starts at 0.
    if (idleFor < delaySeconds || idleFor - paidAt < periodSeconds) return;
    paidAt = idleFor;
    ShowHint(true);
    engine::Node* launchPoint = ShooterController::e_ReturnLaunchPoint.InvokeIfServed();
    const glm::vec3 from = launchPoint ? launchPoint->Position() : GetNode().Position();
    UIManager::e_SpawnCurrency.InvokeIfServed(true, Payment(CheapestFighter(), percentOfCheapest), from);
}

void IdleIncomeController::ShowHint(bool show) {
    if (hint && hint->GetEntity().ActiveSelf() != show) hint->GetEntity().SetActive(show);
}

}  // namespace game
