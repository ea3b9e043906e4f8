/*
 * Keeps the battle's money, gem and kill totals, serves the hooks that read or change them, and
 * flies icons over the HUD canvas. A reward comes in by e_SpawnCurrency, which starts a routine
 * that launches an icon; the balance moves when e_UpdateCurrency is invoked. Money changes go out
 * again by e_OnUpdateMoney, which the purchase slots use to compare their prices. Landed icons
 * return through ReturnIcon and are handed out again by TakeIcon before a template is copied. A
 * purchase arrives by e_OnBuyUnit and sends a clone of the unit icon towards the launcher.
 */
#include "game/hud/UIManager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UIText.h"
#include "game/frame/SaveSystem.h"
#include "game/hud/CoinUIController.h"
#include "game/hud/UnitUIGamePlaySlotController.h"
#include "game/hud/UnitUIMovingClone.h"
#include "game/shooting/ShooterController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(UIManager)

namespace {
// Balances saturate rather than wrap: a huge saved balance must not turn negative.
std::int32_t SaturatingAdd(std::int32_t a, std::int32_t b) {
    // The sum is made in 64 bits, where two 32-bit values cannot overflow, and only then clamped:
    // 2147483647 plus 1 stays 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(sum, lo, hi));
}

void Show(engine::UIText* label, std::int32_t value) {
    if (label) label->text = std::to_string(value);
}
}  // namespace

// e_UpdateCurrency has two handlers here: one changes the balance, the other counts the gems
// gained in this battle. Calling UpdateCurrency directly skips the second.
constinit const Subscriptions<UIManager> UIManager::kSubscriptions{
    Serve<e_UpdateCurrency, &UIManager::UpdateCurrency>{},
    Serve<e_UpdateCurrency, &UIManager::UpdateCollectedGems>{},
    Serve<e_GetMoney, &UIManager::GetMoney>{},
    Serve<e_SpawnCurrency, &UIManager::SpawnCurrency>{},
    Serve<e_UpdateKills, &UIManager::UpdateKills>{},
    Serve<e_GetTotalKills, &UIManager::GetTotalKills>{},
    Serve<e_GetCollectedGems, &UIManager::GetCollectedGems>{},
    Serve<e_OnBuyUnit, &UIManager::SendUnitUI>{},
};

void UIManager::OnEnable() {
    kSubscriptions.Apply(this);
}

void UIManager::OnDisable() {
    kSubscriptions.Undo(this);
}

void UIManager::Awake() {
    // Past the first round the battle's coins grow with its wall, which pays for the damage done to it.
    money = game::RoundHalfEven(SaveSystem::saveData.LaterRoundsCoins(static_cast<float>(money)));
}

void UIManager::Start() {
    // Slots are shown or hidden before the zero change below, which sends e_OnUpdateMoney so that
    // the enabled ones can set their affordable look.
    LoadUnits();
    // Direct calls, not the hook: the saved balance is not a gain of this battle.
    UpdateCurrency(true, 0);
    // UpdateCurrency adds to the balance, so with gems at 0 this makes it equal to the saved
    // amount.
    UpdateCurrency(false, SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems);
    if (levelText) levelText->text = "Battle " + std::to_string(SaveSystem::saveData.playerData.levelSaveData.fakeLevel);
}

void UIManager::LoadUnits() {
    const auto& units = SaveSystem::saveData.playerData.unitsList;
    for (UnitUIGamePlaySlotController* slot : unitUISlots) {
        if (!slot) continue;
        // Hidden first, then shown on a match, so a kind that is locked or absent from the saved
        // list stays hidden.
        slot->GetEntity().SetActive(false);
        for (const auto& unit : units)
            if (unit.bubbleType == slot->bubbleType && unit.isUnlocked) slot->GetEntity().SetActive(true);
    }
}

// Purchases come in as negative amounts. The new balance is stored before e_OnUpdateMoney goes
// out, so a listener that calls GetMoney reads the same figure it was sent. Gems are written to
// the save on every change, while money lasts only for the battle.
void UIManager::UpdateCurrency(bool isMoney, int amount) {
    if (isMoney) {
        money = SaturatingAdd(money, amount);
        Show(moneyText, money);
        e_OnUpdateMoney.InvokeIfServed(money);
    } else {
        gems = SaturatingAdd(gems, amount);
        Show(gemsText, gems);
        SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems = gems;
        SaveSystem::Save();
    }
    ShakeCurrency(isMoney);
}

void UIManager::UpdateCollectedGems(bool isMoney, int amount) {
    if (!isMoney) collectedGems = SaturatingAdd(collectedGems, amount);
}

int UIManager::GetMoney() const { return money; }

void UIManager::UpdateKills(int amount) { totalKills = SaturatingAdd(totalKills, amount); }

int UIManager::GetTotalKills() const { return totalKills; }

int UIManager::GetCollectedGems() const { return collectedGems; }

void UIManager::SpawnCurrency(bool isMoney, int value, glm::vec3 pos) { StartRoutine(SendToUI(isMoney, 1, value, pos)); }

// The value is not split between the icons: an amount of 3 with a value of 5 credits 15 in the
// end, the icons leaving 0.1 seconds apart. SpawnCurrency passes an amount of 1, so its value is
// credited once.
engine::Routine UIManager::SendToUI(bool isMoney, int amount, int value, glm::vec3 pos) {
    CoinUIController* prefab = isMoney ? coinTemplate : gemTemplate;
    engine::Node* target = isMoney ? coinUITarget : gemUITarget;
    if (amount <= 0) co_return;
    if (!prefab) {
        // Without an icon the reward would be lost; credit it at once instead.
        engine::Log::Error(std::string("UIManager: no ") + (isMoney ? "coinTemplate" : "gemTemplate") +
                           " set; the reward is credited without a flight");
        // Going through the hook rather than calling UpdateCurrency keeps the count of collected
        // gems right as well.
        for (int i = 0; i < amount; ++i) e_UpdateCurrency.InvokeIfServed(isMoney, value);
        co_return;
    }
    for (int i = 0; i < amount; ++i) {
        // The first icon starts exactly at the reward's position; later ones are scattered up to
        // one world unit around it so that they do not overlap.
        const glm::vec3 from = i == 0 ? pos : pos + engine::Random::InsideUnitSphere();
        glm::vec3 spawn = ReturnWorldToCanvasPosition(from);
        if (CoinUIController* coin = TakeIcon(*prefab, isMoney)) {
            engine::Node& node = coin->GetNode();
            node.SetPosition(spawn);
            node.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            coin->MoveToUITarget(value, target);
        }
        co_await engine::WaitSeconds(0.1f);
    }
}

// Takes the icon that landed last, if there is one, and switches it back on. A reused icon still
// has its sender and currency from when it was first made, so only a new copy needs them set.
CoinUIController* UIManager::TakeIcon(CoinUIController& prefab, bool isMoney) {
    std::vector<CoinUIController*>& idle = isMoney ? idleCoins : idleGems;
    if (!idle.empty()) {
        CoinUIController* coin = idle.back();
        idle.pop_back();
        coin->GetEntity().SetActive(true);
        return coin;
    }
    engine::Entity& copy = GetScene().Instantiate(prefab.GetEntity(), canvasSpace);
    copy.SetActive(true);
    CoinUIController* coin = copy.GetComponent<CoinUIController>();
    if (!coin) {
        GetScene().Destroy(copy);  // an icon without its controller would never land
        return nullptr;
    }
    coin->sender = this;
    coin->sentAsMoney = isMoney;
    // The count covers icons in flight as well as idle ones. When the third coin is made the list
    // gets room for 3, so ReturnIcon's push_back need not allocate even if all of them are idle at
    // once.
    size_t& copies = isMoney ? coinCopies : gemCopies;
    idle.reserve(++copies);  // room for its return, made now rather than when it lands
    return coin;
}

// The list is chosen by the currency noted on the icon when it was made, so a coin cannot be
// handed out later as a gem. An icon must be returned once per flight: listed twice, it would be
// given to two rewards.
void UIManager::ReturnIcon(CoinUIController& icon) {
    icon.GetEntity().SetActive(false);
    (icon.sentAsMoney ? idleCoins : idleGems).push_back(&icon);
}

void UIManager::ShakeCurrency(bool isMoney) {
    engine::Node* counter = isMoney ? coinUITarget : gemUITarget;
    if (!counter) return;
    // Width shrinks to 0.7 while height grows to 1.2 over 0.1 seconds, then both go back to 1 in
    // another 0.1. The end scale is fixed at 1, whatever scale the counter had before.
    engine::Tweens::ScaleX(*counter, 0.7f, 0.1f).OnComplete([counter] { engine::Tweens::ScaleX(*counter, 1.0f, 0.1f); });
    engine::Tweens::ScaleY(*counter, 1.2f, 0.1f).OnComplete([counter] { engine::Tweens::ScaleY(*counter, 1.0f, 0.1f); });
}

glm::vec3 UIManager::ReturnWorldToCanvasPosition(glm::vec3 pos) {
    const engine::Camera* camera = engine::Camera::Main();
    // Without a main camera a fixed projection centred on the world origin is used, so icons still
    // get a position.
    glm::vec3 screen = camera ? camera->WorldToScreenPoint(pos) : engine::Camera::WorldToScreen(pos, glm::vec3(0.0f), 9.6f);
    screen.z = 0.0f;
    return screen;
}

// The target node is moved onto the launch point's canvas position at each purchase, before the
// clone is sent to it, so the flight ends where the launcher is now.
void UIManager::SendUnitUI(BubbleType bubbleType, engine::Node* startPos) {
    engine::Node* launchPoint = ShooterController::e_ReturnLaunchPoint.Invoke();
    if (launchPoint && unitTargetTransfrom)
        unitTargetTransfrom->SetPosition(ReturnWorldToCanvasPosition(launchPoint->Position()));
    if (!unitUIMovingClone) {
        // Money has been paid: without the icon template load the unit straight away.
        engine::Log::Error("UIManager: no unitUIMovingClone set; the bought unit is loaded without a flight");
        ShooterController::e_OnBuyUnit.Invoke(bubbleType);
        return;
    }
    engine::Node* start = startPos ? startPos : canvasSpace;
    engine::Entity& copy = GetScene().Instantiate(unitUIMovingClone->GetEntity(), start);
    copy.GetNode().SetPosition(start ? start->Position() : glm::vec3(0.0f));
    copy.GetNode().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    // The clone starts out as a child of the slot's icon and is then moved under the canvas, so it
    // no longer depends on the slot while it flies.
    copy.GetNode().SetParent(canvasSpace, true);
    if (auto* clone = copy.GetComponent<UnitUIMovingClone>()) clone->MoveToUITarget(unitTargetTransfrom, bubbleType);
}

}  // namespace game
