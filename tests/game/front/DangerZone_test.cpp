/*
 * Checks how the danger zone warns of approaching enemies and what happens when something touches
 * it. The warning tests step a ZoneRig and read the zone's reports, the sprite's colour and the
 * gradient's scale. The contact tests move a unit or the wall into the zone's trigger and read the
 * logs of lost battles and rewards. The logs are created before the battle they watch, so they
 * listen from its first frame and outlive it.
 */
#include "game/front/DangerZoneController.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/front/PushingWallController.h"
#include "support/BattleFixture.h"

using namespace game;

using battle_test::Battle;
using battle_test::CurrencyLog;
using battle_test::GameOverLog;

namespace {

// An exact binary fraction, so frame times add up without rounding.
constexpr float kFrame = 0.125f;

// Records every report of the zone.
class StateLog {
public:
    // The hook is static and outlives this object, so the destructor has to take the handler off
    // again.
    StateLog() { DangerZoneController::e_OnDangerZoneStateChange.Add<&StateLog::Report>(this); }
    ~StateLog() { DangerZoneController::e_OnDangerZoneStateChange.Remove<&StateLog::Report>(this); }
    // A copy would never have been added to the hook, yet its destructor would try to remove it.
    StateLog(const StateLog&) = delete;
    StateLog& operator=(const StateLog&) = delete;
    void Report(bool warning) { reports.push_back(warning); }
    std::vector<bool> reports;
};

// Blue has no red and red no blue, so during a fade the red channel reads directly as the part of
// the way covered.
const glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 1.0f};
const glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};

struct Placed {
    BubbleType kind;
    glm::vec3 at;
    bool isPlayer = false;
};

// A zone at (0, -8) that warns within 2 units, and the units given.
struct ZoneRig {
    Battle b;
    DangerZoneController* zone = nullptr;
    engine::SpriteRenderer* picture = nullptr;
    engine::Node* gradient = nullptr;
    std::vector<BubbleController*> units;

    explicit ZoneRig(const std::vector<Placed>& placed) {
        b.Load([&](engine::Scene& s) {
            engine::Entity& z = s.CreateEntity("zone");
            z.GetNode().SetLocalPosition({0.0f, -8.0f, 0.0f});
            zone = &z.AddComponent<DangerZoneController>();
            picture = &z.AddComponent<engine::SpriteRenderer>();
            picture->color = kBlue;
            zone->spriteView = picture;
            zone->flashColor = kRed;
            zone->flashActivationDistance = 2.0f;
            zone->flashSpeed = 2.0f;
            engine::Entity& g = s.CreateEntity("gradient", &z.GetNode());
            // The width of 3 differs from anything the pulse produces, so a test can see that only
            // the height is driven.
            g.GetNode().SetLocalScale({3.0f, 0.5f, 1.0f});
            // Starts hidden, so a visible gradient later on was switched on by the zone.
            g.SetActive(false);
            gradient = &g.GetNode();
            zone->gradientTransform = gradient;
            zone->gradientSize = {0.5f, 1.5f};
            zone->gradientSpeed = 2.0f;
            auto& area = z.AddComponent<engine::BoxCollider2D>();
            area.isTrigger = true;
            area.size = {10.0f, 0.5f};
            for (const Placed& p : placed) {
                BubbleController& u = b.Unit(s, p.isPlayer, p.at);
                u.bubbleType = p.kind;
                // Kept in the order of placed, so units[0] is the first one given.
                units.push_back(&u);
            }
        });
    }
};

}  // namespace

TEST(DangerZoneWarning, TheClosestEnemyAloneDecidesByItsHeightAboveTheZone) {
    using P = Placed;
    struct Case {
        const char* what;
        std::vector<Placed> enemies;
        bool warning;
    };
    // The zone is at -8 and warns within 2, so -6 is the limit and still counts. The unit 5 to the
    // side is only 0.5 above and warns. Money is passed over when the closest is sought: at -7 it
    // would warn, but the dagger at -3 decides.
    const Case cases[] = {
        {"exactly at the distance", {P{BubbleType::Dagger, {0.0f, -6.0f, 0.0f}}}, true},
        {"just beyond it", {P{BubbleType::Dagger, {0.0f, -5.9f, 0.0f}}}, false},
        {"far to the side but low", {P{BubbleType::Dagger, {5.0f, -7.5f, 0.0f}}}, true},
        // The first is closer in 3D (9.25 against 18.25) but 3 above; the low one does not count.
        {"closest first", {P{BubbleType::Dagger, {0.5f, -5.0f, 0.0f}}, P{BubbleType::Sword, {4.0f, -6.5f, 0.0f}}},
         false},
        {"money left out", {P{BubbleType::Money, {0.0f, -7.0f, 0.0f}}, P{BubbleType::Dagger, {0.0f, -3.0f, 0.0f}}},
         false},
        {"money alone", {P{BubbleType::Money, {0.0f, -7.0f, 0.0f}}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StateLog states;
        ZoneRig rig(c.enemies);
        rig.b.world.Step(1, kFrame);
        ASSERT_EQ(states.reports.size(), 1u) << "one report per frame";
        EXPECT_EQ(states.reports[0], c.warning);
        EXPECT_EQ(rig.gradient->GetEntity().ActiveSelf(), c.warning);
    }
}

TEST(DangerZoneWarning, TheColourFadesTowardsTheWarningAndTheGradientPulses) {
    ZoneRig rig({{BubbleType::Dagger, {0.0f, -7.0f, 0.0f}}});
    rig.b.world.Step(1, kFrame);
    // k = flashSpeed x frame = 0.25 of the way to red.
    EXPECT_FLOAT_EQ(rig.picture->color.r, 0.25f);
    EXPECT_FLOAT_EQ(rig.picture->color.b, 0.75f);
    // Each frame covers a quarter of the remaining way, not of the whole: 0.25 + 0.25 x 0.75 =
    // 0.4375.
    rig.b.world.Step(1, kFrame);
    EXPECT_FLOAT_EQ(rig.picture->color.r, 0.4375f) << "a quarter of what was left";

    // The height swings from 0.5 to 1.5 and back, once every 2 x 1 / 2 = 1 s of game time.
    for (int i = 0; i < 8; ++i) {
        rig.b.world.Step(1, kFrame);
        // One pulse lasts 1 s, so only the fraction of the elapsed second matters. It rises in the
        // first half and falls in the second: at 0.25 the height is 0.5 + 0.5 = 1, at 0.75 it is
        // 0.5 + 2 - 1.5 = 1 again.
        const float phase = std::fmod(engine::Time::Elapsed(), 1.0f);
        const float expected = 0.5f + (phase <= 0.5f ? 2.0f * phase : 2.0f - 2.0f * phase);
        EXPECT_NEAR(rig.gradient->LocalScale().y, expected, 1e-4f) << "at " << engine::Time::Elapsed();
        EXPECT_FLOAT_EQ(rig.gradient->LocalScale().x, 3.0f);
    }
}

TEST(DangerZoneWarning, TheTriangleWaveRisesAndFallsOverTwiceItsLength) {
    struct Case {
        float t, length, value;
    };
    // The period is twice the length: 7 over 2 is 3 into a period of 4, so it has fallen to 4 - 3
    // = 1. Negative times continue the same wave, -0.5 matching 1.5. A length of 0 must give 0,
    // since there is no period to divide by.
    const Case cases[] = {{0.0f, 1.0f, 0.0f}, {0.25f, 1.0f, 0.25f}, {1.0f, 1.0f, 1.0f}, {1.5f, 1.0f, 0.5f},
                          {2.0f, 1.0f, 0.0f}, {2.5f, 1.0f, 0.5f},   {-0.5f, 1.0f, 0.5f}, {7.0f, 2.0f, 1.0f},
                          {3.0f, 0.0f, 0.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DangerZoneController::Triangle(c.t, c.length), c.value) << c.t << " over " << c.length;
}

TEST(DangerZoneWarning, TheColourSnapsBackWhenTheLastEnemyDiesButFadesBackWhenItMovesAway) {
    for (bool dies : {true, false}) {
        SCOPED_TRACE(dies ? "dies" : "moves away");
        StateLog states;
        ZoneRig rig({{BubbleType::Dagger, {0.0f, -7.0f, 0.0f}}});
        // Four frames of warning bring the red to 1 - 0.75^4, about 0.68.
        rig.b.world.Step(4, kFrame);
        ASSERT_GT(rig.picture->color.r, 0.5f);
        if (dies)
            rig.units[0]->Death(true, false);
        else
            rig.units[0]->GetNode().SetLocalY(0.0f);
        rig.b.world.Step(1, kFrame);
        EXPECT_FALSE(states.reports.back());
        EXPECT_FALSE(rig.gradient->GetEntity().ActiveSelf());
        EXPECT_FLOAT_EQ(rig.gradient->LocalScale().y, 0.5f) << "the low end of the pulse";
        if (dies) {
            EXPECT_EQ(rig.picture->color, kBlue);
        } else {
            // The enemy is now 8 above the zone, so the colour is on its way back without having
            // arrived. One more frame of warning would have taken red to about 0.76, so the upper
            // bound tells that the fade has turned.
            EXPECT_GT(rig.picture->color.r, 0.0f);
            EXPECT_LT(rig.picture->color.r, 0.75f);
        }
    }
}

TEST(DangerZoneContacts, EnemyFightersLoseTheBattleMoneyUnitsPopAndPlayerUnitsDoNothing) {
    struct Case {
        BubbleType kind;
        bool isPlayer;
        bool loses;
        bool pops;
    };
    const Case cases[] = {
        {BubbleType::Dagger, false, true, false},
        {BubbleType::Money, false, false, true},
        {BubbleType::Dagger, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << BubbleTypeName(c.kind) << (c.isPlayer ? " player" : " enemy"));
        GameOverLog ends;
        CurrencyLog rewards;
        // The unit starts 4 above the zone, clear of the trigger, and is moved into it only after
        // two frames, so the contact begins during a step.
        ZoneRig rig({{c.kind, {0.0f, -4.0f, 0.0f}, c.isPlayer}});
        BubbleController* unit = rig.units[0];
        rig.b.world.Step(2, kFrame);
        unit->GetNode().SetLocalY(-8.0f);
        rig.b.world.Step(1, kFrame);
        ASSERT_EQ(ends.calls.size(), c.loses ? 1u : 0u);
        if (c.loses) {
            EXPECT_FALSE(ends.calls[0].first);
            EXPECT_EQ(ends.calls[0].second, unit) << "the unit that broke through is named";
        }
        // The loss is expected in the frame of the contact, but the pop gets another 0.75 s to
        // finish. A fighter that broke through stays active.
        rig.b.world.Step(6, kFrame);
        EXPECT_EQ(unit->GetEntity().ActiveSelf(), !c.pops);
        EXPECT_TRUE(rewards.coins.empty()) << "a money unit at the zone pays nothing";
    }
}

TEST(DangerZoneContacts, TheWallReachingTheZoneLosesTheBattleWithNoEnemyInSight) {
    GameOverLog ends;
    Battle b;
    PushingWallController* wall = nullptr;
    b.Load([&](engine::Scene& s) {
        engine::Entity& z = s.CreateEntity("zone");
        z.GetNode().SetLocalPosition({0.0f, -8.0f, 0.0f});
        z.AddComponent<DangerZoneController>();
        auto& area = z.AddComponent<engine::BoxCollider2D>();
        area.isTrigger = true;
        area.size = {10.0f, 0.5f};
        engine::Entity& w = s.CreateEntity("wall");
        w.tag = "Gate";
        w.GetNode().SetLocalPosition({0.0f, -5.0f, 0.0f});
        wall = &w.AddComponent<PushingWallController>();
        wall->maxHitPoints = 100.0f;
        // At speed 4 the wall can cover 4 units in the second stepped below, more than the 3
        // between it and the zone's centre, so the contact falls within that second.
        wall->speed = 4.0f;
        wall->direction = {0.0f, -1.0f, 0.0f};
        w.AddComponent<engine::BoxCollider2D>().size = {10.0f, 1.0f};
    });
    b.world.StepSeconds(1.0f, kFrame);
    ASSERT_EQ(ends.calls.size(), 1u);
    EXPECT_FALSE(ends.calls[0].first);
    // No unit caused this loss, so none is named.
    EXPECT_EQ(ends.calls[0].second, nullptr);
    const float y = wall->GetNode().Position().y;
    EXPECT_LT(y, -6.5f);
    // Half a second more would carry a moving wall 2 units further, so an unchanged height means
    // it has stopped.
    b.world.StepSeconds(0.5f, kFrame);
    EXPECT_FLOAT_EQ(wall->GetNode().Position().y, y) << "the wall stops with the battle";
}
