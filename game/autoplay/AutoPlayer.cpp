#include "game/autoplay/AutoPlayer.h"

#include <cmath>
#include <limits>
#include <optional>

#include <glm/geometric.hpp>

#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/UI.h"
#include "game/frame/GameManager.h"
#include "game/frame/SaveSystem.h"
#include "game/hud/UIManager.h"
#include "game/hud/UnitUIGamePlaySlotController.h"
#include "game/hud/UnitUIMovingClone.h"
#include "game/pools/UnitsPooler.h"
#include "game/shooting/ShooterController.h"
#include "game/units/BubbleController.h"
#include "game/units/UltraBubble.h"

namespace game {

namespace {

// A person's finger stays a little inside the canvas.
bool OnCanvas(glm::vec2 screen) {
    constexpr float margin = 4.0f;
    return screen.x >= margin && screen.y >= margin && screen.x <= engine::Input::kScreenWidth - margin &&
           screen.y <= engine::Input::kScreenHeight - margin;
}

}  // namespace

AutoPlayer::AutoPlayer(Pace pace, unsigned seed) : pace(pace), aimNoise(seed) {}

void AutoPlayer::BeginFrame() {
    const float now = engine::Time::UnscaledElapsed();
    if (gesture.kind != Gesture::Kind::None) {
        Advance(now);
        return;
    }
    if (now < resumeAt || now < nextLook) return;
    nextLook = now + pace.look;
    Look(now);
}

void AutoPlayer::Look(float now) {
    engine::Scene* scene = engine::SceneManager::ActiveScene();
    if (!scene || engine::SceneManager::HasPendingLoad()) return;
    if (engine::SceneManager::LoadCount() != seenLoads || scene != seenScene) {
        reader.Attach(*scene);
        shopper.Attach(*scene);
        doneShopping = false;
        shopStalls = 0;
        menuGems = -1;
        if (reader.IsBattle()) LearnNatures();
        seenLoads = engine::SceneManager::LoadCount();
        seenScene = scene;
        unitSeenAt = -1.0f;
        waitForUnitUntil = -1.0f;
        // A new screen: look at it for a moment before touching anything.
        nextLook = now + pace.think;
        return;
    }
    if (TapButtonOf(BattleReader::Role::Tutorial)) return;
    if (reader.IsBattle()) {
        PlayBattle(now);
        return;
    }
    if (Shop()) return;
    if (playOn) TapButtonOf(BattleReader::Role::Play);
}

std::vector<std::string> AutoPlayer::TakePurchases() {
    std::vector<std::string> out;
    out.swap(purchases);
    return out;
}

bool AutoPlayer::Shop() {
    if (!shopper.IsMenu()) return false;
    const int gems = SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems;
    if (menuGems >= 0 && gems < menuGems) stats.gemsSpent += menuGems - gems;
    menuGems = gems;
    if (engine::Button* close = shopper.RewardClose()) {
        StartTap(BattleReader::ScreenCentre(*close));
        ++stats.taps;
        return true;
    }
    if (shopper.RewardCovers()) return true;
    // The menu tutorial holds the menu until it is finished.
    if (!spend || doneShopping || !SaveSystem::saveData.finishedTutorial) return false;
    const std::vector<MenuShopper::Offer> offers = shopper.Offers(stats.fielded, stats.natures, forbidden);
    const MenuShopper::Offer* best = MenuShopper::Best(offers, gems);
    if (!best) {
        doneShopping = true;
        return false;
    }
    const MenuShopper::Step step = shopper.StepTowards(*best);
    if (!step.button) {
        // Wait for the page or the button to show; give up on the menu after a couple of seconds.
        if (++shopStalls > 30) doneShopping = true;
        return !doneShopping;
    }
    shopStalls = 0;
    StartTap(BattleReader::ScreenCentre(*step.button));
    ++stats.taps;
    if (step.buys) purchases.push_back(best->name);
    return true;
}

bool AutoPlayer::NextShown() const {
    for (engine::Button* b : reader.buttons)
        if (b->GetEntity().ActiveInHierarchy() && BattleReader::RoleOf(*b) == BattleReader::Role::NextBattle &&
            BattleReader::Tappable(*b))
            return true;
    return false;
}

bool AutoPlayer::TapButtonOf(BattleReader::Role role) {
    for (engine::Button* b : reader.buttons) {
        // A hidden button is not tappable: it is not asked for its role (the dearer question).
        if (!b->GetEntity().ActiveInHierarchy() || BattleReader::RoleOf(*b) != role || !BattleReader::Tappable(*b)) continue;
        StartTap(BattleReader::ScreenCentre(*b));
        ++stats.taps;
        return true;
    }
    return false;
}

void AutoPlayer::PlayBattle(float now) {
    if (reader.game && reader.game->isGameOver) {
        if (!playOn) return;
        if (pace.admire > 0.0f) {
            // A person looks at the panel and its stars before going on.
            if (!NextShown()) return;
            if (endSeenAt < 0.0f) endSeenAt = now;
            if (now - endSeenAt < pace.admire) return;
        }
        if (TapButtonOf(BattleReader::Role::NextBattle)) endSeenAt = -1.0f;
        return;
    }
    ShooterController& shooter = *reader.shooter;
    if (shooter.canShoot && shooter.bubble) {
        waitForUnitUntil = -1.0f;
        // A person needs a moment to see that the unit has landed.
        if (unitSeenAt < 0.0f) unitSeenAt = now;
        if (now - unitSeenAt < pace.think) return;
        unitSeenAt = -1.0f;
        Shoot();
        return;
    }
    unitSeenAt = -1.0f;
    // The bought unit's icon is still on its way (it flies in game time: a tutorial step that stops
    // time holds it, and buying again would only replace it).
    if (waitForUnitUntil >= 0.0f && (engine::Time::Elapsed() < waitForUnitUntil || engine::Time::Scale() == 0.0f)) return;
    Buy();
}

float AutoPlayer::Upgraded(BubbleType kind) {
    const UnitSaveData* unit = SaveSystem::saveData.playerData.FindUnit(kind);
    if (!unit) return 1.0f;
    float factor = 1.0f;
    for (const UnitUpgradeSaveData* t : {&unit->damageUpgrade, &unit->healthUpgrade, &unit->attackRateUpgrade}) {
        const float base = t->ValueAtLevel(1);
        if (base <= 0.0f) continue;
        const float gain = t->Value() / base;
        // Hit points count for less than blows (as in the menu).
        factor *= t->upgradeType == UpgradeType::HealthUpgrade ? std::sqrt(gain) : gain;
    }
    return factor;
}

bool AutoPlayer::Armed(BubbleType kind) {
    if (!UnitsPooler::instance) return true;
    for (const auto& entry : UnitsPooler::instance->unitsPooler.Pools)
        if (entry.PoolType == kind && entry.objectToPool)
            return entry.objectToPool->weapon || dynamic_cast<const UltraBubble*>(entry.objectToPool);
    return true;
}

void AutoPlayer::LearnNatures() {
    if (!UnitsPooler::instance) return;
    for (const auto& entry : UnitsPooler::instance->unitsPooler.Pools) {
        const auto kind = static_cast<size_t>(entry.PoolType);
        if (!entry.objectToPool || kind >= stats.natures.size()) continue;
        stats.natures[kind].weapon = entry.objectToPool->weapon != nullptr;
        stats.natures[kind].passesThrough = dynamic_cast<const UltraBubble*>(entry.objectToPool) != nullptr;
    }
}

bool AutoPlayer::CanMerge(int kind) {
    for (const auto& unit : SaveSystem::saveData.playerData.unitsList)
        if (static_cast<int>(unit.bubbleType) == kind) return unit.unitMergeData.canMerge;
    return false;
}

void AutoPlayer::Buy() {
    if (!reader.hud) return;
    UnitUIGamePlaySlotController* best = nullptr;
    float bestScore = -std::numeric_limits<float>::infinity();
    std::optional<ShotPlanner> planner;  // made once the battlefield is read
    // The cheapest fighting unit on offer: money that would be left below its price buys nothing more
    // until the next coins come, so only that unit itself may take the last of it.
    const UnitUIGamePlaySlotController* cheapest = nullptr;
    for (UnitUIGamePlaySlotController* slot : reader.hud->unitUISlots) {
        if (!slot || !slot->GetEntity().ActiveInHierarchy() || !Armed(slot->bubbleType)) continue;
        if (!cheapest || slot->price < cheapest->price) cheapest = slot;
    }
    int cheapestBase = 0;
    for (UnitUIGamePlaySlotController* slot : reader.hud->unitUISlots) {
        if (!slot || !slot->GetEntity().ActiveInHierarchy() || !Armed(slot->bubbleType) || slot->originalPrice <= 0) continue;
        if (cheapestBase == 0 || slot->originalPrice < cheapestBase) cheapestBase = slot->originalPrice;
    }
    const float cheapestUpgraded = cheapest ? Upgraded(cheapest->bubbleType) : 1.0f;
    const int money = UIManager::e_GetMoney.IsServed() ? UIManager::e_GetMoney.Invoke() : 0;
    for (UnitUIGamePlaySlotController* slot : reader.hud->unitUISlots) {
        if (!slot || !slot->GetEntity().ActiveInHierarchy() || !slot->BuyCheck() || !slot->button) continue;
        if (!BattleReader::Tappable(*slot->button)) continue;
        if (cheapest && slot != cheapest && money - slot->price < cheapest->price) continue;
        if (!planner) {
            reader.Read(world, nullptr);
            fan.Clear();
            planner.emplace(world);
        }
        // The flights are the same for every kind: the first plan's are kept for the others.
        const ShotUnit unit{slot->bubbleType, 1, CanMerge(static_cast<int>(slot->bubbleType))};
        const ShotPlanner::Shot plan = planner->Plan(unit, fan);
        // A kind without a weapon earns nothing back: it is bought only to complete a merge (units in
        // front of the fighters only stood in their way: careers that bought them with spare money
        // won fewer battles).
        const bool armed = Armed(slot->bubbleType);
        if (!armed && !plan.merge) continue;
        // What the unit can do where it would land, then the dearer (stronger) kind: its base price,
        // not what purchases have driven it up to, against the cheapest fighter's (30 for that one),
        // so that a battle whose slots are all dearer weighs a merge the same.
        const float dearer = cheapestBase > 0 ? static_cast<float>(slot->originalPrice) / static_cast<float>(cheapestBase)
                                              : static_cast<float>(slot->originalPrice) / 10.0f;
        // Its base price says how strong it came; the upgrades bought since make a kind stronger
        // still (a dagger raised for thirty battles outfights a spear bought last week). The ultra
        // unit's touch has no upgrades: its price says it all.
        const bool passes = stats.natures[static_cast<size_t>(slot->bubbleType) % stats.natures.size()].passesThrough;
        const float upgraded = passes ? 1.0f : Upgraded(slot->bubbleType) / cheapestUpgraded;
        const float score = (plan.found ? plan.score : 0.0f) + 30.0f * dearer * upgraded;
        if (score > bestScore) {
            bestScore = score;
            best = slot;
        }
    }
    if (!best) return;
    StartTap(BattleReader::ScreenCentre(*best->button));
    ++stats.purchases;
    ++stats.fielded[static_cast<size_t>(best->bubbleType) % stats.fielded.size()];
    const float flight = reader.hud->unitUIMovingClone ? reader.hud->unitUIMovingClone->VFXDuration : 0.5f;
    waitForUnitUntil = engine::Time::Elapsed() + pace.tap + flight + 1.5f;
}

void AutoPlayer::Shoot() {
    ShooterController& shooter = *reader.shooter;
    BubbleController* unit = shooter.bubble;
    reader.Read(world, unit);
    reader.unitRadius = world.radius;
    reader.unitSpeed = world.speed;
    const bool canMerge = unit->canMerge && unit->level < static_cast<int>(unit->upgrades.size());
    fan.Clear();
    lastShot = ShotPlanner(world).Plan({unit->bubbleType, unit->level, canMerge}, fan);
    glm::vec2 aim = lastShot.found ? lastShot.direction : glm::vec2(0.0f, 1.0f);
    if (pace.aimError > 0.0f) {
        // A person's finger is off by a little; the aim still points upward.
        const float off = glm::radians(std::normal_distribution<float>(0.0f, pace.aimError)(aimNoise));
        const float c = std::cos(off), s = std::sin(off);
        aim = glm::vec2(c * aim.x - s * aim.y, s * aim.x + c * aim.y);
        if (aim.y < 0.1f) aim = glm::normalize(glm::vec2(aim.x, 0.1f));
    }

    // Press just beyond the launcher's dead band and drag out along the aim (behind the launcher
    // when it is inverted: the shot then goes away from the finger).
    const float side = shooter.InvertedDirection ? -1.0f : 1.0f;
    const glm::vec2 launch = world.launch;
    const glm::vec2 from = BattleReader::WorldToScreen(launch + glm::vec2(0.0f, 0.9f * side));
    glm::vec2 to = BattleReader::WorldToScreen(launch + aim * 3.0f * side);
    for (float length : {3.0f, 2.5f, 2.0f, 3.5f, 4.0f, 1.5f, 1.2f}) {
        const glm::vec2 point = launch + aim * length * side;
        const glm::vec2 screen = BattleReader::WorldToScreen(point);
        if (side * (point.y - launch.y) < ShooterController::kDeadBand + 0.1f) continue;
        if (!OnCanvas(screen) || engine::UI::IsOverUI(screen)) continue;
        to = screen;
        break;
    }
    StartDrag(from, to, aim);
    ++stats.shots;
    if (lastShot.merge) ++stats.plannedMerges;
}

void AutoPlayer::StartTap(glm::vec2 at) {
    gesture = {};
    gesture.kind = Gesture::Kind::Tap;
    gesture.from = gesture.to = at;
}

void AutoPlayer::StartDrag(glm::vec2 from, glm::vec2 to, glm::vec2 aim) {
    gesture = {};
    gesture.kind = Gesture::Kind::Drag;
    gesture.from = from;
    gesture.to = to;
    gesture.aim = aim;
}

bool AutoPlayer::Aimed() const {
    const ShooterController* shooter = reader.shooter;
    if (!shooter || !shooter->aimTransform) return true;
    const glm::vec3 up = shooter->aimTransform->Up();
    const glm::vec2 shown(up.x, up.y);
    const float length = glm::length(shown);
    return length > 0.00001f && glm::dot(shown / length, gesture.aim) > 0.99999f;
}

void AutoPlayer::Advance(float now) {
    // A scene change cuts a gesture short: lift the finger.
    if (engine::SceneManager::LoadCount() != seenLoads || engine::SceneManager::ActiveScene() != seenScene) {
        if (gesture.pressed) engine::Input::QueueRelease(gesture.to);
        gesture = {};
        return;
    }
    if (!gesture.pressed) {
        engine::Input::QueuePress(gesture.from);
        gesture.pressed = true;
        gesture.pressedAt = now;
        return;
    }
    bool done = false;
    if (gesture.kind == Gesture::Kind::Tap) {
        if (now - gesture.pressedAt < pace.tap) return;
        engine::Input::QueueRelease(gesture.from);
        done = true;
    } else {
        const float progress = pace.drag > 0.0f ? (now - gesture.pressedAt) / pace.drag : 1.0f;
        if (progress < 1.0f) {
            engine::Input::QueueMove(gesture.from + (gesture.to - gesture.from) * progress);
            return;
        }
        if (gesture.arrivedAt < 0.0f) {
            engine::Input::QueueMove(gesture.to);
            gesture.arrivedAt = now;
            return;
        }
        // The aim follows the pointer at physics steps; let go once it shows the planned line
        // (or after a second, when time stands still).
        if (!Aimed() && now - gesture.arrivedAt < 1.0f) return;
        engine::Input::QueueRelease(gesture.to);
        done = true;
    }
    if (done) {
        gesture = {};
        resumeAt = now + pace.think;
    }
}

}  // namespace game
