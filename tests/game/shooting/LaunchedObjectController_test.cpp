// The drag launcher: the throw, the steering clamp, the path's end at a predicted contact and the
// dots it shows.
#include <gtest/gtest.h>

#include "ShootingFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/shooting/LaunchedObjectController.h"

using namespace game;

using namespace shooting_test;

namespace {

class LaunchedObjectControllerTest : public ::testing::Test {
protected:
    test::TestWorld world;
    LaunchedObjectController* launcher = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::Entity* obstacle = nullptr;

    // A thrown object at the origin. With `straight`, no gravity and a velocity of (10, 0, 0), so
    // with a step of 0.2 s dot i stands at (2 i, 0). The obstacle is a small box above dot 7.
    void Build(bool straight, bool withObstacle) {
        world.LoadWith([&](engine::Scene& s) {
            MainCamera(s);
            TrajectoryDot& dotTemplate = DotTemplate(s);
            engine::Entity& holder = Make(s, "Dots", {0.0f, 0.0f});
            obstacle = &Make(s, "Obstacle", withObstacle ? glm::vec2(14.0f, 1.2f) : glm::vec2(14.0f, 50.0f));
            obstacle->AddComponent<engine::BoxCollider2D>().size = {0.4f, 0.4f};
            // Dots 0 to 4 never end the path, even with something right at dot 2.
            Make(s, "Near", {4.0f, 0.8f}).AddComponent<engine::BoxCollider2D>().size = {0.4f, 0.4f};

            engine::Entity& thrown = Make(s, "Thrown", {0.0f, 0.0f});
            body = &thrown.AddComponent<engine::Rigidbody>();
            body->useGravity = false;
            launcher = &thrown.AddComponent<LaunchedObjectController>();
            launcher->trajectoryDotTemplate = &dotTemplate;
            launcher->trajectoryDotsHolder = &holder.GetNode();
            launcher->NUM_DOTS_TO_SHOW = 12;
            launcher->DOT_TIME_STEP = 0.2f;
            launcher->clampDelta = 10.0f;
            launcher->inputSpeed = 2.0f;
            if (straight) {
                launcher->LAUNCH_VELOCITY = {10.0f, 0.0f, 0.0f};
                launcher->GRAVITY = {0.0f, 0.0f, 0.0f};
            }
        });
        world.Step(1, 0.02f);
    }

    int ShownDots() const {
        int shown = 0;
        for (const TrajectoryDot* dot : launcher->trajectoryDots) shown += dot->GetEntity().ActiveSelf() ? 1 : 0;
        return shown;
    }
};

TEST_F(LaunchedObjectControllerTest, PressAndReleaseWithoutMovementThrowsTheEditorVelocity) {
    Build(false, false);
    EXPECT_EQ(launcher->LAUNCH_VELOCITY, glm::vec3(-5.0f, 20.0f, 10.0f));  // the default
    world.Press(500, 900);
    world.Step(1, 0.02f);
    world.Release(500, 900);
    world.Step(1, 0.02f);
    EXPECT_TRUE(launcher->launched);
    EXPECT_EQ(body->Velocity(), glm::vec3(-5.0f, 20.0f, 10.0f));
    EXPECT_EQ(ShownDots(), 0);

    // Once thrown, the pointer steers nothing.
    world.Press(500, 900);
    world.Move(900, 1500);
    world.Step(2, 0.02f);
    EXPECT_EQ(launcher->LAUNCH_VELOCITY, glm::vec3(-5.0f, 20.0f, 10.0f));
}

TEST_F(LaunchedObjectControllerTest, OneFramesPointerMovementCountsUpToTheClamp) {
    struct Case {
        glm::vec2 move;     // pixels in one frame
        glm::vec2 change;   // of the velocity: the counted movement x inputSpeed 2 x step 0.02
    };
    Build(false, false);
    glm::vec3 expected = launcher->LAUNCH_VELOCITY;
    world.Press(500, 900);
    world.Step(1, 0.02f);
    glm::vec2 at{500, 900};
    for (const Case& c : {Case{{3, 4}, {0.12f, 0.16f}}, Case{{300, 400}, {0.24f, 0.32f}}, Case{{-600, 0}, {-0.4f, 0}}}) {
        at += c.move;
        world.Move(at.x, at.y);
        world.Step(1, 0.02f);
        expected += glm::vec3(c.change, 0.0f);
        EXPECT_NEAR(launcher->LAUNCH_VELOCITY.x, expected.x, 1e-4f);
        EXPECT_NEAR(launcher->LAUNCH_VELOCITY.y, expected.y, 1e-4f);
        EXPECT_EQ(launcher->LAUNCH_VELOCITY.z, 10.0f);
    }
}

TEST_F(LaunchedObjectControllerTest, PathEndsAtAContactAtDotSevenAndFades) {
    Build(true, true);
    EXPECT_EQ(launcher->NUM_DOTS_NEEDED, 8);
    EXPECT_EQ(ShownDots(), 8);
    const int alphas[8] = {255, 223, 191, 159, 128, 96, 64, 32};
    for (int i = 0; i < 8; ++i) {
        const TrajectoryDot& dot = *launcher->trajectoryDots[static_cast<size_t>(i)];
        EXPECT_TRUE(dot.GetEntity().ActiveSelf());
        EXPECT_NEAR(Pos(dot).x, 2.0f * static_cast<float>(i), 1e-4f);
        EXPECT_EQ(dot.color.a, alphas[i]) << "dot " << i;
        EXPECT_EQ(dot.color.g, 128);  // the template's colour, not black
    }
}

TEST_F(LaunchedObjectControllerTest, NoDotsOfALongerEarlierPathRemain) {
    Build(true, false);
    EXPECT_EQ(ShownDots(), 12);  // no contact: the whole path, faded over all its dots
    EXPECT_EQ(launcher->trajectoryDots[6]->color.a, 128);

    obstacle->GetNode().SetPosition({14.0f, 1.2f, 0.0f});
    world.Press(500, 900);  // the press frame refreshes the path
    world.Step(1, 0.02f);
    EXPECT_EQ(ShownDots(), 8);

    obstacle->GetNode().SetPosition({14.0f, 50.0f, 0.0f});
    world.Move(500, 900);
    world.Step(1, 0.02f);
    EXPECT_EQ(ShownDots(), 12);

    world.Release(500, 900);
    world.Step(1, 0.02f);
    EXPECT_EQ(ShownDots(), 0);  // the throw hides the whole path
}

}  // namespace
