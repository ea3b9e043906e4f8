/*
 * Drives a shot UltraBubble through contacts and checks what each one does to it, to the unit or
 * wall it meets and to the reward log. The fixture loads a small grid, takes the ultra out of its
 * holder and shoots it upwards. Most tests then call the collision handlers directly, so no
 * contact depends on the physics steps. Time is stepped only afterwards, to let a death finish and
 * switch the entity off.
 */
#include "game/units/UltraBubble.h"

#include <gtest/gtest.h>

#include "UnitFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TrailRenderer.h"

using namespace game;

namespace {

using nlohmann::json;
using test::GridWorld;

class UltraTest : public ::testing::Test {
protected:
    void SetUp() override {
        g.AddTemplate("units/Test", test::UnitTemplate());
        g.AddTemplate("units/Ultra", test::UnitTemplate("UltraBubble", {{"damage", 30}}));
        g.withWall = true;
        // Every letter gets the plain template, then "u" alone is pointed at the ultra. Rows are
        // listed top first, so the enemies sit at y = 1 and the ultra at (4, 0).
        json looks = test::UnitLooks("units/Test");
        looks["u"] = "units/Ultra";
        g.LoadSection({{"rows", {"D*  M*  S*  d  .", " .   .   .   .  u"}}, {"units", looks}});
        EXPECT_TRUE(g.errors.empty()) << g.errors.front();
        // The wall exists only after LoadSection, so its collider is added here.
        g.wall->GetEntity().AddComponent<engine::BoxCollider2D>();
        ultra = dynamic_cast<UltraBubble*>(g.Unit(4, 0));
        // Loaded and shot.
        g.Holder(4, 0)->SetBubble(nullptr);
        ultra->GetNode().SetParent(nullptr, true);
        BubblesManager::e_RemoveUnit.Invoke(ultra);
        BubblesManager::e_AddUnit.Invoke(ultra);
        ultra->trailRenderer->GetEntity().SetActive(true);
        ultra->Shoot(glm::vec2(0.0f, 1.0f));
    }
    // Makes a bare collider that carries only a tag, with no wall component behind it.
    engine::Collider2D& Edge(const std::string& tag) {
        engine::Entity& e = g.world.Scene().CreateEntity(tag);
        e.tag = tag;
        return e.AddComponent<engine::BoxCollider2D>();
    }

    GridWorld g;
    UltraBubble* ultra = nullptr;
};

// Three enemies die but the kill total is 2, matching the two rewards that are not money.
TEST_F(UltraTest, ItKillsEveryEnemyItCrossesPaysEachRewardAndFliesOn) {
    ASSERT_NE(ultra, nullptr);
    BubbleController* dagger = g.Unit(0, 1);
    BubbleController* money = g.Unit(1, 1);
    BubbleController* spear = g.Unit(2, 1);
    ultra->HandleCollisionEnter(*dagger->bubbleCollider);
    ultra->OnTriggerEnter2D(*money->bubbleCollider);  // a trigger contact is handled alike
    ultra->HandleCollisionEnter(*spear->bubbleCollider);
    for (BubbleController* u : {dagger, money, spear}) EXPECT_TRUE(u->IsDying());
    EXPECT_TRUE(g.units->enemyUnits.empty());
    EXPECT_EQ(g.rewards.Count(true), 1) << "the money enemy pays money";
    EXPECT_EQ(g.rewards.Count(false), 2);
    EXPECT_EQ(g.rewards.kills, 2);
    EXPECT_TRUE(ultra->isShot) << "it never comes to rest";
    EXPECT_EQ(ultra->bubbleHolder, nullptr);
    EXPECT_FALSE(ultra->IsDying());
    // A dying unit stays active until its death has played out, so 0.6 s pass first.
    g.world.StepSeconds(0.6f, 0.01f);
    EXPECT_FALSE(dagger->GetEntity().ActiveSelf());
    EXPECT_TRUE(ultra->GetEntity().ActiveSelf());
}

TEST_F(UltraTest, APlayerUnitInItsWayIsLeftUnharmed) {
    BubbleController* friendUnit = g.Unit(3, 1);
    ultra->HandleCollisionEnter(*friendUnit->bubbleCollider);
    EXPECT_FALSE(friendUnit->IsDying());
    EXPECT_FLOAT_EQ(friendUnit->currentHitPoints, 10.0f);
    EXPECT_TRUE(ultra->isShot);
}

// The template's damage is 30, so a second counted contact would show as 60 and two hits.
TEST_F(UltraTest, AtTheWallItDealsItsDamageOnceAndPops) {
    engine::Collider2D& gate = *g.wall->GetEntity().GetComponent<engine::Collider2D>();
    ultra->HandleCollisionEnter(gate);
    ultra->HandleCollisionEnter(gate);  // a second contact of the same arrival
    EXPECT_FLOAT_EQ(g.wall->damageTaken, 30.0f);
    EXPECT_EQ(g.wall->hits, 1);
    EXPECT_FALSE(ultra->trailRenderer->GetEntity().ActiveSelf());
    EXPECT_NEAR(glm::length(ultra->rb->Velocity()), 0.0f, 1e-5f);
    EXPECT_TRUE(g.rewards.currency.empty()) << "a player unit pays nothing";
    g.world.StepSeconds(0.6f, 0.01f);
    EXPECT_FALSE(ultra->GetEntity().ActiveSelf());
}

TEST_F(UltraTest, AtTheTopEdgeItPopsWithoutDamage) {
    ultra->HandleCollisionEnter(Edge("TopWall"));
    EXPECT_TRUE(ultra->IsDying());
    EXPECT_EQ(g.wall->hits, 0);
    EXPECT_TRUE(g.rewards.currency.empty());
    g.world.StepSeconds(0.6f, 0.01f);
    EXPECT_FALSE(ultra->GetEntity().ActiveSelf());
}

// The edge shares the real wall's tag, yet that wall must record no hit.
TEST_F(UltraTest, AGateWithoutAWallStillEndsIt) {
    ultra->HandleCollisionEnter(Edge("Gate"));
    EXPECT_TRUE(ultra->IsDying());
    EXPECT_EQ(g.wall->hits, 0);
    g.world.StepSeconds(0.6f, 0.01f);
    EXPECT_FALSE(ultra->GetEntity().ActiveSelf());
}

// The same dagger contact kills while isShot is set.
TEST_F(UltraTest, OutOfFlightItHarmsNoEnemyButStillEndsAtTheWall) {
    ultra->isShot = false;
    BubbleController* dagger = g.Unit(0, 1);
    ultra->HandleCollisionEnter(*dagger->bubbleCollider);
    EXPECT_FALSE(dagger->IsDying());
    ultra->HandleCollisionEnter(Edge("TopWall"));
    EXPECT_TRUE(ultra->IsDying());
}

}  // namespace
