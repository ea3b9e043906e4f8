// Ray, circle and sphere casts, overlaps and layer masks, and colliders that follow their nodes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>

#include "PhysicsFixture.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"

using namespace physics_test;
using engine::Physics2D;

namespace {

constexpr int kWallsLayer = 6;  // a layer of its own, as the aim preview's edges have

class QueriesTest : public ::testing::Test {
protected:
    test::TestWorld world;
    engine::Scene& Load(std::function<void(engine::Scene&)> build) {
        engine::Scene& s = world.LoadWith(std::move(build));
        world.Step(1, 0.02f);
        return s;
    }
};

TEST_F(QueriesTest, RaycastHonoursLayerMasks) {
    // Three walls in a row along +y: layer 2 nearest, then layer 0, then layer 6.
    engine::BoxCollider2D *ignored = nullptr, *plain = nullptr, *walls = nullptr;
    Load([&](engine::Scene& s) {
        ignored = &Box(s, "ignored", {0, 2}, {4, 1}, engine::Layers::kIgnoreRaycast);
        plain = &Box(s, "plain", {0, 4}, {4, 1}, 0);
        walls = &Box(s, "walls", {0, 6}, {4, 1}, kWallsLayer);
    });
    struct Case {
        int mask;
        engine::Collider2D* expected;
    };
    const Case cases[] = {
        {64, walls},                                 // the preview's edge test: layer 6 only
        {-5, plain},                                 // every layer but 2
        {Physics2D::kDefaultRaycastLayers, plain},  // the default is the same
        {~0, ignored},                               // all layers
        {1 << 9, nullptr},                           // nothing on layer 9
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        auto hit = Physics2D::Raycast({0, 0}, {0, 1}, 100.0f, c.mask);
        EXPECT_EQ(hit.collider, c.expected);
        EXPECT_EQ(static_cast<bool>(hit), c.expected != nullptr);
    }
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}).collider, plain);
}

TEST_F(QueriesTest, RaycastReportsPointNormalDistanceAndStartsInside) {
    engine::BoxCollider2D* box = nullptr;
    Load([&](engine::Scene& s) { box = &Box(s, "box", {0, 5}, {2, 2}); });

    auto hit = Physics2D::Raycast({0, 0}, {0, 3}, 10.0f);  // direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.point.x, 0.0f, 1e-4f);
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-5f);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.fraction, 0.4f, 1e-5f);

    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, 3.9f));         // too short
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, -1}));              // the other way
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}));               // no direction
    EXPECT_TRUE(Physics2D::Raycast({0, -900}, {0, 1}));             // "unlimited" reaches far
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}, std::nanf("")));

    // Inside the box: distance 0, normal against the ray.
    auto inside = Physics2D::Raycast({0.5f, 5}, {1, 0});
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside.collider, box);
    EXPECT_EQ(inside.distance, 0.0f);
    EXPECT_NEAR(inside.normal.x, -1.0f, 1e-6f);

    const engine::Bounds2D bounds = box->Bounds();
    EXPECT_NEAR(bounds.min.x, -1.0f, 0.02f);
    EXPECT_NEAR(bounds.min.y, 4.0f, 0.02f);
    EXPECT_NEAR(bounds.max.y, 6.0f, 0.02f);
    EXPECT_TRUE(box->OverlapPoint({0.9f, 5.9f}));
    EXPECT_FALSE(box->OverlapPoint({1.1f, 5}));

    // A disabled collider is out of the world until enabled again.
    box->SetEnabled(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}));
    box->SetEnabled(true);
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {0, 1}));

    // Triggers are hit unless the setting says otherwise.
    box->isTrigger = true;
    Physics2D::SyncTransforms();
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {0, 1}));
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}));
}

TEST_F(QueriesTest, RaycastAllSortsByDistanceAndKeepsTheNearestWhenFull) {
    Load([&](engine::Scene& s) {
        Box(s, "far", {0, 6}, {4, 1});
        Box(s, "near", {0, 2}, {4, 1});
        Box(s, "mid", {0, 4}, {4, 1});
    });
    std::array<engine::RaycastHit2D, 4> all{};
    ASSERT_EQ(Physics2D::RaycastAll({0, 0}, {0, 1}, 100.0f, all), 3);
    EXPECT_EQ(all[0].collider->GetEntity().name, "near");
    EXPECT_EQ(all[1].collider->GetEntity().name, "mid");
    EXPECT_EQ(all[2].collider->GetEntity().name, "far");
    EXPECT_NEAR(all[1].distance, 3.5f, 1e-4f);

    std::array<engine::RaycastHit2D, 2> two{};
    ASSERT_EQ(Physics2D::RaycastAll({0, 0}, {0, 1}, 100.0f, two), 2);
    EXPECT_EQ(two[0].collider->GetEntity().name, "near");
    EXPECT_EQ(two[1].collider->GetEntity().name, "mid");
}

TEST_F(QueriesTest, MovedParentCarriesItsChildrensColliders) {
    engine::Entity* grid = nullptr;
    engine::BoxCollider2D* cell = nullptr;
    Load([&](engine::Scene& s) {
        grid = &Make(s, "grid", {0, 0});
        cell = &Box(s, "cell", {0, 5}, {1, 1}, 0, false, &grid->GetNode());
    });
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {0, 1}).collider, cell);

    grid->GetNode().SetPosition({3, -1, 0});
    world.Step(1, 0.02f);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}));
    auto hit = Physics2D::Raycast({3, 0}, {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, cell);
    EXPECT_NEAR(hit.point.y, 3.5f, 1e-4f);

    // Turned and scaled with its parent: the grid at 90 degrees puts the cell on -x, twice as big.
    grid->GetNode().SetPosition({0, 0, 0});
    grid->GetNode().SetLocalAngle(90.0f);
    grid->GetNode().SetLocalScale({2, 2, 1});
    world.Step(1, 0.02f);
    auto turned = Physics2D::Raycast({0, 0}, {-1, 0});
    ASSERT_TRUE(turned);
    EXPECT_NEAR(turned.point.x, -9.0f, 1e-3f);  // centre at -10, half size 1

    // Re-parenting keeps the world place, and deactivating removes the collider.
    cell->GetNode().SetParent(nullptr);
    grid->GetNode().SetPosition({50, 0, 0});
    world.Step(1, 0.02f);
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {-1, 0}));
    cell->GetEntity().SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}));
    cell->GetEntity().SetActive(true);
    EXPECT_TRUE(Physics2D::Raycast({0, 0}, {-1, 0}));  // seen at once, not only after a step
}

// A shape follows each of its inputs at the next step: its fields, its node's scale (mirrored too)
// and its parent's, whether or not a body stands on its node.
TEST_F(QueriesTest, ShapeFollowsItsFieldsAndScales) {
    for (bool withBody : {false, true}) {
        SCOPED_TRACE(withBody ? "body on its node" : "no body");
        engine::Entity* parent = nullptr;
        engine::BoxCollider2D* box = nullptr;
        Load([&](engine::Scene& s) {
            parent = &Make(s, "parent", {0, 0});
            box = &Box(s, "box", {0, 0}, {1, 1}, 0, false, &parent->GetNode());
            if (withBody) box->GetEntity().AddComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
        });
        engine::Node& node = box->GetNode();
        struct Change {
            const char* what;
            std::function<void()> apply;
            float minX, maxX;  // the box's extent along x afterwards
        };
        const Change changes[] = {
            {"size", [&] { box->size = {2, 1}; }, -1, 1},
            {"offset", [&] { box->offset = {1, 0}; }, 0, 2},
            {"own scale", [&] { node.SetLocalScale({2, 1, 1}); }, 0, 4},
            {"mirrored", [&] { node.SetLocalScale({-2, 1, 1}); }, -4, 0},
            {"parent's scale", [&] { parent->GetNode().SetLocalScale({0.5f, 1, 1}); }, -2, 0},
            {"scaled to nothing", [&] { node.SetLocalScale({0, 1, 1}); }, 0, 0},  // no shape: a box at the node
            {"and back", [&] { node.SetLocalScale({1, 1, 1}); }, 0, 1},
        };
        for (const Change& c : changes) {
            SCOPED_TRACE(c.what);
            c.apply();
            world.Step(1, 0.02f);
            const engine::Bounds2D b = box->Bounds();
            EXPECT_NEAR(b.min.x, c.minX, 0.02f);
            EXPECT_NEAR(b.max.x, c.maxX, 0.02f);
        }
    }
}

TEST_F(QueriesTest, EdgePointsSetAtRunTimeReplaceTheSegments) {
    engine::EdgeCollider2D* edge = nullptr;
    Load([&](engine::Scene& s) { edge = &Edge(s, "edge", {{-5, 3}, {5, 3}}); });
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {0, 1}).distance, 3.0f, 1e-4f);

    edge->SetPoints({{5, 9}, {-5, 9}, {-5, -9}});  // top right to top left, then down the left side
    auto up = Physics2D::Raycast({0, 0}, {0, 1});
    ASSERT_TRUE(up);
    EXPECT_NEAR(up.distance, 9.0f, 1e-4f);
    EXPECT_NEAR(up.normal.y, -1.0f, 1e-5f);  // faces the ray whichever way the segment runs
    auto left = Physics2D::Raycast({0, 0}, {-1, 0}, Physics2D::kUnlimited, 64);
    EXPECT_FALSE(left);  // layer 0, not 6
    EXPECT_NEAR(Physics2D::Raycast({0, 0}, {-1, 0}).normal.x, 1.0f, 1e-5f);

    for (const std::vector<glm::vec2>& bad :
         {std::vector<glm::vec2>{}, std::vector<glm::vec2>{{1, 1}}, std::vector<glm::vec2>{{1, 1}, {1, 1}}}) {
        edge->SetPoints(bad);
        EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 1}));
        world.Step(1, 0.02f);
    }
}

TEST_F(QueriesTest, CircleCastAndOverlapCircle) {
    engine::BoxCollider2D* box = nullptr;
    engine::CircleCollider2D* round = nullptr;
    Load([&](engine::Scene& s) {
        box = &Box(s, "box", {0, 5}, {2, 2});
        engine::Entity& e = Make(s, "round", {4, 0});
        round = &e.AddComponent<engine::CircleCollider2D>();
        round->radius = 1.0f;
    });
    auto hit = Physics2D::CircleCast({0, 0}, 0.5f, {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 3.5f, 0.02f);
    EXPECT_NEAR(hit.point.y, 4.0f, 0.02f);
    EXPECT_NEAR(hit.normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.centroid.y, 3.5f, 0.02f);

    auto side = Physics2D::CircleCast({0, 0}, 0.5f, {1, 0});
    ASSERT_TRUE(side);
    EXPECT_EQ(side.collider, round);
    EXPECT_NEAR(side.distance, 2.5f, 0.02f);
    EXPECT_NEAR(side.normal.x, -1.0f, 1e-3f);

    // A circle that starts overlapping reports distance 0 against its direction.
    auto start = Physics2D::CircleCast({0, 3.8f}, 0.5f, {1, 0});
    ASSERT_TRUE(start);
    EXPECT_EQ(start.collider, box);
    EXPECT_EQ(start.distance, 0.0f);
    EXPECT_NEAR(start.normal.x, -1.0f, 1e-6f);

    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.5f, {0, 1}, 3.0f));
    EXPECT_EQ(Physics2D::OverlapCircle({0, 3.6f}, 0.5f), box);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 3.4f}, 0.5f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({2.5f, 2.5f}, 10.0f), box);  // both overlap: the first made
    std::array<engine::Collider2D*, 4> found{};
    ASSERT_EQ(Physics2D::OverlapCircleAll({2.5f, 2.5f}, 10.0f, found), 2);
    EXPECT_EQ(found[0], box);
    EXPECT_EQ(found[1], round);
    EXPECT_EQ(Physics2D::OverlapCircle({2.5f, 2.5f}, 10.0f, 1 << 5), nullptr);
}

TEST_F(QueriesTest, SphereCastTreatsCollidersAsDeepAlongZ) {
    engine::BoxCollider2D* floor = nullptr;
    Load([&](engine::Scene& s) { floor = &Box(s, "floor", {0, -2}, {10, 1}); });
    auto down = engine::Physics::SphereCast({0, 0, 7}, 0.5f, {0, -1, 0}, 1.5f);
    ASSERT_TRUE(down);
    EXPECT_EQ(down.collider, floor);
    EXPECT_NEAR(down.distance, 1.0f, 0.02f);
    EXPECT_NEAR(down.point.y, -1.5f, 0.02f);
    EXPECT_NEAR(down.point.z, 7.0f, 1e-5f);
    EXPECT_NEAR(down.normal.y, 1.0f, 1e-3f);

    EXPECT_FALSE(engine::Physics::SphereCast({0, 0, 0}, 0.5f, {0, -1, 0}, 0.9f));  // short of it
    EXPECT_FALSE(engine::Physics::SphereCast({0, 0, 0}, 0.5f, {0, 1, 0}, 1.0f));   // away from it
    EXPECT_FALSE(engine::Physics::SphereCast({0, -1.8f, 0}, 0.5f, {0, 0, 1}, 1.0f));  // along z: inside only
    EXPECT_FALSE(engine::Physics::SphereCast({0, -1.8f, 0}, 0.5f, {0, -1, 0}, 1.0f));  // starts inside
    // A slanted cast: the distance is measured along the 3D direction.
    auto slanted = engine::Physics::SphereCast({0, 0, 0}, 0.5f, {0, -1, 1}, 5.0f);
    ASSERT_TRUE(slanted);
    EXPECT_NEAR(slanted.distance, std::sqrt(2.0f), 0.03f);
    EXPECT_NEAR(slanted.point.z, 1.0f, 0.03f);
}

}  // namespace
