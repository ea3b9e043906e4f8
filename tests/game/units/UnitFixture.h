/*
 * Builds the JSON and save data that unit tests start from. The unit component refers to its parts
 * by id, and the child entities in the same template carry those ids, so the two lists must change
 * together. Callers pick the component type and override single fields without repeating the rest.
 */
#pragma once
// A unit template with every part the unit component drives (labels, overlays, level models, body,
// collider, trail, pop effect, shadow, weapon), and a grid world that keeps the save record as it was.
#include <nlohmann/json.hpp>

#include "game/combat/WeaponController.h"
#include "game/frame/SaveSystem.h"
#include "support/GridFixture.h"

using namespace game;

namespace test {

// A weapon that aims where the test says and does nothing by itself.
class AimStub : public WeaponController {
public:
    // The empty override keeps the base class's per-frame work from running, so the aim stays
    // where a test put it.
    void Update() override {}
};

// With no fields given, the argument is a null JSON value, whose loop below runs zero times.
inline nlohmann::json UnitTemplate(const std::string& unitType = "BubbleController", nlohmann::json fields = {}) {
    nlohmann::json unit = {{"type", unitType},
                           {"maxHitPoints", 10},
                           {"moveSpeed", 20},
                           {"fallSpeed", 40},
                           {"lookSpeed", 1000},
                           {"shootingForce", 15},
                           {"healthText", "hp"},
                           {"moneyText", "money"},
                           {"greyScaleObject", "grey"},
                           {"flashObject", "flash"},
                           {"modelHolder", "model"},
                           {"upgrades", {"lv1", "lv2", "lv3"}},
                           {"currentUpgrade", "lv1"},
                           {"lv1Renderer", "lv1"},
                           {"rb", "self"},
                           {"bubbleCollider", "self"},
                           {"popEffect", "pop"},
                           {"trailRenderer", "trail"},
                           {"dropShadow", "shadow"},
                           {"lightRenderersHolder", "lights"},
                           {"weapon", "weapon"}};
    // Assigning by key replaces a default or adds a new entry: {"damage", 30} is added, while
    // {"maxHitPoints", 50} would replace the 10.
    for (auto it = fields.begin(); it != fields.end(); ++it) unit[it.key()] = it.value();
    // nlohmann turns a brace list into an object when each element is a pair starting with a
    // string, and into an array otherwise, so the extra braces around single components and
    // children matter. Only lv1 starts active among the level models, in step with currentUpgrade.
    // The trail starts inactive, so a test that needs it must switch it on.
    return {
        {"id", "self"},
        {"layer", "Units"},
        {"components",
         {{{"type", "Rigidbody2D"}, {"constraints", "FreezeAll"}}, {{"type", "CircleCollider2D"}, {"radius", 0.5}}, unit}},
        {"children",
         {{{"id", "model"},
           {"children",
            {{{"id", "lv1"}, {"components", {{{"type", "SpriteRenderer"}}}}},
             {{"id", "lv2"}, {"active", false}},
             {{"id", "lv3"}, {"active", false}},
             {{"id", "lights"}}}}},
          {{"id", "hp"}, {"components", {{{"type", "TextLabel"}}}}},
          {{"id", "money"}, {"components", {{{"type", "TextLabel"}}}}},
          {{"id", "grey"}, {"active", false}},
          {{"id", "flash"}, {"active", false}},
          {{"id", "trail"}, {"active", false}, {"components", {{{"type", "TrailRenderer"}}}}},
          {{"id", "pop"}, {"components", {{{"type", "ParticleEffect"}}}}},
          {{"id", "shadow"}, {"position", {0.1, -0.1}}, {"components", {{{"type", "SpriteRenderer"}, {"color", {0, 0, 0, 0.5}}}}}},
          {{"id", "weapon"}, {"components", {{{"type", "AimStub"}}}}}}}};
}

// Gives an unlocked unit whose health upgrade alone is filled in; base value and percentage are
// stored apart, not combined.
inline UnitSaveData UnitEntry(BubbleType type, bool canMerge, int healthLevel = 1, float health = 10.0f,
                              float healthPercent = 0.0f) {
    UnitSaveData u;
    u.bubbleType = type;
    u.isUnlocked = true;
    u.unitMergeData.canMerge = canMerge;
    u.healthUpgrade.upgradeType = UpgradeType::HealthUpgrade;
    u.healthUpgrade.level = healthLevel;
    u.healthUpgrade.originalValue = health;
    u.healthUpgrade.addPercentage = healthPercent;
    return u;
}

}  // namespace test
