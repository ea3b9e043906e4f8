// The aim preview: dot fading and sizes, the dots' colour, turns at the side edges, and the straight
// run through a unit or the enemy wall.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "ShootingFixture.h"
#include "game/units/BubbleController.h"

using namespace game;

using namespace shooting_test;

namespace {

// Builds a small scene for each test, runs it for one step and reads the dots the preview has laid
// out. Build hands back a reference into the scene held by world, so it is good only while that
// scene stays loaded. The tests then call Aim to lay the same dots out again and compare positions
// through Path, or colours and scales on the dots themselves. Build must come first, since the
// dots exist only after its step.
class TrajectorySystemTest : public ::testing::Test {
protected:
    test::TestWorld world;

    // A preview at (0, -9) under the default camera, inside the screen's edges.
    TrajectorySystem& Build(int dots, float step, std::function<void(engine::Scene&)> extra = {},
                            const std::string& scene = "Test") {
        TrajectorySystem* preview = nullptr;
        world.LoadWith(
            [&](engine::Scene& s) {
                MainCamera(s);
                ScreenEdges(s);
                // The extra objects go in before the preview, so any collider they bring is
                // already in the scene when the dots are first placed.
                if (extra) extra(s);
                preview = &Preview(s, {0.0f, -9.0f}, dots, step, DotTemplate(s));
            },
            scene);
        // Tests read the dots right after Build without calling Aim, so the first layout has to
        // happen within this step.
        world.Step();
        return *preview;
    }

    static std::vector<glm::vec2> Path(const TrajectorySystem& preview) {
        std::vector<glm::vec2> points;
        for (const TrajectoryDot* dot : preview.trajectoryDots) points.push_back(Pos(*dot));
        return points;
    }
};

TEST_F(TrajectorySystemTest, TenDotsFadeAndShrinkWithTheTemplateColour) {
    TrajectorySystem& preview = Build(10, 0.5f);
    ASSERT_EQ(preview.trajectoryDots.size(), 10u);

    // Each dot loses a tenth of full alpha, with halves rounded to the even number: dot 1 is 229.5
    // and gives 230, dot 3 is 178.5 and gives 178.
    const int alphas[10] = {255, 230, 204, 178, 153, 128, 102, 76, 51, 26};
    for (int pass = 0; pass < 2; ++pass) {  // as the preview starts, and after the dots' own first frame
        for (size_t i = 0; i < 10; ++i) {
            const TrajectoryDot& dot = *preview.trajectoryDots[i];
            EXPECT_TRUE(dot.GetEntity().ActiveSelf());
            EXPECT_EQ(dot.color, glm::u8vec4(255, 128, 64, alphas[i])) << "dot " << i;
            const glm::vec4 c = dot.dotRenderer->color;
            EXPECT_NEAR(c.r, 1.0f, 1e-6f);
            EXPECT_NEAR(c.g, 128.0f / 255.0f, 1e-6f);
            EXPECT_NEAR(c.b, 64.0f / 255.0f, 1e-6f);
            EXPECT_NEAR(c.a, alphas[i] / 255.0f, 1e-6f);
            EXPECT_NEAR(dot.GetNode().LocalScale().x, 1.0f - 0.05f * static_cast<float>(i), 1e-5f) << "dot " << i;
            EXPECT_EQ(dot.GetNode().LocalScale().x, dot.GetNode().LocalScale().z);
        }
        // The second pass checks that a refresh starts from the template's values again; fading or
        // shrinking the dots from their present state would give smaller numbers.
        world.Step();
        preview.Aim({0.0f, 1.0f, 0.0f});
    }
}

TEST_F(TrajectorySystemTest, NoDotsMakeNothingAndARefreshDoesNothing) {
    TrajectorySystem& preview = Build(0, 0.5f);
    EXPECT_TRUE(preview.trajectoryDots.empty());
    EXPECT_EQ(preview.trajectoryDotsHolder->ChildCount(), 0);
    // Nothing is asserted after this call: the test passes if aiming with an empty list returns
    // normally.
    preview.Aim({0.6f, 0.8f, 0.0f});
}

TEST_F(TrajectorySystemTest, StraightUpPathStartsOneStepFromThePreview) {
    TrajectorySystem& preview = Build(4, 0.5f);
    const std::vector<glm::vec2> path = Path(preview);
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_NEAR(path[i].x, 0.0f, 1e-5f);
        EXPECT_NEAR(path[i].y, -9.0f + 0.5f * static_cast<float>(i + 1), 1e-5f);
    }
}

TEST_F(TrajectorySystemTest, PathTurnsAtTheLastDotBeforeEachSideEdge) {
    // Each step moves about 0.354 in x, so dot 14 stands at 5.30 and dot 44 at -5.30. Fifty dots
    // leave no room for a third turn, and they end near y = 8.7, below the top edge.
    TrajectorySystem& preview = Build(50, 0.5f);
    const glm::vec3 aim = glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f));
    preview.Aim(aim);
    const std::vector<glm::vec2> path = Path(preview);
    const float stepX = 0.5f * aim.x;

    std::vector<size_t> turns;
    // A turn needs a neighbour on both sides, so the first and last dots are left out.
    for (size_t i = 1; i + 1 < path.size(); ++i) {
        const float before = path[i].x - path[i - 1].x;
        const float after = path[i + 1].x - path[i].x;
        if ((before > 0.0f) != (after > 0.0f)) turns.push_back(i);
    }
    ASSERT_EQ(turns.size(), 2u);  // right edge, then left edge
    for (size_t i = 0; i < path.size(); ++i) {
        EXPECT_LE(std::fabs(path[i].x), kHalfWidth) << "dot " << i << " is off the screen";
        if (i == 0) continue;
        EXPECT_NEAR(path[i].y - path[i - 1].y, 0.5f * aim.y, 1e-4f);  // mirrored in x only
        EXPECT_NEAR(std::fabs(path[i].x - path[i - 1].x), stepX, 1e-4f);
    }
    // The turning dot is the last one short of the edge: one more straight step would cross it.
    EXPECT_GT(path[turns[0]].x + stepX, kHalfWidth);
    EXPECT_LT(path[turns[1]].x - stepX, -kHalfWidth);
}

TEST_F(TrajectorySystemTest, PathRunsStraightThroughAUnitOrTheWall) {
    struct Case {
        const char* name;
        bool unit;
    };
    for (const Case& c : {Case{"unit", true}, Case{"wall", false}}) {
        SCOPED_TRACE(c.name);
        TrajectorySystem& preview = Build(40, 0.5f, [&](engine::Scene& s) {
            // The blocker's centre lies exactly on the diagonal from (0, -9), so the path is sure
            // to cross it.
            engine::Entity& blocker = Make(s, "Blocker", {3.0f, -6.0f});
            blocker.AddComponent<engine::BoxCollider2D>().size = {1.0f, 1.0f};
            blocker.layer = 7;
            if (c.unit)
                blocker.AddComponent<BubbleController>();
            else
                blocker.tag = "Gate";
        }, c.name);
        const glm::vec3 aim = glm::normalize(glm::vec3(1.0f, 1.0f, 0.0f));
        preview.Aim(aim);
        const std::vector<glm::vec2> path = Path(preview);
        for (size_t i = 1; i < path.size(); ++i) {
            EXPECT_NEAR(path[i].x - path[i - 1].x, 0.5f * aim.x, 1e-4f) << "dot " << i << " turned";
        }
        // Forty steps of 0.354 end near x = 14.1, far beyond 5.4.
        EXPECT_GT(path.back().x, kHalfWidth);  // on past the edge it would have turned at
    }
}

}  // namespace
