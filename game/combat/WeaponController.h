#pragma once
// A unit's weapon: the part of it that units rely on. The combat code completes this class
// (targets, range, attack timing, stats from upgrades and levels, the concrete weapons).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/GameTypes.h"

class BubbleController;

class WeaponController : public engine::Component {
public:
    float damage = 0.0f;
    float originalDamage = 0.0f;
    float range = 0.0f;
    float originalRange = 0.0f;
    float attackRate = 0.0f;
    float currentAttackRate = 0.0f;
    float originalAttackRate = 0.0f;
    float nextAttack = 0.0f;
    engine::Node* target = nullptr;
    BubbleController* holderBubble = nullptr;
    bool originalSet = false;
    bool canAttack = true;
    int level = 1;

    static void Describe(engine::TypeBuilder<WeaponController>& t) {
        t.Field("damage", &WeaponController::damage)
            .Field("range", &WeaponController::range)
            .Field("attackRate", &WeaponController::attackRate);
    }

    void SetOriginalValues() {
        originalDamage = damage;
        originalAttackRate = attackRate;
        originalRange = range;
        originalSet = true;
    }
    void SetPlayer(BubbleController* bubble) { holderBubble = bubble; }
    void SetTarget(engine::Node* node) { target = node; }
    engine::Node* ReturnTarget() const { return target; }
    void LoadWeaponData(BubbleType /*bubbleType*/) {}
    void LevelUp(int _level) { level = _level; }
    void LoadEnemyWeapon() {}
};
