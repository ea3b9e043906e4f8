// Stopped time (time scale 0, as under the pause panel) freezes the battle: nothing that moves or
// counts down on game time may go on in real time.
#include <functional>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "game/combat/ProjectileController.h"
#include "game/front/PushingWallController.h"
#include "support/BattleFixture.h"

using namespace game;

using battle_test::Battle;
using battle_test::CountingWeapon;

namespace {

// Sixty steps of this length make one second.
constexpr float kFrame = 1.0f / 60.0f;

// The same four values are measured over a second at scale 0 and then at scale 1. The second pass
// proves that each of them does change when time runs, so the first cannot pass merely because
// nothing was happening.
TEST(StoppedTime, TheWallAWeaponAndAnArrowNeitherMoveNorAct) {
    Battle b;
    PushingWallController* wall = nullptr;
    CountingWeapon* weapon = nullptr;
    ProjectileController* arrow = nullptr;
    BubbleController* enemy = nullptr;
    b.Load([&](engine::Scene& s) {
        engine::Entity& w = s.CreateEntity("wall");
        w.GetNode().SetLocalPosition({6.0f, 8.0f, 0.0f});
        wall = &w.AddComponent<PushingWallController>();
        wall->maxHitPoints = 100.0f;
        wall->speed = 1.0f;
        wall->direction = {0.0f, -1.0f, 0.0f};
        wall->wallCollider = &w.AddComponent<engine::BoxCollider2D>();
        wall->wallCollider->isTrigger = true;

        BubbleController& player = b.Unit(s, true, {0.0f, 0.0f, 0.0f});
        weapon = &b.Weapon<CountingWeapon>(s, player);
        weapon->attackRate = 0.5f;
        weapon->range = 1.0f;
        enemy = &b.Unit(s, false, {0.0f, 2.0f, 0.0f});

        engine::Entity& a = s.CreateEntity("arrow");
        // It starts 5 below the enemy and 3 to the side, so its flight has a height to measure.
        a.GetNode().SetLocalPosition({-3.0f, -3.0f, 0.0f});
        arrow = &a.AddComponent<ProjectileController>();
        arrow->speed = 1.0f;
    });
    // The countdown has to be above 0 before the measuring starts, or a countdown running on in
    // stopped time could go unnoticed.
    b.world.Step(1, kFrame);  // the weapon's first attack, its countdown started
    arrow->target = &enemy->GetNode();  // in flight

    struct Row {
        const char* what;
        // The functions hold references to the pointers above and read the live value at each
        // call.
        std::function<float()> measure;
    };
    const Row rows[] = {
        {"the wall's height", [&] { return wall->GetNode().Position().y; }},
        {"the weapon's countdown", [&] { return weapon->nextAttack; }},
        {"the weapon's attacks", [&] { return static_cast<float>(weapon->attacks); }},
        {"the arrow's height", [&] { return arrow->GetNode().Position().y; }},
    };
    // Scale 1 comes last, which also leaves the shared time scale running for the tests after this
    // one.
    for (float scale : {0.0f, 1.0f}) {
        engine::Time::SetScale(scale);
        float before[std::size(rows)];
        for (size_t i = 0; i < std::size(rows); ++i) before[i] = rows[i].measure();
        b.world.Step(60, kFrame);
        for (size_t i = 0; i < std::size(rows); ++i) {
            // The comparison is exact: in stopped time not even a rounding-sized change is
            // allowed.
            if (scale == 0.0f)
                EXPECT_EQ(rows[i].measure(), before[i]) << rows[i].what << " changed in stopped time";
            else
                EXPECT_NE(rows[i].measure(), before[i]) << rows[i].what << " stands still in running time";
        }
    }
}

}  // namespace
