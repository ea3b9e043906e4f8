/*
 * Checks the vector helpers with fixed inputs: a random point within per-axis limits, ground
 * bounds from a rectangle, replacing y, and collecting components from a list of entities. The
 * tests need no world; the last one builds a bare scene for its entities.
 */
#include "game/pools/Vector3Extention.h"

#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

using namespace game;

namespace {

class ExtentionMarker : public engine::Component {};

TEST(Vector3Extention, RandomStaysInsideEachAxisAndIsExactWhereMinEqualsMax) {
    engine::Random::Seed(3);
    const glm::vec3 min(-2.0f, 1.5f, 4.0f), max(2.0f, 1.5f, 3.0f);  // z given high to low
    for (int i = 0; i < 200; ++i) {
        // The first argument, 50 on each axis, lies far outside the limits, so a result offset by
        // it would fail.
        glm::vec3 p = Vector3Extention::Random(glm::vec3(50.0f), min, max);
        EXPECT_GE(p.x, -2.0f);
        EXPECT_LE(p.x, 2.0f);
        EXPECT_EQ(p.y, 1.5f);
        EXPECT_GE(p.z, 3.0f);
        EXPECT_LE(p.z, 4.0f);
    }
}

TEST(Vector3Extention, GetBoundsLaysTheRectangleOnTheGroundAroundThePosition) {
    struct Case {
        glm::vec4 rect;
        glm::vec3 position;
        glm::vec3 topRight, bottomLeft;
    };
    const Case cases[] = {
        {{0, 0, 2, 4}, {1, 5, 1}, {3, 5, 5}, {1, 5, 1}},
        {{-1, -1, 2, 2}, {0, 0, 0}, {1, 0, 1}, {-1, 0, -1}},
        {{1, 2, 0, 0}, {0, 3, 0}, {1, 3, 2}, {1, 3, 2}},
    };
    for (const Case& c : cases) {
        // The rectangle is x, y, width, height, with its y running along world z: the first case
        // gives x 1 + 0 + 2 = 3 and z 1 + 0 + 4 = 5 for the top right.
        RectBounds b = Vector3Extention::GetBounds(c.rect, c.position);
        EXPECT_EQ(b.topRight, c.topRight);
        EXPECT_EQ(b.bottomLeft, c.bottomLeft);
    }
}

TEST(Vector3Extention, SetYReplacesOnlyY) {
    EXPECT_EQ(Vector3Extention::SetY({1.0f, 2.0f, 3.0f}, -7.0f), glm::vec3(1.0f, -7.0f, 3.0f));
}

TEST(Vector3Extention, TryGetComponentsKeepsOrderAndLeavesOutEntitiesWithout) {
    engine::Scene scene("Test", 0);
    engine::Entity& a = scene.CreateEntity("a");
    engine::Entity& b = scene.CreateEntity("b");
    engine::Entity& c = scene.CreateEntity("c");
    ExtentionMarker& ma = a.AddComponent<ExtentionMarker>();
    ExtentionMarker& mc = c.AddComponent<ExtentionMarker>();
    // The null entry and b are skipped, and the result follows the list, not creation order.
    auto found = Vector3Extention::TryGetComponents<ExtentionMarker>({&c, &b, nullptr, &a});
    EXPECT_EQ(found, (std::vector<ExtentionMarker*>{&mc, &ma}));
}

}  // namespace

ENGINE_REGISTER_COMPONENT(ExtentionMarker)
