/*
 * Carries one unit through its whole life, from InitBubble at each enable to its pop or fall. A
 * shot flies until a contact ends it in ExitShootMode, which seats the unit in a grid holder; from
 * then on Update picks a target, turns the unit and sends it to the next empty holder when there
 * is nothing to fight. The end of each slide looks for a merge. The flags isShot, isMerging,
 * isMoving and dying tell these stages apart and must be set and cleared along with the tweens
 * whose callbacks drive them.
 */
#include "game/units/BubbleController.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "engine/tween/Tween.h"
#include "game/combat/WeaponController.h"
#include "game/frame/SaveSystem.h"
#include "game/front/DangerZoneController.h"
#include "game/front/PushingWallController.h"
#include "game/grid/BubbleHolder.h"
#include "game/grid/BubblesGridManager.h"
#include "game/shooting/ShooterController.h"
#include "game/sound/GameSounds.h"
#include "game/units/UnitDeath.h"

namespace game {

namespace {
// Compares bytes rather than values, so 0.0 and -0.0 count as different while a NaN equals its own
// copy. That suits the question asked here: has anything been written since.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

ENGINE_REGISTER_COMPONENT(BubbleController)

void BubbleController::Describe(engine::TypeBuilder<BubbleController>& t) {
    t.Field("bubbleType", &BubbleController::bubbleType)
        .Field("maxHitPoints", &BubbleController::maxHitPoints)
        .Field("healthText", &BubbleController::healthText)
        .Field("bubbleCollider", &BubbleController::bubbleCollider)
        .Field("rb", &BubbleController::rb)
        .Field("shootingForce", &BubbleController::shootingForce)
        .Field("weapon", &BubbleController::weapon)
        .Field("isPlayer", &BubbleController::isPlayer)
        .Field("modelHolder", &BubbleController::modelHolder)
        .Field("flashObject", &BubbleController::flashObject)
        .Field("greyScaleObject", &BubbleController::greyScaleObject)
        .Field("trailRenderer", &BubbleController::trailRenderer)
        .Field("popEffect", &BubbleController::popEffect)
        .Field("moneyText", &BubbleController::moneyText)
        .Field("level", &BubbleController::level)
        .Field("upgrades", &BubbleController::upgrades)
        .Field("currentUpgrade", &BubbleController::currentUpgrade)
        .Field("moveSpeed", &BubbleController::moveSpeed)
        .Field("fallSpeed", &BubbleController::fallSpeed)
        .Field("canLookAtTarget", &BubbleController::canLookAtTarget)
        .Field("lookRange", &BubbleController::lookRange)
        .Field("lookSpeed", &BubbleController::lookSpeed)
        .Field("bubbleHolder", &BubbleController::bubbleHolder)
        .Field("lightRenderersHolder", &BubbleController::lightRenderersHolder)
        .Field("dropShadow", &BubbleController::dropShadow)
        .Field("lv1Renderer", &BubbleController::lv1Renderer)
        .Field("highlightMat", &BubbleController::highlightMat)
        .Method("EndMerge", &BubbleController::EndMerge);
}

// ---------------------------------------------------------------------------------------------
// Labels

namespace {

// `value` with at most one decimal and no trailing ".0" (37.5, 6, 1509.6).
std::string OneDecimal(double value) {
    // 32 characters are just enough for HitPointsText: the largest float, about 3.4e38, shown in
    // billions has 30 digits, plus the point and one decimal.
    std::array<char, 32> buffer{};
    auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, 1);
    if (error != std::errc()) return "0";
    std::string text(buffer.data(), end);
    if (text.ends_with(".0")) text.resize(text.size() - 2);
    return text;
}

}  // namespace

// Builds the label from the magnitude and puts the sign back at the end; infinity and NaN read 0.
std::string BubbleController::HitPointsText(float hitPoints) {
    if (!std::isfinite(hitPoints)) return "0";
    const double magnitude = std::abs(static_cast<double>(hitPoints));
    const std::string sign = hitPoints < 0.0f ? "-" : "";
    // Six digits and more do not fit a label at a readable size: 123K, 1.2M, 12.3B.
    if (std::round(magnitude) >= 100000.0) {
        constexpr std::array<std::pair<double, const char*>, 3> kUnits{{{1e3, "K"}, {1e6, "M"}, {1e9, "B"}}};
        for (std::size_t i = 0; i < kUnits.size(); ++i) {
            const double scaled = magnitude / kUnits[i].first;
            // Below 100 one decimal is kept, above it none: 12345678 gives 12.3M, 123456 gives
            // 123K. The limit is tested after rounding, so 999950 does not read 1000K: it rounds
            // to 1000, moves on to the next unit and becomes 1M. The last unit takes whatever is
            // left.
            const double shown = scaled < 100.0 ? std::round(scaled * 10.0) / 10.0 : std::round(scaled);
            if (shown < 1000.0 || i + 1 == kUnits.size()) return sign + OneDecimal(shown) + kUnits[i].second;
        }
    }
    const double shown = std::round(magnitude * 10.0) / 10.0;
    // A unit still alive never reads 0.
    if (shown == 0.0) return hitPoints > 0.0f ? "0.1" : "0";
    return sign + OneDecimal(shown);
}

std::string BubbleController::MoneyText(int value) { return std::to_string(value) + "$"; }

void BubbleController::ShowHealth(float value) {
    if (healthText) healthText->SetText(HitPointsText(value));
}

void BubbleController::ShowMoney() {
    if (moneyText) moneyText->SetText(MoneyText(amount));
}

// ---------------------------------------------------------------------------------------------
// Life cycle

void BubbleController::Awake() {
    // Kept so that ShowHighlight can put the normal look back.
    if (lv1Renderer) originalMat = lv1Renderer->material;
}

constinit const Subscriptions<BubbleController> BubbleController::kPlayerSubscriptions{
    Serve<ShooterController::e_OnChangeShooter, &BubbleController::ShowHighlight>{},
};

void BubbleController::OnEnable() {
    InitBubble();
    if (isPlayer) kPlayerSubscriptions.Apply(this);
}

// Mirrors OnEnable, so isPlayer must not change while the unit is enabled, or the subscription
// would be left behind or undone without having been made.
void BubbleController::OnDisable() {
    if (isPlayer) kPlayerSubscriptions.Undo(this);
}

void BubbleController::InitBubble() {
    // Every life starts clean, also for a unit that went back to its pool in the middle of a
    // flight, a slide or a merge.
    moveTween.Kill();
    // The merge callbacks would otherwise go off in the new life and kill or grow a fresh unit.
    mergeTween.Kill();
    mergeTween2.Kill();
    CancelInvoke("EndMerge");
    isShot = false;
    isMerging = false;
    isMoving = false;
    xp = 0;
    addedHealth = 0.0f;
    dying = false;
    rewardPaid = false;
    fallReward = false;
    mergeSurvivor = nullptr;

    // Comes before the hit points are filled, because it may replace maxHitPoints with the saved
    // upgrade.
    if (isPlayer) LoadBubbleData();
    if (healthText) healthText->GetEntity().SetActive(true);
    target = nullptr;
    currentHitPoints = maxHitPoints;
    if (weapon) weapon->holderBubble = this;
    ShowHealth(currentHitPoints);
    // Level 1 is the base for the bonus in LevelUp: a player unit starts at 1 and gets none, while
    // an enemy set to a higher level gets its extra health here. With 10 hit points and level 3 it
    // starts with 10 + 20 = 30.
    oldLevel = 1;
    LevelUp(isPlayer ? 1 : level);
    SetColliderEnabled(true);
    // Undoes the shrink to 0 that PopBubble leaves behind.
    GetNode().SetLocalScale(glm::vec3(1.0f));
    if (isPlayer && trailRenderer) {
        // A trail on the unit's own entity is switched by component, since switching the entity
        // would switch the whole unit.
        if (&trailRenderer->GetEntity() == &GetEntity())
            trailRenderer->SetEnabled(true);
        else
            trailRenderer->GetEntity().SetActive(true);
    }
    FreezeBody();
    canMove = true;
    if (isPlayer)
        if (const UnitSaveData* unit = SaveSystem::saveData.playerData.FindUnit(bubbleType))
            canMerge = unit->unitMergeData.canMerge;
}

void BubbleController::Start() {
    if (!isPlayer) LoadEnemy();
}

// Scales the hit points that InitBubble has set, so it has to run after it.
void BubbleController::LoadEnemy() {
    const SaveData& save = SaveSystem::saveData;
    float h = save.EnemyPowerUp(currentHitPoints);
    if (bubbleType == BubbleType::Money && save.moneyEnemiesPowerUpShare != 100) {
        // Past the first round a money enemy grows by its own share of the rounds' growth.
        const double factor = save.LaterRoundsFactor();
        // Takes the full growth back out before applying the share: 150 hit points at a factor of
        // 1.5 go in as 100. A factor of 1 means no growth, so there is nothing to rework.
        if (factor != 1.0) h = SaveData::Grown(static_cast<float>(h / factor), factor, save.moneyEnemiesPowerUpShare);
    }
    currentHitPoints = h;
    if (bubbleType == BubbleType::Money) {
        // The rounded health of a money enemy is also the amount it pays out; later damage does
        // not lower it.
        amount = game::RoundHalfEven(h);
        ShowMoney();
    }
    if (healthText) healthText->SetText(HitPointsText(static_cast<float>(game::RoundHalfEven(h))));
    if (weapon) weapon->LoadEnemyWeapon();
}

// A type with no saved entry keeps the maxHitPoints it already has.
void BubbleController::LoadBubbleData() {
    const UnitSaveData* unit = SaveSystem::saveData.playerData.FindUnit(bubbleType);
    if (!unit) return;
    maxHitPoints = unit->healthUpgrade.Value();
}

void BubbleController::LevelUp(int _level) {
    level = _level;
    if (weapon) {
        if (isPlayer) {
            if (level == 1) weapon->SetOriginalValues();
            weapon->LoadWeaponData(bubbleType);
        }
        weapon->LevelUp(level);
    }
    if (level > oldLevel) {
        // With health handed over by merged units, that sum is added: 10 plus 10 and 12 gives 32.
        // With none, the unit gains twice its own health, as if two equals had joined it: 10
        // becomes 30.
        if (addedHealth == 0.0f) addedHealth = 2.0f * currentHitPoints;
        currentHitPoints += addedHealth;
        ShowHealth(currentHitPoints);
    }
    amount = game::RoundHalfEven(currentHitPoints);
    ShowMoney();
    oldLevel = level;
    // Level 1 is shown by upgrades[0]. A level outside the list leaves the current model showing.
    if (level >= 1 && level <= static_cast<int>(upgrades.size())) {
        if (currentUpgrade) currentUpgrade->SetActive(false);
        currentUpgrade = upgrades[static_cast<size_t>(level - 1)];
        if (currentUpgrade) currentUpgrade->SetActive(true);
    }
}

// Called once by each unit that merges into this one. The first call brings xp to 1 and just
// stores the health; the second reaches 2 and levels up. The sums are cleared after LevelUp, which
// still reads addedHealth.
void BubbleController::AddXP(int _XP, float _addedHealth) {
    xp += _XP;
    addedHealth += _addedHealth;
    if (xp >= 2) {
        isMerging = false;
        LevelUp(level + 1);
        GameSounds::Play(Cue::LevelUp);
        xp = 0;
        addedHealth = 0.0f;
    }
}

// ---------------------------------------------------------------------------------------------
// Damage, death, reward

void BubbleController::TakeDamage(float damage) {
    // The shake comes before the guard is asked, so an absorbed blow is still seen to land.
    HitShake();
    if (damageGuard && damageGuard->Absorbs(damage)) return;
    currentHitPoints -= damage;
    ShowHealth(currentHitPoints);
    if (currentHitPoints <= 0.0f) {
        if (healthText) healthText->GetEntity().SetActive(false);
        Death(true, true);
    }
}

void BubbleController::Heal(float hitPoints) {
    currentHitPoints += hitPoints;
    if (healthText) healthText->SetText(std::to_string(game::RoundHalfEven(currentHitPoints)));
}

// The squeeze passes from width to height: X shrinks from 0 to 0.1 s and recovers by 0.2 s, Y
// follows 0.1 s later and is back at 0.3 s. The callbacks hold the model's node and not the unit.
void BubbleController::HitShake() {
    if (!modelHolder) return;
    engine::Node* model = modelHolder;
    engine::Tweens::ScaleX(*model, 0.8f, 0.1f).OnComplete([model] { engine::Tweens::ScaleX(*model, 1.0f, 0.1f); });
    engine::Tweens::ScaleY(*model, 0.8f, 0.1f).SetDelay(0.1f).OnComplete([model] {
        engine::Tweens::ScaleY(*model, 1.0f, 0.1f);
    });
}

void BubbleController::Death(bool pop, bool hasReward) {
    canMove = false;
    if (!canDie) return;
    // One death per life: a unit already popping or falling is not killed (or paid for) again.
    if (dying) return;
    dying = true;
    DeathSteps(pop, hasReward);
}

// Does not test dying itself, because OnFallEnd comes here for a unit whose flag is already set.
// The grid is left first, before the pop or fall takes the unit away.
void BubbleController::DeathSteps(bool pop, bool hasReward) {
    UnitDeath::LeaveGrid(*this);
    if (pop)
        PopBubble();
    else
        StartFall(hasReward);
    if (hasReward && !isPlayer) PayReward();
}

// A death by falling with a reward comes here twice, at the start of the fall and at the pop that
// ends it; the flag makes the second call do nothing.
void BubbleController::PayReward() {
    if (rewardPaid) return;
    rewardPaid = true;
    UnitDeath::PayReward(bubbleType, amount, GetNode().Position());
}

void BubbleController::PopBubble() {
    if (popEffect) {
        engine::Node& effect = popEffect->GetNode();
        const glm::vec3 at = GetNode().Position();
        // The effect is taken off the unit so that it does not shrink and vanish with it.
        effect.SetParent(nullptr, true);
        effect.SetPosition(at);
        popEffect->Play();
    }
    // Contacts end at once, though the unit stays visible for the 0.5 s of the shrink.
    SetColliderEnabled(false);
    engine::Tweens::Scale(GetNode(), 0.0f, 0.5f).OnComplete([this] {
        GetNode().SetParent(nullptr, true);
        UnitDeath::ReturnToPoolOrHide(*this);
    });
}

// For callers outside a death. Death has already set dying when it needs a fall, so DeathSteps
// goes straight to StartFall; through this check the fall would not begin.
void BubbleController::Fall(bool hasReward) {
    if (dying) return;  // already falling or popping
    StartFall(hasReward);
}

void BubbleController::StartFall(bool hasReward) {
    SetColliderEnabled(false);
    ReleaseBody();
    DangerZoneController* zone = DangerZoneController::e_GetDangerZoneController.Invoke();
    // With no danger zone the fall ends at the unit's own height, so it has no distance to cover.
    const float endY = zone ? zone->GetNode().Position().y : GetNode().Position().y;
    dying = true;
    fallReward = hasReward;
    GameSounds::Play(Cue::Fall);
    GetNode().SetParent(nullptr, true);
    engine::Tweens::MoveY(GetNode(), endY, fallSpeed * speedMultiplier)
        .SetSpeedBased()
        .SetEase(engine::Ease::InCubic)
        .OnComplete([this] { OnFallEnd(); });
}

// A player unit goes back without a pop. An enemy pops with the reward choice stored at the start
// of the fall, through DeathSteps because Death would turn away a unit already dying.
void BubbleController::OnFallEnd() {
    if (isPlayer) {
        UnitDeath::ReturnToPoolOrHide(*this);
        return;
    }
    canMove = false;
    if (!canDie) return;
    DeathSteps(true, fallReward);
}

// ---------------------------------------------------------------------------------------------
// Visual states

void BubbleController::ShowHighlight(BubbleController* _bubble) {
    if (!lv1Renderer) return;
    // The hook passes null once the loaded unit has been shot, which puts the normal material back
    // on every listener. The loaded unit does not highlight itself.
    const bool alike = _bubble && _bubble != this && _bubble->bubbleType == bubbleType;
    lv1Renderer->material = alike ? highlightMat : originalMat;
}

void BubbleController::SetGreyScaleVersion() {
    if (greyScaleObject) greyScaleObject->SetActive(true);
}

engine::Routine BubbleController::FlashRoutine(float duration) {
    if (flashObject) flashObject->SetActive(true);
    co_await engine::WaitSeconds{duration};
    if (flashObject) flashObject->SetActive(false);
}

void BubbleController::SwitchDropShadow(bool activate) {
    if (!dropShadow) return;
    // Starts from the present alpha, so a switch in mid-fade turns round without a jump.
    engine::Tweens::Fade(dropShadow->GetEntity(), dropShadow->color.a, activate ? 0.5f : 0.0f, 0.5f);
}

// ---------------------------------------------------------------------------------------------
// Every frame: target, facing, advance

void BubbleController::Update() {
    // A shot unit is left to physics: the code below would set its velocity to zero. A merging one
    // is left to its tweens.
    if (isShot || isMerging) return;
    GetTraget();
    FaceWeaponTargetDirection();
    if (!isPlayer || !canMove) return;
    if (rb) {
        // Wipes out any speed picked up from contacts, so the unit stays where its holder and its
        // slide put it.
        rb->SetVelocity(glm::vec2(0.0f));
        rb->SetAngularVelocity(0.0f);
    }
    if (!isMoving && !target) GetNewHolder();
}

void BubbleController::GetTraget() {
    if (!bubbleHolder) return;
    BubbleController* foe = bubbleHolder->GetTargetBubble(isPlayer);
    target = foe ? &foe->GetNode() : nullptr;
    if (target) return;
    // The wall is a target just for units on this one line, and only when no foe was found.
    if (bubbleHolder->gridPos.y == BubblesGridManager::e_ReturnTotalLinesIndex.Invoke()) {
        if (PushingWallController* wall = PushingWallController::e_GetPushingWall.InvokeIfServed())
            target = &wall->GetNode();
    }
}

void BubbleController::FaceWeaponTargetDirection() {
    if (!weapon) return;
    engine::Node& node = GetNode();
    const glm::vec3 position = node.Position();
    if (engine::Node* aim = weapon->ReturnTarget())
        direction = game::SafeNormalize(aim->Position() - position);
    else
        direction = engine::Node::WorldUp;
    PushingWallController* wall = PushingWallController::e_GetPushingWall.InvokeIfServed();
    if (wall && isPlayer && target == &wall->GetNode() && wall->currentHitPoints > 0.0f) {
        const glm::vec3 w = wall->GetNode().Position();
        // X is left out so that the unit faces the wall straight ahead instead of turning towards
        // its middle. A unit at x 3 and a wall at x 0 still give a direction with x 0.
        direction = game::SafeNormalize(glm::vec3(0.0f, w.y - position.y, w.z - position.z));
    }
    const glm::vec3 up = node.Up();
    // The share of the turn made this frame: a lookSpeed of 5 and a frame of 0.02 s give a tenth
    // of the way. The clamp keeps a long frame from turning past the target.
    const float t = std::clamp(engine::Time::Delta() * lookSpeed, 0.0f, 1.0f);
    const glm::vec3 asked = up + (direction - up) * t;
    if (!unitTurn.Holds(node, asked)) {
        node.SetUp(asked);
        unitTurn.Keep(node, asked);
    }
    // The lights stay upright whatever the unit's turn.
    if (lightRenderersHolder && !lightTurn.Holds(*lightRenderersHolder, engine::Node::WorldUp)) {
        lightRenderersHolder->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        lightTurn.Keep(*lightRenderersHolder, engine::Node::WorldUp);
    }
}

// True while the same turn is asked for and nothing has moved the node since Keep. The parent and
// its rotation are checked too, since a change in either alters the world rotation with the local
// one untouched.
bool BubbleController::KeptTurn::Holds(const engine::Node& node, const glm::vec3& askedNow) const {
    const engine::Node* p = node.Parent();
    return valid && p == parent && SameBits(askedNow, asked) && SameBits(node.LocalRotation(), local) &&
           (!p || SameBits(p->Rotation(), parentTurn));
}

// Must follow the rotation it records, as it stores the local rotation that came out of it.
void BubbleController::KeptTurn::Keep(const engine::Node& node, const glm::vec3& askedNow) {
    valid = true;
    parent = node.Parent();
    parentTurn = parent ? parent->Rotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    asked = askedNow;
    local = node.LocalRotation();
}

void BubbleController::GetNewHolder() {
    if (!bubbleHolder) return;
    BubbleHolder* next = bubbleHolder->GetEmptyFrontHolder();
    if (!next) return;
    // The old cell is emptied before the new one is taken, so the unit does not sit in two at
    // once.
    bubbleHolder->SetBubble(nullptr);
    bubbleHolder = next;
    next->SetBubble(this);
}

// Slides to the parent's origin at a speed, not over a fixed time: 2 units at speed 4 take 0.5 s.
// The earlier slide is killed first, or its end would clear isMoving and look for a merge halfway
// through the new one.
void BubbleController::Move() {
    isMoving = true;
    moveTween.Kill();
    moveTween = engine::Tweens::MoveLocal(GetNode(), glm::vec3(0.0f), moveSpeed * speedMultiplier)
                    .SetSpeedBased()
                    .SetEase(engine::Ease::Linear)
                    .OnComplete([this] {
                        isMoving = false;
                        CheckForMerge();
                    });
}

bool BubbleController::FightCheck() const { return weapon && weapon->ReturnTarget(); }

// ---------------------------------------------------------------------------------------------
// Shot, contacts, coming to rest

void BubbleController::Shoot(glm::vec2 shotDirection) {
    // The body has been frozen since InitBubble and must be freed before it is given speed.
    ReleaseBody();
    if (rb) rb->SetVelocity(shotDirection * shootingForce);
    isShot = true;
    const float torque = engine::Random::Range(0, 2) == 0 ? 100.0f : -100.0f;
    if (rb) rb->AddTorque(torque);
}

void BubbleController::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (collision.collider) HandleCollisionEnter(*collision.collider);
}

void BubbleController::HandleCollisionEnter(engine::Collider2D& collision) {
    engine::Entity& other = collision.GetEntity();
    BubbleController* otherUnit = other.GetComponent<BubbleController>();
    // Another unit or the gate ends the flight; other colliders leave it in progress.
    // ExitShootMode clears isShot, so a second contact does not seat the unit again.
    if (isShot && isPlayer) {
        if (otherUnit) {
            ExitShootMode();
            ContactShake();
            otherUnit->ContactShake();
        } else if (other.CompareTag("Gate")) {
            ExitShootMode();
        }
    }
    if (otherUnit) StopBody();
}

void BubbleController::StopBody() {
    if (!rb) return;
    rb->SetVelocity(glm::vec2(0.0f));
    rb->SetAngularVelocity(0.0f);
}

void BubbleController::ExitShootMode() {
    if (trailRenderer) {
        if (&trailRenderer->GetEntity() == &GetEntity())
            trailRenderer->SetEnabled(false);
        else
            trailRenderer->GetEntity().SetActive(false);
    }
    BubblesGridManager* grid = BubblesGridManager::e_GetPushingWall.InvokeIfServed();
    // The unit rides with the grid from here on; without a grid it has no parent.
    GetNode().SetParent(grid ? &grid->GetNode() : nullptr, true);
    isShot = false;
    BubbleHolder* holder = BubblesGridManager::e_GetHolder.Invoke(GetNode().Position());
    if (!holder) {
        // The grid is full: nowhere to rest, so the unit pops where it is (a player unit pays nothing).
        Death(true, false);
        return;
    }
    bubbleHolder = holder;
    holder->SetBubble(this);
    GameSounds::Play(Cue::Settle);
}

void BubbleController::ContactShake() {
    if (!modelHolder) return;
    engine::Node* model = modelHolder;
    engine::Tweens::ScaleX(*model, 0.7f, 0.1f).OnComplete([model] { engine::Tweens::ScaleX(*model, 1.0f, 0.1f); });
    engine::Tweens::ScaleY(*model, 1.2f, 0.1f).OnComplete([model] { engine::Tweens::ScaleY(*model, 1.0f, 0.1f); });
}

// ---------------------------------------------------------------------------------------------
// Merging

void BubbleController::CheckForMerge() {
    // The number of upgrades is the top level: with three, a level 3 unit merges no further.
    if (!bubbleHolder || level >= static_cast<int>(upgrades.size()) || !canMerge) return;
    std::array<BubbleController*, 3> group{};
    if (!mergeSearch.FindGroup(this, bubbleHolder, group)) return;
    isMerging = true;
    GameSounds::Play(Cue::Merge);
    // All three places are used unchecked, so a successful search has to fill them. The unit that
    // started the search is the survivor.
    for (BubbleController* unit : group) unit->Merge(this, unit == this);
}

// Runs on each unit of the group. All grow until 0.25 s and shrink back from 0.4 to 0.6 s; the
// other two slide onto the survivor from 0.4 to 0.5 s, and the survivor gets its collider back at
// 0.85 s, after both have arrived.
void BubbleController::Merge(BubbleController* bubble, bool isMain) {
    SetColliderEnabled(false);
    isMerging = true;
    moveTween.Kill();
    mergeTween.Kill();
    mergeTween2.Kill();
    mergeSurvivor = bubble;
    mergeIsMain = isMain;
    mergeTween = engine::Tweens::Scale(GetNode(), 1.5f, 0.25f).OnComplete([this] { OnMergeGrown(); });
}

void BubbleController::OnMergeGrown() {
    // Has its own handle because mergeTween is needed below for the slide that runs at the same
    // time.
    mergeTween2 = engine::Tweens::Scale(GetNode(), 1.0f, 0.2f).SetDelay(0.15f);
    if (GetEntity().ActiveInHierarchy()) StartRoutine(FlashRoutine(0.2f));
    if (mergeIsMain) {
        // Called by the name registered in Describe; InitBubble cancels it by that same name, so
        // the three must agree.
        Invoke("EndMerge", 0.6f);
        return;
    }
    const glm::vec3 onto = mergeSurvivor ? mergeSurvivor->GetNode().Position() : GetNode().Position();
    mergeTween = engine::Tweens::Move(GetNode(), onto, 0.1f)
                     .SetDelay(0.15f)
                     .SetEase(engine::Ease::Linear)
                     .OnComplete([this] { OnMergeArrived(); });
}

// The arriving unit pops and hands over its remaining health; the second arrival completes the
// survivor's level.
void BubbleController::OnMergeArrived() {
    isMerging = false;
    Death(true, true);
    if (mergeSurvivor) mergeSurvivor->AddXP(1, currentHitPoints);
}

void BubbleController::EndMerge() {
    if (!dying) SetColliderEnabled(true);  // a survivor killed meanwhile stays without contacts
    isMerging = false;
}

// ---------------------------------------------------------------------------------------------
// Body and collider

void BubbleController::SetColliderEnabled(bool enabled) {
    if (bubbleCollider) bubbleCollider->SetEnabled(enabled);
}

// Holds the body still from InitBubble until a shot or a fall releases it.
void BubbleController::FreezeBody() {
    if (rb) rb->SetConstraints(engine::RigidbodyConstraints2D::FreezeAll);
}

void BubbleController::ReleaseBody() {
    if (rb) rb->SetConstraints(engine::RigidbodyConstraints2D::None);
}

}  // namespace game
