/*
 * Checks dagger, spear and sword attacks from two sides: how node and collider move during an
 * attack, and whom a contact hurts. The timing tests put one weapon in a MeleeRig, call Attack,
 * let Record step the world into a list of samples, then use First to find the frame where
 * something changed and compare its time with the expected one. The hit tests build armed units in
 * a Battle; all but the last call OnTriggerEnter2D themselves, while the last lets real overlaps
 * raise the hits. The expected times in the timing tests hold for the rig's interval of 1.6 s.
 */
#include <cmath>
#include <functional>

#include <gtest/gtest.h>

#include "support/BattleFixture.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/combat/DaggerController.h"
#include "game/combat/SpearController.h"
#include "game/combat/SwordController.h"
#include "game/front/PushingWallController.h"

using namespace game;

using battle_test::Battle;

namespace {

constexpr float kFrame = 0.01f;

// Shortest way round between two angles in degrees, from 0 to 180, so it makes no difference
// whether a node reports -15 or 345: their difference of 360 becomes 0. For 350 and 0 the
// difference is 350, which turns into 10.
float AngleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// What a weapon's node and collider did, frame by frame, during one attack.
struct Sample {
    float time;
    bool colliderOn;
    float y;
    float angle;
    float scale;
};

// Steps the world itself, so Attack has to be called first; sample 0 is taken before any step and
// shows the state Attack left behind. Sample i belongs to time i * kFrame, so s[40] is the state
// at 0.4 s.
std::vector<Sample> Record(test::TestWorld& world, engine::Node& node, engine::Collider2D& collider, float seconds) {
    std::vector<Sample> samples;
    samples.push_back({0.0f, collider.IsEnabled(), node.LocalPosition().y, node.LocalAngle(), node.LocalScale().x});
    // Half a frame is added because the cast drops the fraction: a quotient that float rounding
    // leaves just under 140 still gives 140 frames.
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 1; i <= frames; ++i) {
        world.Step(1, kFrame);
        samples.push_back({i * kFrame, collider.IsEnabled(), node.LocalPosition().y, node.LocalAngle(), node.LocalScale().x});
    }
    return samples;
}

// The index of the first sample at or after `from` that satisfies `test`, or -1.
int First(const std::vector<Sample>& s, size_t from, const std::function<bool(const Sample&)>& test) {
    // A `from` past the end skips the loop and also gives -1, so callers assert the result before
    // using it as an index.
    for (size_t i = from; i < s.size(); ++i)
        if (test(s[i])) return static_cast<int>(i);
    return -1;
}

// A melee weapon alone on an entity, with its collider switched off at rest and T = 1.6 s.
template <class W>
struct MeleeRig {
    // Owns the scene that the pointers below lead into, so they are good only while the rig lives.
    Battle b;
    W* weapon = nullptr;
    engine::CircleCollider2D* collider = nullptr;
    engine::Node* holder = nullptr;  // the dagger's spinning node

    explicit MeleeRig(float restY = 0.25f) {
        b.Load([&](engine::Scene& s) {
            engine::Entity& e = s.CreateEntity("weapon");
            e.GetNode().SetLocalY(restY);
            weapon = &e.AddComponent<W>();
            collider = &e.AddComponent<engine::CircleCollider2D>();
            collider->isTrigger = true;
            // Off before the first frame, so a collider found on later was switched on by the
            // attack.
            collider->SetEnabled(false);
            holder = &s.CreateEntity("holder").GetNode();
        });
        b.world.Step(1, kFrame);  // first frame: the rest point is recorded
        // Written after start-up, when a weapon works out its own currentAttackRate. Every time
        // expected in the timing tests depends on this value; 1.2 s, for example, is three
        // quarters of it.
        weapon->currentAttackRate = 1.6f;
    }
};

}  // namespace

TEST(MeleeTimings, TheDaggerSpinsOnceIn1Point2SecondsWithItsBladeOn) {
    MeleeRig<DaggerController> rig;
    rig.weapon->daggerCollider = rig.collider;
    rig.weapon->daggerHolder = rig.holder;
    rig.weapon->Attack();
    EXPECT_TRUE(rig.collider->IsEnabled()) << "the blade is on from the start";
    // Attack has already switched the blade on, so sample 0 counts as on and the search for the
    // first off sample can start at 0. The recording runs 0.2 s past the expected end.
    auto s = Record(rig.b.world, *rig.holder, *rig.collider, 1.4f);
    const int off = First(s, 0, [](const Sample& x) { return !x.colliderOn; });
    ASSERT_GE(off, 0);
    EXPECT_NEAR(s[off].time, 1.2f, 0.03f);
    // An even turn of 360 degrees in 1.2 s would stand at 120 after 0.4 s. Without this check a
    // dagger that never moved would pass the next one, since a full turn also ends at angle 0.
    EXPECT_GT(AngleGap(s[40].angle, 0.0f), 90.0f) << "a third of the way in it is well round";
    EXPECT_LT(AngleGap(s[off].angle, 0.0f), 0.01f) << "one full turn";
}

// One recording shows three phases: back by 0.7 until 0.3 s, forward to 0.7 beyond the rest point
// until 0.9 s, and home by 1.2 s with the collider on during this last stretch.
TEST(MeleeTimings, TheSpearPullsBackThrustsAndHitsWhileItRetracts) {
    const float y0 = 0.25f;
    MeleeRig<SpearController> rig(y0);
    rig.weapon->SpearCollider = rig.collider;
    // Turned and grown by whatever happened before: the retraction brings both back.
    rig.weapon->GetNode().SetLocalAngle(40.0f);
    rig.weapon->GetNode().SetLocalScale(glm::vec3(1.4f));
    rig.weapon->Attack();
    auto s = Record(rig.b.world, rig.weapon->GetNode(), *rig.collider, 1.6f);

    const int back = First(s, 0, [&](const Sample& x) { return std::fabs(x.y - (y0 - 0.7f)) < 1e-4f; });
    ASSERT_GE(back, 0);
    EXPECT_NEAR(s[back].time, 0.3f, 0.03f) << "pull-back";
    const int on = First(s, 0, [](const Sample& x) { return x.colliderOn; });
    // Greater than 0 rules out both the -1 of a failed search and a collider that was on from the
    // start, and it keeps s[on - 1] a valid index.
    ASSERT_GT(on, 0);
    EXPECT_NEAR(s[on].time, 0.9f, 0.03f) << "thrust";
    // Full extension is read one sample early, because by the sample that first shows the collider
    // on, the way back may already have begun.
    EXPECT_NEAR(s[on - 1].y, y0 + 0.7f, 1e-4f) << "the window opens at full extension";
    // The search starts at `on`: the collider is also off before the thrust ends, so a search from
    // 0 would return sample 0.
    const int off = First(s, on, [](const Sample& x) { return !x.colliderOn; });
    ASSERT_GT(off, 0);
    EXPECT_NEAR(s[off].time, 1.2f, 0.03f) << "retraction";
    EXPECT_NEAR(s[off].y, y0, 1e-4f);
    // Both return over half the attack (0.6 s) from the full extension on.
    EXPECT_GT(AngleGap(s[on].angle, 0.0f), 30.0f) << "still turned when the thrust ends";
    // Turn and scale go on changing after the spear is home. Starting at 0.9 s and lasting 0.6 s,
    // they finish at about 1.5 s, so some angle is left here and only the last sample, at 1.6 s,
    // has to show angle 0 and scale 1.
    EXPECT_GT(AngleGap(s[off].angle, 0.0f), 1.0f);
    EXPECT_LT(AngleGap(s.back().angle, 0.0f), 0.01f);
    EXPECT_NEAR(s.back().scale, 1.0f, 1e-4f);
}

TEST(MeleeTimings, TheSwordTiltsBothWaysWhileItLungesThenHitsOnTheWayBack) {
    const float y0 = 0.25f;
    MeleeRig<SwordController> rig(y0);
    rig.weapon->swordCollider = rig.collider;
    rig.weapon->Attack();
    auto s = Record(rig.b.world, rig.weapon->GetNode(), *rig.collider, 1.4f);

    // The first tilt peaks halfway through the lunge. The opposite tilt of 15 degrees is reached
    // together with full extension and the largest scale, just before the collider comes on.
    const int left = First(s, 0, [](const Sample& x) { return AngleGap(x.angle, -15.0f) < 0.01f; });
    ASSERT_GE(left, 0);
    EXPECT_NEAR(s[left].time, 0.3f, 0.03f);
    const int on = First(s, 0, [](const Sample& x) { return x.colliderOn; });
    ASSERT_GT(on, 0);
    EXPECT_NEAR(s[on].time, 0.6f, 0.03f) << "lunge";
    EXPECT_LT(AngleGap(s[on - 1].angle, 15.0f), 0.01f);
    EXPECT_NEAR(s[on - 1].y, y0 + 0.7f, 1e-4f);
    EXPECT_NEAR(s[on - 1].scale, 1.15f, 1e-4f);
    const int off = First(s, on, [](const Sample& x) { return !x.colliderOn; });
    ASSERT_GT(off, 0);
    EXPECT_NEAR(s[off].time, 1.2f, 0.03f) << "return";
    EXPECT_NEAR(s[off].y, y0, 1e-4f);
    EXPECT_LT(AngleGap(s[off].angle, 0.0f), 0.01f);
    EXPECT_NEAR(s[off].scale, 1.0f, 1e-4f);
}

namespace {

// Can take damage but is neither a unit nor a wall. The two sides treat it differently: a player's
// weapon spares it, an enemy's weapon hurts it.
class PlainTarget : public engine::Component, public IDamageable {
public:
    float taken = 0.0f;
    void TakeDamage(float damage) override { taken += damage; }
};

enum class Other { EnemyUnit, PlayerUnit, Wall, Plain, NotDamageable };

}  // namespace

TEST(MeleeHitRule, OnlyTheOtherSideTakesDamage) {
    struct Case {
        bool holderIsPlayer;
        Other other;
        bool hurt;
    };
    // The rule is not symmetrical. The wall is hurt by the player's weapon only, and the plain
    // target by the enemy's weapon only; units are hurt just by the opposite side.
    const Case cases[] = {
        {true, Other::EnemyUnit, true},   {true, Other::PlayerUnit, false}, {true, Other::Wall, true},
        {true, Other::Plain, false},      {false, Other::PlayerUnit, true}, {false, Other::EnemyUnit, false},
        {false, Other::Wall, false},      {false, Other::Plain, true},      {true, Other::NotDamageable, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "holder player " << c.holderIsPlayer << " other " << static_cast<int>(c.other));
        Battle b;
        DaggerController* dagger = nullptr;
        engine::Collider2D* otherCollider = nullptr;
        // Filled inside the scene builder but called after it has returned. The lambdas refer to
        // components of the scene, not to the builder's locals, so they stay usable as long as b
        // does.
        std::function<float()> damageTaken;
        b.Load([&](engine::Scene& s) {
            BubbleController& holder = b.Unit(s, c.holderIsPlayer, {0.0f, 0.0f, 0.0f});
            dagger = &b.Weapon<DaggerController>(s, holder);
            dagger->damage = 5.0f;
            dagger->daggerCollider = &dagger->GetEntity().AddComponent<engine::CircleCollider2D>();
            dagger->daggerCollider->isTrigger = true;
            switch (c.other) {
                case Other::EnemyUnit:
                case Other::PlayerUnit: {
                    BubbleController& u = b.Unit(s, c.other == Other::PlayerUnit, {5.0f, 0.0f, 0.0f});
                    otherCollider = u.bubbleCollider;
                    damageTaken = [&u] { return 100.0f - u.currentHitPoints; };
                    break;
                }
                case Other::Wall: {
                    engine::Entity& w = s.CreateEntity("wall");
                    w.tag = "Gate";
                    w.GetNode().SetLocalPosition({5.0f, 0.0f, 0.0f});
                    auto& wall = w.AddComponent<PushingWallController>();
                    // Only the maximum is set, yet damage is read as 100 minus currentHitPoints,
                    // so the wall has to fill its hit points from the maximum before the contact.
                    wall.maxHitPoints = 100.0f;
                    otherCollider = &w.AddComponent<engine::CircleCollider2D>();
                    damageTaken = [&wall] { return 100.0f - wall.currentHitPoints; };
                    break;
                }
                case Other::Plain:
                case Other::NotDamageable: {
                    engine::Entity& e = s.CreateEntity("thing");
                    e.GetNode().SetLocalPosition({5.0f, 0.0f, 0.0f});
                    // Without a PlainTarget there is nothing to read and the lambda gives a fixed
                    // 0, so this case shows just that the contact is handled without a damageable
                    // component.
                    PlainTarget* plain = c.other == Other::Plain ? &e.AddComponent<PlainTarget>() : nullptr;
                    otherCollider = &e.AddComponent<engine::CircleCollider2D>();
                    damageTaken = [plain] { return plain ? plain->taken : 0.0f; };
                    break;
                }
            }
        });
        b.world.Step(1, kFrame);
        dagger->OnTriggerEnter2D(*otherCollider);
        EXPECT_FLOAT_EQ(damageTaken(), c.hurt ? 5.0f : 0.0f);
    }
}

TEST(MeleeHitRule, HitOnceEndsTheWindowAfterTheFirstHitForEveryMeleeWeapon) {
    enum Kind { Dagger, Spear, Sword };
    for (Kind kind : {Dagger, Spear, Sword}) {
        SCOPED_TRACE(kind);
        Battle b;
        WeaponController* weapon = nullptr;
        engine::CircleCollider2D* blade = nullptr;
        BubbleController* first = nullptr;
        BubbleController* second = nullptr;
        b.Load([&](engine::Scene& s) {
            BubbleController& holder = b.Unit(s, true, {0.0f, 0.0f, 0.0f});
            engine::Entity& e = s.CreateEntity("weapon", &holder.GetNode());
            blade = &e.AddComponent<engine::CircleCollider2D>();
            blade->isTrigger = true;
            // The collider field has a different name in each class, so it is set through the
            // concrete type before the rest of the test works through WeaponController.
            if (kind == Dagger) {
                auto& w = e.AddComponent<DaggerController>();
                w.daggerCollider = blade;
                w.hitOnce = true;
                weapon = &w;
            } else if (kind == Spear) {
                auto& w = e.AddComponent<SpearController>();
                w.SpearCollider = blade;
                w.hitOnce = true;
                weapon = &w;
            } else {
                auto& w = e.AddComponent<SwordController>();
                w.swordCollider = blade;
                w.hitOnce = true;
                weapon = &w;
            }
            holder.weapon = weapon;
            weapon->damage = 5.0f;
            first = &b.Unit(s, false, {5.0f, 0.0f, 0.0f});
            second = &b.Unit(s, false, {-5.0f, 0.0f, 0.0f});
        });
        weapon->OnTriggerEnter2D(*first->bubbleCollider);
        EXPECT_FALSE(blade->IsEnabled());
        // No frame passes between the two contacts, and calling the handler directly goes past the
        // physics. The weapon itself has to refuse the second hit, even though its blade is
        // already off.
        weapon->OnTriggerEnter2D(*second->bubbleCollider);
        EXPECT_FLOAT_EQ(first->currentHitPoints, 95.0f);
        EXPECT_FLOAT_EQ(second->currentHitPoints, 100.0f) << "nothing more in the same attack";
    }
}

TEST(MeleeHitRule, ADaggerSpinHitsEveryEnemyItTouchesUnlessItHitsOnce) {
    for (bool hitOnce : {false, true}) {
        SCOPED_TRACE(hitOnce ? "hit once" : "hit all");
        Battle b;
        DaggerController* dagger = nullptr;
        BubbleController* left = nullptr;
        BubbleController* right = nullptr;
        b.Load([&](engine::Scene& s) {
            BubbleController& holder = b.Unit(s, true, {0.0f, 0.0f, 0.0f});
            dagger = &b.Weapon<DaggerController>(s, holder);
            dagger->damage = 5.0f;
            dagger->hitOnce = hitOnce;
            auto& blade = dagger->GetEntity().AddComponent<engine::CircleCollider2D>();
            blade.isTrigger = true;
            // Reaches past both enemies' centres at 0.9 to either side, so one spin overlaps the
            // two of them at once and the hits come from the physics.
            blade.radius = 1.0f;
            blade.SetEnabled(false);
            dagger->daggerCollider = &blade;
            dagger->daggerHolder = &dagger->GetNode();
            left = &b.Unit(s, false, {-0.9f, 0.0f, 0.0f});
            right = &b.Unit(s, false, {0.9f, 0.0f, 0.0f});
        });
        b.world.Step(1, kFrame);
        // Two spins, called directly: the weapon's own countdown is not under test here.
        for (int attack = 1; attack <= 2; ++attack) {
            // In the proportion of 1.2 s to 1.6 s a spin at this rate lasts 0.15 s, so the 0.3 s
            // stepped below covers it and leaves the blade off before the next attack.
            dagger->currentAttackRate = 0.2f;
            dagger->Attack();
            b.world.StepSeconds(0.3f, kFrame);
            // Adding up the losses of both enemies makes the check independent of which one is hit
            // first. After two attacks that hit all, 20 points are gone, which is 4 hits; with
            // hitOnce it is 10 points and 2 hits.
            const float hits = (200.0f - left->currentHitPoints - right->currentHitPoints) / 5.0f;
            EXPECT_FLOAT_EQ(hits, hitOnce ? attack : 2.0f * attack) << "after attack " << attack;
        }
    }
}
