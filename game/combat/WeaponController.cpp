#include "game/combat/WeaponController.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "game/frame/IDamageable.h"
#include "game/frame/GameManager.h"
#include "game/frame/SaveSystem.h"
#include "game/front/PushingWallController.h"
#include "game/grid/BubblesManager.h"
#include "game/units/BubbleController.h"

namespace game {

void WeaponController::Describe(engine::TypeBuilder<WeaponController>& t) {
    t.Field("damage", &WeaponController::damage)
        .Field("range", &WeaponController::range)
        .Field("attackRate", &WeaponController::attackRate)
        .Field("damageUpgradePercentage", &WeaponController::damageUpgradePercentage)
        .Field("rangeUpgradePercentage", &WeaponController::rangeUpgradePercentage)
        .Field("attackRateUpgradePercentage", &WeaponController::attackRateUpgradePercentage)
        .Field("Upgrades", &WeaponController::Upgrades)
        .Field("currentUpgrade", &WeaponController::currentUpgrade);
}

constinit const Subscriptions<WeaponController> WeaponController::kSubscriptions{
    Serve<GameManager::e_GameOver, &WeaponController::OnGameOver>{},
};

void WeaponController::OnEnable() { kSubscriptions.Apply(this); }

void WeaponController::OnDisable() { kSubscriptions.Undo(this); }

void WeaponController::Update() {
    if (!canAttack || !holderBubble) return;
    if (holderBubble->isShot || holderBubble->isMerging) return;

    // Units first, so a player unit fights an enemy in reach before the wall.
    GetTraget();
    bool inRange = target && CheckRange();
    if (!inRange) {
        GetWallTarget();
        inRange = target && CheckRange();
    }
    // Nothing in reach: the countdown waits.
    if (!inRange) return;

    if (nextAttack <= 0.0f) {
        nextAttack = currentAttackRate;
        Attack();
    } else {
        nextAttack -= engine::Time::Delta();
    }
    Tick();
}

// Only a unit that CheckRange would take is of use here: the closest one when it is in range, and
// nothing otherwise (the wall is asked next). So the search looks no farther than every squared
// distance that passes `d / 10 <= range` in floats: d <= 10 range / (1 - 2^-24), which 10 range
// rounded, widened by 2^-20 and a tiny amount (for ranges near zero) covers. A wider reach is only
// slower; a negative or NaN range lets nothing pass, whatever the reach.
float WeaponController::ReachOf(float range) { return range * 10.0f * (1.0f + 0x1p-20f) + 1e-30f; }

void WeaponController::GetTraget() {
    target = nullptr;
    if (!holderBubble) return;
    BubbleController* unit = BubblesManager::e_GetTargetWithin.Invoke(holderBubble->GetNode().Position(),
                                                                      holderBubble->isPlayer, ReachOf(range));
    if (unit) target = &unit->GetNode();
}

void WeaponController::GetWallTarget() {
    target = nullptr;
    if (!holderBubble || !holderBubble->isPlayer) return;  // enemy units never attack the wall
    if (PushingWallController* wall = PushingWallController::e_GetPushingWall.InvokeIfServed())
        target = wall->targetPoint;
}

bool WeaponController::CheckRange() const {
    if (!target || !holderBubble) return false;
    glm::vec3 p = target->Position();
    // Against a standing wall only height (and depth) count: the wall is wide.
    PushingWallController* wall = PushingWallController::e_GetPushingWall.InvokeIfServed();
    if (wall && wall->targetPoint == target && wall->currentHitPoints > 0.0f) p.x = GetNode().Position().x;
    return game::SqrDistance(p, holderBubble->GetNode().Position()) / 10.0f <= range;
}

void WeaponController::RememberTemplate() {
    if (templateKnown) return;
    templateDamage = damage;
    templateRange = range;
    templateKnown = true;
}

void WeaponController::RecordBaseValues() {
    originalDamage = damage;
    originalAttackRate = attackRate;
    originalRange = range;
    originalSet = true;
}

void WeaponController::SetOriginalValues() {
    RememberTemplate();
    damage = templateDamage;
    range = templateRange;
    RecordBaseValues();
}

void WeaponController::LoadWeaponData(BubbleType _bubbleType) {
    const UnitSaveData* u = SaveSystem::saveData.playerData.FindUnit(_bubbleType);
    if (!u) return;
    RememberTemplate();
    // The reach always grows from the template's value, never from an already grown one.
    originalDamage = damage;
    originalAttackRate = attackRate;
    originalRange = templateRange;
    originalSet = true;

    const float d = u->damageUpgrade.Value();
    damage = d;
    originalDamage = d;
    // The largest float takes 39 digits in fixed notation; anything that does not fit is written in
    // the general notation, never as a partly filled buffer.
    char text[64];
    auto written = std::to_chars(text, text + sizeof text, d, std::chars_format::fixed);
    if (written.ec != std::errc()) written = std::to_chars(text, text + sizeof text, d);
    if (written.ec == std::errc()) engine::Log::Info(std::string_view(text, static_cast<size_t>(written.ptr - text)));

    float m = u->attackRateUpgrade.Value();
    if (m <= 0.0f) {
        // A speed of 0 or less would stop the weapon for good: keep the template's pace.
        engine::Log::Warning("save record: attack rate upgrade of " + std::string(BubbleTypeName(_bubbleType)) +
                             " is not above 0; the weapon keeps its own pace");
        m = 1.0f;
    }
    currentAttackRate = attackRate / m;
    originalAttackRate = currentAttackRate;
}

void WeaponController::LevelUp(int _level) {
    RememberTemplate();
    if (!originalSet) RecordBaseValues();
    float d = originalDamage;
    float t = originalAttackRate;
    float r = originalRange;
    level = _level;
    damage = d;
    currentAttackRate = t;
    range = r;
    if (_level > 1) {
        d = game::CompoundSteps(d, damageUpgradePercentage, _level - 1);
        // A divisor of 0 or less would stop the weapon for good; such a level keeps the pace.
        if (attackRateUpgradePercentage > 0.0f) t = game::DivideSteps(t, attackRateUpgradePercentage / 100.0f, _level - 1);
        r = game::CompoundSteps(r, rangeUpgradePercentage, _level - 1);
        damage = d;
        currentAttackRate = t;
        range = r;
    }
    if (_level >= 1 && _level <= static_cast<int>(Upgrades.size())) {
        if (currentUpgrade) currentUpgrade->SetActive(false);
        currentUpgrade = Upgrades[static_cast<size_t>(_level - 1)];
        if (currentUpgrade) currentUpgrade->SetActive(true);
    }
}

void WeaponController::LoadEnemyWeapon() {
    RememberTemplate();
    if (!originalSet) RecordBaseValues();
    originalDamage = SaveSystem::saveData.EnemyPowerUp(originalDamage);
    LevelUp(level);
}

void WeaponController::MeleeHit(engine::Collider2D& other, engine::Collider2D* ownCollider, bool hitOnce) {
    if (!holderBubble) return;
    if (ownCollider && !ownCollider->IsEnabled()) return;  // the hit window is closed
    engine::Entity& entity = other.GetEntity();
    IDamageable* damageable = entity.GetComponent<IDamageable>();
    if (!damageable) return;
    // The wall is on the enemy side; anything else that is not a unit counts as the player's.
    bool otherIsPlayer = true;
    if (entity.GetComponent<PushingWallController>())
        otherIsPlayer = false;
    else if (BubbleController* unit = entity.GetComponent<BubbleController>())
        otherIsPlayer = unit->isPlayer;
    if (otherIsPlayer == holderBubble->isPlayer) return;  // no friendly hits
    damageable->TakeDamage(damage);
    if (hitOnce && ownCollider) ownCollider->SetEnabled(false);
}

void WeaponController::OnGameOver(bool /*win*/, BubbleController* /*bubble*/) { canAttack = false; }

ENGINE_REGISTER_COMPONENT(WeaponController)

}  // namespace game
