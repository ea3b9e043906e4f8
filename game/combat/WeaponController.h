#pragma once
// A unit's weapon: what it aims at, whether that is in reach, the countdown between attacks, and
// its stats from the save record's upgrades, the unit's merge level and the enemies' power-up.
// The concrete attacks (dagger, spear, sword, bow) are subclasses; this base attacks with nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Subscriptions.h"

namespace engine {
class Collider2D;
}

namespace game {

class BubbleController;

class WeaponController : public engine::Component {
public:
    float damage = 0.0f;              // per hit now
    float originalDamage = 0.0f;      // base of the level growth
    float range = 0.0f;               // reach as a tenth of the squared distance: 1 reaches sqrt(10)
    float originalRange = 0.0f;
    float attackRate = 0.0f;          // seconds between attacks before any upgrade; never changed
    float currentAttackRate = 0.0f;   // seconds between attacks now, also the length of an attack
    float originalAttackRate = 0.0f;  // after the save record's upgrade
    float nextAttack = 0.0f;          // seconds left until the next attack may start
    engine::Node* target = nullptr;   // an opposing unit's node or the wall's target point
    BubbleController* holderBubble = nullptr;
    bool originalSet = false;
    bool canAttack = true;            // cleared when the battle ends
    int level = 1;
    float damageUpgradePercentage = 0.0f;
    float rangeUpgradePercentage = 0.0f;
    float attackRateUpgradePercentage = 100.0f;  // per-level divisor of the time between attacks
    std::vector<engine::Entity*> Upgrades;       // the look per level: entry L - 1 at level L
    engine::Entity* currentUpgrade = nullptr;

    static void Describe(engine::TypeBuilder<WeaponController>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Every frame in which something is in range; the base does nothing.
    virtual void Tick() {}
    // Starts one attack; the base does nothing.
    virtual void Attack() {}

    // Records the base values of a new life. A player unit calls it at level 1, so its damage and
    // reach start again from the template's values, whatever its previous life grew them to.
    void SetOriginalValues();
    void SetPlayer(BubbleController* bubble) { holderBubble = bubble; }
    void SetTarget(engine::Node* node) { target = node; }
    engine::Node* ReturnTarget() const { return target; }

    bool CheckRange() const;
    // A squared distance beyond which CheckRange takes no unit at `range`.
    static float ReachOf(float range);
    void LoadWeaponData(BubbleType _bubbleType);
    void LevelUp(int _level);
    void LoadEnemyWeapon();

    // GameManager.e_GameOver: no new attack starts afterwards.
    void OnGameOver(bool win, BubbleController* bubble);

protected:
    void GetTraget();  // the closest opposing unit, when it is within range
    void GetWallTarget();
    // The melee hit rule: an opposing damageable touched by the weapon's collider takes `damage`;
    // with `hitOnce` the collider is then switched off for the rest of the attack.
    void MeleeHit(engine::Collider2D& other, engine::Collider2D* ownCollider, bool hitOnce);

private:
    static const Subscriptions<WeaponController> kSubscriptions;
    void RememberTemplate();
    void RecordBaseValues();

    // The template's damage and reach, kept from the first use of this copy.
    float templateDamage = 0.0f;
    float templateRange = 0.0f;
    bool templateKnown = false;
};

}  // namespace game
