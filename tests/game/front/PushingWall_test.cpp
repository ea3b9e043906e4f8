/*
 * Tests the pushing wall against a running battle: which damage picture it shows, what a hit pays
 * and how the wall falls, how its speed reacts to the danger zone and to game over, and how speed
 * zones change it. The first test calls a pure function; the damage and movement tests share a rig
 * that builds a complete wall, and the zone test builds its own scene for each case. Time advances
 * only through explicit steps, so each check depends on the steps taken before it.
 */
#include "game/front/PushingWallController.h"

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "game/front/DangerZoneController.h"
#include "game/front/SpeedChangeZoneController.h"
#include "support/BattleFixture.h"

using namespace game;

using battle_test::Battle;
using battle_test::CurrencyLog;
using battle_test::GameOverLog;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A wall at (0, 8) with every editor-set part, its collider on its own (tagged) entity.
struct WallRig {
    // Owns the world in which the entities below live, so the raw pointers are good only as long
    // as the rig is.
    Battle b;
    PushingWallController* wall = nullptr;
    engine::TextLabel* label = nullptr;
    engine::SpriteRenderer* picture = nullptr;
    engine::Node* model = nullptr;

    // With the default speed of 0 the wall stays in place, so the damage tests are not disturbed
    // by movement.
    explicit WallRig(float hitPoints = 10.0f, float speed = 0.0f) {
        b.Load([&](engine::Scene& s) {
            engine::Entity& w = s.CreateEntity("wall");
            w.tag = "Gate";
            w.GetNode().SetLocalPosition({0.0f, 8.0f, 0.0f});
            wall = &w.AddComponent<PushingWallController>();
            wall->maxHitPoints = hitPoints;
            wall->speed = speed;
            wall->direction = {0.0f, -1.0f, 0.0f};
            auto& box = w.AddComponent<engine::BoxCollider2D>();
            box.isTrigger = true;
            wall->wallCollider = &box;
            model = &s.CreateEntity("model", &w.GetNode()).GetNode();
            wall->modelHolder = model;
            picture = &s.CreateEntity("picture", model).AddComponent<engine::SpriteRenderer>();
            wall->wallSpriteView = picture;
            // Ordered from most damaged to intact, because WallSpriteIndex returns 0 for the
            // fewest hit points and count - 1 for a full wall.
            wall->wallSprites = {"wall/broken", "wall/cracked", "wall/scratched", "wall/intact"};
            label = &s.CreateEntity("label", &w.GetNode()).AddComponent<engine::TextLabel>();
            wall->healthText = label;
            wall->hitEffect = &s.CreateEntity("hit", &w.GetNode()).AddComponent<engine::ParticleEffect>();
            wall->deathEffect = &s.CreateEntity("death", &w.GetNode()).AddComponent<engine::ParticleEffect>();
            wall->targetPoint = &w.GetNode();
        });
        // One frame runs before a test body starts, so positions read there are taken after that
        // first step.
        b.world.Step(1, kFrame);
    }
};

}  // namespace

TEST(WallPictures, ThePictureFollowsTheShareOfHitPointsLeft) {
    struct Case {
        float hitPoints;
        int count;
        int picture;
    };
    // The expected pictures fit share x count - 1, rounded half to even and kept at 0 or above.
    // With four pictures, 875 gives 2.5 and so 2, 625 gives 1.5 and also 2, and 375 gives 0.5 and
    // so 0. Values on both sides of each half pin the rounding, and -40 covers a wall hit past
    // zero.
    const Case cases[] = {
        {1000.0f, 4, 3}, {876.0f, 4, 3}, {875.0f, 4, 2}, {625.0f, 4, 2}, {624.0f, 4, 1}, {376.0f, 4, 1},
        {375.0f, 4, 0},  {250.0f, 4, 0}, {0.0f, 4, 0},   {-40.0f, 4, 0}, {1000.0f, 1, 0}, {10.0f, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PushingWallController::WallSpriteIndex(c.hitPoints, 1000.0f, c.count), c.picture)
            << c.hitPoints << " of 1000 with " << c.count << " pictures";
    EXPECT_EQ(PushingWallController::WallSpriteIndex(5.0f, 0.0f, 4), 0) << "no maximum: the most damaged";
}

TEST(WallDamage, EveryHitPaysItsDamageInMoneyButNeverMoreThanTheHitPointsLeft) {
    // The logs are declared before the rig, so they are in place before the wall exists and are
    // destroyed after it.
    CurrencyLog money;
    GameOverLog ends;
    WallRig rig(10.0f);
    EXPECT_EQ(rig.label->text, "10");

    rig.wall->TakeDamage(4.5f);
    ASSERT_EQ(money.coins.size(), 1u);
    EXPECT_TRUE(money.coins[0].isMoney);
    EXPECT_EQ(money.coins[0].value, 4) << "4.5 rounds to the even neighbour";
    EXPECT_EQ(rig.label->text, "5.5");
    EXPECT_EQ(rig.picture->sprite, "wall/cracked");

    // The hit is larger than what is left: payment is capped at 5.5, which rounds to the even 6,
    // while the hit points themselves go to 5.5 - 20 = -14.5. The label keeps that negative text
    // but is hidden.
    rig.wall->TakeDamage(20.0f);
    ASSERT_EQ(money.coins.size(), 2u);
    EXPECT_EQ(money.coins[1].value, 6) << "only the 5.5 that were left";
    EXPECT_EQ(rig.label->text, "-14.5");
    EXPECT_FALSE(rig.label->GetEntity().ActiveSelf());
    EXPECT_EQ(rig.picture->sprite, "wall/broken");
    EXPECT_FALSE(rig.wall->wallCollider->IsEnabled());
    EXPECT_EQ(rig.wall->deathEffect->GetNode().Parent(), nullptr) << "the collapse plays where the wall was";

    // The two waits put the checks at about 0.4 s and 0.6 s, on either side of the end of the
    // collapse. Game over is raised only then, not at the killing hit.
    rig.b.world.StepSeconds(0.4f, kFrame);
    EXPECT_TRUE(ends.calls.empty()) << "the collapse takes 0.5 s";
    rig.b.world.StepSeconds(0.2f, kFrame);
    ASSERT_EQ(ends.calls.size(), 1u);
    EXPECT_TRUE(ends.calls[0].first);
    EXPECT_EQ(ends.calls[0].second, nullptr);
    EXPECT_FALSE(rig.model->GetEntity().ActiveSelf());

    // A hit that still reaches the fallen wall (an arrow already on its way) changes nothing.
    rig.wall->TakeDamage(5.0f);
    rig.b.world.StepSeconds(1.0f, kFrame);
    EXPECT_EQ(money.coins.size(), 2u) << "no negative money";
    EXPECT_EQ(ends.calls.size(), 1u) << "no second win";
}

TEST(WallMovement, TheWallCreepsAtHalfSpeedWhileTheZoneWarnsAndStopsForGoodAtTheEnd) {
    WallRig rig(10.0f, 2.0f);
    PushingWallController& wall = *rig.wall;
    const float y0 = wall.GetNode().Position().y;
    // 30 frames are half a second, so speed 2 should move the wall down by 1. The tolerance of
    // 0.05 leaves room for about one frame of travel, 2/60.
    rig.b.world.Step(30, kFrame);
    EXPECT_NEAR(wall.GetNode().Position().y, y0 - 1.0f, 0.05f) << "direction x speed per second";

    DangerZoneController::e_OnDangerZoneStateChange.Invoke(true);
    EXPECT_FLOAT_EQ(wall.currentSpeed, 1.0f);
    DangerZoneController::e_OnDangerZoneStateChange.Invoke(false);
    EXPECT_FLOAT_EQ(wall.currentSpeed, 2.0f);
    // ChangeSpeed replaces the base speed as well as the current one, unlike the zone warning,
    // which halves only the current speed and gives it back afterwards.
    wall.ChangeSpeed(3.0f);
    EXPECT_FLOAT_EQ(wall.speed, 3.0f);
    EXPECT_FLOAT_EQ(wall.currentSpeed, 3.0f);

    GameManager::e_GameOver.Invoke(false, nullptr);
    EXPECT_FLOAT_EQ(wall.currentSpeed, 0.0f);
    // Both calls would normally set a running speed again, 5 here, so they show that the stop
    // after game over outlasts them.
    wall.ChangeSpeed(5.0f);
    DangerZoneController::e_OnDangerZoneStateChange.Invoke(false);
    const float stoppedAt = wall.GetNode().Position().y;
    rig.b.world.Step(30, kFrame);
    EXPECT_FLOAT_EQ(wall.GetNode().Position().y, stoppedAt) << "neither the zone nor a speed zone restarts it";
}

// Each case sends one visitor into the zone, then a second enemy, so both the choice of visitor
// and the single use are tested.
TEST(SpeedZones, TheFirstEnemyUnitOrTheWallToReachAZoneSetsTheWallSpeedOnce) {
    enum class Visitor { Enemy, Player, Gate };
    struct Case {
        Visitor first;
        bool applies;
    };
    const Case cases[] = {{Visitor::Enemy, true}, {Visitor::Player, false}, {Visitor::Gate, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.first));
        Battle b;
        PushingWallController* wall = nullptr;
        SpeedChangeZoneController* zone = nullptr;
        engine::Node* visitor = nullptr;
        engine::Node* secondEnemy = nullptr;
        b.Load([&](engine::Scene& s) {
            engine::Entity& w = s.CreateEntity("wall");
            w.GetNode().SetLocalPosition({0.0f, 9.0f, 0.0f});  // far from the zone
            wall = &w.AddComponent<PushingWallController>();
            wall->speed = 1.0f;
            // A zero direction keeps the wall where it is whatever its speed, so it cannot reach
            // the zone itself and the speed can be checked alone.
            wall->direction = {0.0f, 0.0f, 0.0f};

            engine::Entity& z = s.CreateEntity("zone");
            zone = &z.AddComponent<SpeedChangeZoneController>();
            zone->newSpeed = 4.0f;
            auto& area = z.AddComponent<engine::BoxCollider2D>();
            area.isTrigger = true;
            area.size = {4.0f, 1.0f};

            // The gate is a separate entity with just the tag and a collider, so it is recognised
            // by its tag and not by a wall controller.
            if (c.first == Visitor::Gate) {
                engine::Entity& gate = s.CreateEntity("gate");
                gate.tag = "Gate";
                gate.GetNode().SetLocalPosition({0.0f, 5.0f, 0.0f});
                gate.AddComponent<engine::BoxCollider2D>();
                visitor = &gate.GetNode();
            } else {
                visitor = &b.Unit(s, c.first == Visitor::Player, {0.0f, 5.0f, 0.0f}).GetNode();
            }
            secondEnemy = &b.Unit(s, false, {0.0f, -5.0f, 0.0f}).GetNode();
        });
        // Both visitors start 5 units away from the zone, outside its height of 1, and these
        // frames run before the first one is moved in. That makes the later contact a fresh entry.
        b.world.Step(2, kFrame);
        visitor->SetLocalY(0.0f);
        b.world.Step(3, kFrame);
        EXPECT_FLOAT_EQ(wall->speed, c.applies ? 4.0f : 1.0f);
        EXPECT_EQ(zone->GetEntity().ActiveSelf(), !c.applies);

        // The next enemy through: a used zone does nothing, an unused one acts now.
        wall->ChangeSpeed(1.0f);
        // The speed was just reset to 1, so a result of 4 can only come from this second visit.
        // After an enemy or the gate the zone is already inactive and 1 stays; after the player
        // unit it is still unused and sets 4.
        secondEnemy->SetLocalY(0.0f);
        b.world.Step(3, kFrame);
        EXPECT_FLOAT_EQ(wall->speed, c.applies ? 1.0f : 4.0f);
    }
}
