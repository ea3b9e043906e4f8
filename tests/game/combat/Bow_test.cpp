/*
 * Takes a bow through whole shots in a small simulated battle and checks where the arrow is, whom
 * it hurts and when it returns to its pool. Attack starts a draw; at its end an arrow leaves the
 * pool and hangs on the shooting point, is pulled back one unit, moves forward and is let go, and
 * only then takes over the bow's target. With the fixture's numbers the arrow appears about 0.2 s
 * after Attack and is released at about 0.5 s, so the times stepped in the tests fall before,
 * between or after those two moments.
 */
#include "game/combat/BowController.h"

#include <cmath>

#include <gtest/gtest.h>

#include "support/BattleFixture.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/combat/ProjectileController.h"
#include "game/pools/ProjectilePooler.h"

using namespace game;

using battle_test::Battle;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A bow standing alone at the origin (no unit: its own countdown stays out of the way), its
// shooting point half a unit up, and a projectile pool of two arrows.
struct Archery {
    Battle b;
    // These pointers are borrowed from the scene loaded into b, so they must not be used after b
    // is gone.
    BowController* bow = nullptr;
    ProjectilePooler* pooler = nullptr;
    BubbleController* near = nullptr;  // straight up, in the way
    BubbleController* far = nullptr;   // further up, behind it

    Archery() {
        b.Load([&](engine::Scene& s) {
            engine::Entity& arrowTemplate = s.CreateEntity("arrow");
            auto& arrow = arrowTemplate.AddComponent<ProjectileController>();
            arrow.projectileType = ProjectileType::ArrowPlayer;
            arrow.speed = 20.0f;
            arrow.anticipationSpeed = 10.0f;
            auto& tip = arrowTemplate.AddComponent<engine::CircleCollider2D>();
            tip.isTrigger = true;
            tip.radius = 0.1f;
            arrow.projectileCollider = &tip;
            // The template stays inactive so that it takes no part in the battle itself; the
            // arrows that fly are the pool's copies of it.
            arrowTemplate.SetActive(false);

            engine::Entity& pools = s.CreateEntity("pools");
            pooler = &pools.AddComponent<ProjectilePooler>();
            ObjectPoolItem<ProjectileController, ProjectileType> item;
            item.Tag = "arrows";
            item.PoolType = ProjectileType::ArrowPlayer;
            item.objectToPool = &arrow;
            item.amountToPool = 2;
            // push_back copies the item, so its fields have to be filled in by now, and the entry
            // must be in place before the first frame, when the copies are made.
            pooler->projectilePooler.Pools.push_back(item);

            engine::Entity& bowEntity = s.CreateEntity("bow");
            bow = &bowEntity.AddComponent<BowController>();
            bow->projectileType = ProjectileType::ArrowPlayer;
            bow->damage = 7.0f;
            bow->currentAttackRate = 0.4f;  // a draw of 0.2 s
            bow->shootingPoint = &s.CreateEntity("shootingPoint", &bowEntity.GetNode()).GetNode();
            bow->shootingPoint->SetLocalPosition({0.0f, 0.5f, 0.0f});

            near = &b.Unit(s, false, {0.0f, 3.0f, 0.0f});
            far = &b.Unit(s, false, {0.0f, 6.0f, 0.0f});
        });
        b.world.Step(1, kFrame);  // the pool makes its copies on its first frame
    }

    // A missing pool gives -1, so it can't pass for an empty one in the checks for 0 arrows.
    int ActiveArrows() const {
        return pooler->projectilePooler.GetActivePooledObjects(ProjectileType::ArrowPlayer).value_or(-1);
    }
    // The first active copy in the only pool, or null when none is out. The tests keep a single
    // arrow in use at a time, so the first is the one meant.
    ProjectileController* Arrow() const {
        for (ProjectileController* a : pooler->projectilePooler.Pools[0].PooledObjects)
            if (a->GetEntity().ActiveSelf()) return a;
        return nullptr;
    }
};

}  // namespace

TEST(Bow, TheArrowFliesAtTheTargetOfTheReleaseAndPassesThroughEveryoneElse) {
    Archery a;
    a.bow->target = &a.near->GetNode();
    a.bow->Attack();
    a.b.world.StepSeconds(0.1f, kFrame);
    a.bow->target = &a.far->GetNode();  // changes during the draw
    // 0.25 s after Attack: the 0.2 s draw is over, so the arrow is out, but its release is still
    // about 0.25 s away.
    a.b.world.StepSeconds(0.15f, kFrame);
    ProjectileController* arrow = a.Arrow();
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->GetNode().Parent(), a.bow->shootingPoint) << "rides on the bow until released";
    EXPECT_EQ(arrow->target, nullptr);
    arrow->GetNode().SetLocalScale(glm::vec3(0.4f));  // as a swelling bow leaves it

    // Enough for the release at about 0.5 s and the flight from y 0.5 to 6 at speed 20, at most
    // 0.275 s more.
    a.b.world.StepSeconds(1.0f, kFrame);
    EXPECT_EQ(arrow->GetNode().LocalScale(), glm::vec3(1.0f)) << "back in its pool at its own size";
    EXPECT_FLOAT_EQ(a.near->currentHitPoints, 100.0f) << "crossed on the way: no damage";
    // 100 hit points less the bow's damage of 7.
    EXPECT_FLOAT_EQ(a.far->currentHitPoints, 93.0f);
    EXPECT_EQ(a.ActiveArrows(), 0) << "back in the pool after the hit";
    EXPECT_FALSE(arrow->GetEntity().ActiveSelf());
    EXPECT_EQ(arrow->GetNode().Parent(), nullptr);
}

TEST(Bow, ThePullBackAndTheReturnMoveRunAtTheArrowsSpeeds) {
    Archery a;
    a.bow->target = &a.far->GetNode();
    a.bow->Attack();
    ProjectileController* arrow = nullptr;
    // Steps frame by frame so that the timing below starts on the frame the arrow appears. The
    // limit of 30 frames is 0.5 s, well past the 0.2 s draw.
    for (int i = 0; i < 30 && !arrow; ++i) {
        a.b.world.Step(1, kFrame);
        arrow = a.Arrow();
    }
    ASSERT_NE(arrow, nullptr) << "taken from the pool at the end of the draw";
    const float rest = 0.0f;  // it appears at the shooting point itself
    float pulledBackAt = -1.0f, releasedAt = -1.0f;
    for (int i = 1; i <= 40 && releasedAt < 0.0f; ++i) {
        a.b.world.Step(1, kFrame);
        // The position is local to the shooting point, so one unit back is y = -1 whichever way
        // the bow is turned. Only the first frame there counts.
        if (pulledBackAt < 0.0f && std::fabs(arrow->GetNode().LocalPosition().y - (rest - 1.0f)) < 1e-4f)
            pulledBackAt = i * kFrame;
        // Losing its parent marks the release: until then the arrow is a child of the shooting
        // point.
        if (!arrow->GetNode().Parent()) releasedAt = i * kFrame;
    }
    // anticipationSpeed 10 and speed 20: one unit back in 0.1 s, and forth in 0.05 s after 0.15 s.
    EXPECT_NEAR(pulledBackAt, 0.1f, 2 * kFrame);
    // 0.1 s back, 0.15 s held and 0.05 s forward add up to 0.3 s. Two frames of tolerance, about
    // 0.033 s, allow for events falling on whole frames.
    EXPECT_NEAR(releasedAt, 0.3f, 2 * kFrame);
    EXPECT_EQ(arrow->target, &a.far->GetNode());
    EXPECT_TRUE(arrow->projectileCollider->IsEnabled());
}

TEST(Bow, AnArrowWhoseTargetVanishesGoesBackWithoutHurtingAnyone) {
    Archery a;
    a.bow->target = &a.far->GetNode();
    a.bow->Attack();
    // About 0.05 s after the release the arrow has flown roughly one unit, so it is still short of
    // both units when its target goes.
    a.b.world.StepSeconds(0.55f, kFrame);  // drawn, pulled back and released
    ProjectileController* arrow = a.Arrow();
    ASSERT_NE(arrow, nullptr);
    ASSERT_EQ(arrow->target, &a.far->GetNode());
    a.far->GetEntity().SetActive(false);
    a.b.world.Step(1, kFrame);
    EXPECT_EQ(a.ActiveArrows(), 0);
    EXPECT_EQ(arrow->target, nullptr);
    // Longer than the rest of the flight would have taken, so a late hit would show up in the hit
    // points.
    a.b.world.StepSeconds(0.5f, kFrame);
    EXPECT_FLOAT_EQ(a.far->currentHitPoints, 100.0f);
    EXPECT_FLOAT_EQ(a.near->currentHitPoints, 100.0f);
}

TEST(Bow, AnArrowReleasedWithNoTargetGoesBackToThePoolAtOnce) {
    Archery a;
    a.bow->target = nullptr;
    a.bow->Attack();
    // 0.4 s lies between the end of the draw and the release, and the next 0.2 s carries it past
    // the release at about 0.5 s.
    a.b.world.StepSeconds(0.4f, kFrame);
    ASSERT_EQ(a.ActiveArrows(), 1) << "still on the bow";
    a.b.world.StepSeconds(0.2f, kFrame);
    EXPECT_EQ(a.ActiveArrows(), 0);
    a.bow->target = &a.far->GetNode();
    a.bow->Attack();
    a.b.world.StepSeconds(1.5f, kFrame);
    EXPECT_FLOAT_EQ(a.far->currentHitPoints, 93.0f) << "the copy is as good as new";
}

TEST(Bow, ItTurnsToItsTargetAndSwellsWhileItDraws) {
    Archery a;
    engine::Node& node = a.bow->GetNode();
    a.far->GetNode().SetPosition({3.0f, 3.0f, 0.0f});
    a.bow->target = &a.far->GetNode();
    // Tick is called directly, with no world step, so the bow must face its target within a single
    // call. From the origin, (3, 3) gives an up vector of (0.707, 0.707).
    a.bow->Tick();
    EXPECT_NEAR(node.Up().x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(node.Up().y, std::sqrt(0.5f), 1e-5f);
    a.far->GetNode().SetPosition({-4.0f, 0.0f, 0.0f});
    a.bow->Tick();
    EXPECT_NEAR(node.Up().x, -1.0f, 1e-5f);
    EXPECT_NEAR(node.Up().y, 0.0f, 1e-5f);

    // A draw of 0.2 s swells the bow to 1.15; after the release it shrinks back in as long.
    a.bow->Attack();
    // Halfway through the draw the scale must be clearly between 1 and 1.15; the wide bounds don't
    // tie the test to one curve of growth.
    a.b.world.StepSeconds(0.1f, kFrame);
    EXPECT_GT(node.LocalScale().x, 1.02f);
    EXPECT_LT(node.LocalScale().x, 1.13f);
    a.b.world.StepSeconds(0.1f, kFrame);
    EXPECT_NEAR(node.LocalScale().x, 1.15f, 1e-3f);
    EXPECT_EQ(node.LocalScale().x, node.LocalScale().y);
    // Shrinking back takes 0.2 s, which leaves 0.05 s to spare.
    a.b.world.StepSeconds(0.25f, kFrame);
    EXPECT_NEAR(node.LocalScale().x, 1.0f, 1e-3f);
}
