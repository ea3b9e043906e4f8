// The arena edges: the screen outline and the top segment, taken through the main camera.
#include <gtest/gtest.h>

#include <vector>

#include "ShootingFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/Physics2D.h"
#include "game/shooting/ScreenTopCollider.h"

using namespace game;

using namespace shooting_test;

namespace {

// A size mismatch leaves only this helper, before the loop could index past the end; the calling
// test carries on.
void ExpectPoints(const engine::EdgeCollider2D& edge, const std::vector<glm::vec2>& expected) {
    ASSERT_EQ(edge.points.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(edge.points[i].x, expected[i].x, 1e-4f) << "point " << i;
        EXPECT_NEAR(edge.points[i].y, expected[i].y, 1e-4f) << "point " << i;
    }
}

TEST(ScreenColliderTest, OutlineAndTopSegmentFollowTheMainCamera) {
    test::TestWorld world;
    engine::EdgeCollider2D *outline = nullptr, *top = nullptr;
    world.LoadWith([&](engine::Scene& s) {
        MainCamera(s, {1.0f, 2.0f}, 4.8f);  // moved and zoomed: half width 2.7, half height 4.8
        outline = &ScreenEdges(s);
        engine::Entity& e = Make(s, "Top Edge", {0.0f, 0.0f});
        top = &e.AddComponent<engine::EdgeCollider2D>();
        e.AddComponent<ScreenTopCollider>();
    });
    // Camera centre plus or minus the half sizes: x from 1 - 2.7 = -1.7 to 1 + 2.7 = 3.7, y from 2
    // - 4.8 = -2.8 to 2 + 4.8 = 6.8.
    const glm::vec2 bl{-1.7f, -2.8f}, br{3.7f, -2.8f}, tr{3.7f, 6.8f}, tl{-1.7f, 6.8f};
    // The outline repeats bl to close the loop, so it has five points for four corners; the top
    // runs from right to left.
    ExpectPoints(*outline, {bl, br, tr, tl, bl});
    ExpectPoints(*top, {tr, tl});
}

TEST(ScreenColliderTest, SidewaysRaysMeetTheEdgesAtTheScreenBorders) {
    test::TestWorld world;
    world.LoadWith([](engine::Scene& s) {
        MainCamera(s);
        ScreenEdges(s);
    });
    world.Step();
    for (float side : {1.0f, -1.0f}) {
        engine::RaycastHit2D hit = engine::Physics2D::Raycast({0.0f, 3.0f}, {side, 0.0f}, 100.0f, 64);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit.point.x, side * kHalfWidth, 1e-4f);
        // The normal faces back towards the ray's start, so it is -1 at the right border and 1 at
        // the left.
        EXPECT_NEAR(hit.normal.x, -side, 1e-4f);
    }
}

TEST(ScreenColliderTest, WithoutAnEdgeColliderItReportsAndBuildsNothing) {
    test::TestWorld world;
    engine::LogCapture log;
    world.LoadWith([](engine::Scene& s) {
        MainCamera(s);
        Make(s, "Bare", {0.0f, 0.0f}).AddComponent<ScreenCollider>();
    });
    world.Step();
    // The count covers both the load and the step, so a report repeated at each stage would fail.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("needs an EdgeCollider2D"));
}

}  // namespace
