/*
 * Loads one template of each weapon kind and a projectile from a JSON scene, then checks that
 * fields, enum names and links between entities arrive in the components. The dagger is also
 * instantiated, and its copy is compared with the values in the text, which covers loading and
 * copying in one go. Links are written as entity ids and have to end up as pointers of the type
 * the field needs.
 */
#include <gtest/gtest.h>

#include "engine/physics/CircleCollider2D.h"
#include "game/combat/BowController.h"
#include "game/combat/DaggerController.h"
#include "game/combat/ProjectileController.h"
#include "game/combat/SpearController.h"
#include "game/combat/SwordController.h"
#include "support/TestWorld.h"

using namespace game;

// A weapon template written by hand: the base fields and the kind's own, all by their names, and
// copies (what the pools make) carry every one of them.
TEST(WeaponContent, WeaponsLoadFromSceneFilesAndCopiesKeepEveryField) {
    test::TestWorld world;
    // The id "dagger" serves two fields of different types: daggerHolder takes the entity's node
    // and daggerCollider its circle collider. The numbers differ from field to field within the
    // dagger, so two fields swapped by mistake would show up.
    const nlohmann::json doc = nlohmann::json::parse(R"({"entities": [
      {"id": "dagger", "active": false, "components": [
         {"type": "CircleCollider2D", "isTrigger": true},
         {"type": "DaggerController", "damage": 3, "range": 0.5, "attackRate": 1.2,
          "damageUpgradePercentage": 10, "rangeUpgradePercentage": 5, "attackRateUpgradePercentage": 110,
          "Upgrades": ["look1", "look2"], "currentUpgrade": "look1",
          "daggerHolder": "dagger", "daggerCollider": "dagger", "hitOnce": true}],
       "children": [{"id": "look1"}, {"id": "look2", "active": false}]},
      {"id": "spear", "components": [{"type": "CircleCollider2D"},
         {"type": "SpearController", "SpearCollider": "spear", "hitOnce": false, "damage": 4}]},
      {"id": "sword", "components": [{"type": "CircleCollider2D"},
         {"type": "SwordController", "swordCollider": "sword", "hitOnce": true, "range": 0.6}]},
      {"id": "bow", "components": [{"type": "BowController", "projectileType": "ArrowEnemy",
         "shootingPoint": "tip", "attackRate": 2}], "children": [{"id": "tip", "position": [0, 0.5]}]},
      {"id": "arrow", "components": [{"type": "CircleCollider2D", "isTrigger": true},
         {"type": "ProjectileController", "projectileType": "ArrowEnemy", "speed": 20,
          "anticipationSpeed": 10, "projectileCollider": "arrow"}]}
    ]})");
    world.AddSceneJson("Weapons", doc);
    engine::Scene& scene = world.Load("Weapons");
    // The streamed part is evaluated only when the assertion fails, so front() is never called on
    // an empty list.
    ASSERT_TRUE(world.loadErrors.empty()) << world.loadErrors.front();

    // The dagger entity is inactive in the scene, so Find has to return inactive entities too, or
    // this would dereference null.
    auto* dagger = scene.Find("dagger")->GetComponent<DaggerController>();
    engine::Entity& copy = scene.Instantiate(dagger->GetEntity());
    auto* clone = copy.GetComponent<DaggerController>();
    ASSERT_NE(clone, nullptr);
    EXPECT_FLOAT_EQ(clone->damage, 3.0f);
    EXPECT_FLOAT_EQ(clone->range, 0.5f);
    EXPECT_FLOAT_EQ(clone->attackRate, 1.2f);
    EXPECT_FLOAT_EQ(clone->damageUpgradePercentage, 10.0f);
    EXPECT_FLOAT_EQ(clone->rangeUpgradePercentage, 5.0f);
    EXPECT_FLOAT_EQ(clone->attackRateUpgradePercentage, 110.0f);
    ASSERT_EQ(clone->Upgrades.size(), 2u);
    // The second look must hang under the copy's node. A pointer copied as it stands would still
    // lead to the template's child, and levelling the copy would then switch the template's looks.
    EXPECT_EQ(clone->Upgrades[1]->GetNode().Parent(), &copy.GetNode()) << "links point into the copy";
    // Compared with the copy's own list, so currentUpgrade and Upgrades have to be redirected to
    // the same new entity.
    EXPECT_EQ(clone->currentUpgrade, clone->Upgrades[0]);
    EXPECT_EQ(clone->daggerHolder, &copy.GetNode());
    EXPECT_EQ(clone->daggerCollider, copy.GetComponent<engine::CircleCollider2D>());
    EXPECT_TRUE(clone->hitOnce);

    EXPECT_FLOAT_EQ(scene.Find("spear")->GetComponent<SpearController>()->damage, 4.0f);
    EXPECT_TRUE(scene.Find("sword")->GetComponent<SwordController>()->hitOnce);
    auto* bow = scene.Find("bow")->GetComponent<BowController>();
    // The scene holds the enum value as text, so this also covers the lookup from name to value.
    EXPECT_EQ(bow->projectileType, ProjectileType::ArrowEnemy);
    EXPECT_EQ(bow->shootingPoint, &scene.Find("tip")->GetNode());
    auto* arrow = scene.Find("arrow")->GetComponent<ProjectileController>();
    EXPECT_FLOAT_EQ(arrow->anticipationSpeed, 10.0f);
    EXPECT_EQ(arrow->projectileCollider, scene.Find("arrow")->GetComponent<engine::CircleCollider2D>());
}
