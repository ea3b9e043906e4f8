// The main camera and its conversion between world and screen points.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "support/TestWorld.h"

namespace {

// Screen points start at the bottom left with y going up. The default view is 19.2 units high on
// 1920 pixels, so a unit is 100 pixels and (1, -2) lands at 540 + 100 and 960 - 200.
TEST(Camera, MapsTheDefaultViewOntoTheCanvas) {
    test::TestWorld world;
    world.LoadWith([](engine::Scene& s) { s.CreateEntity("camera").AddComponent<engine::Camera>(); });
    engine::Camera* cam = engine::Camera::Main();
    ASSERT_NE(cam, nullptr);
    struct Case {
        glm::vec3 world, screen;
    };
    const Case cases[] = {
        {{0, 0, 0}, {540, 960, 0}}, {{-5.4f, -9.6f, 0}, {0, 0, 0}}, {{5.4f, 9.6f, 0}, {1080, 1920, 0}}, {{1, -2, 0}, {640, 760, 0}}};
    for (const Case& c : cases) {
        const glm::vec3 s = cam->WorldToScreenPoint(c.world);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f);
        EXPECT_NEAR(s.z, 0.0f, 1e-5f);
    }
    EXPECT_FLOAT_EQ(cam->PixelsPerUnit(), 100.0f);
}

// Converting to the screen and back must give the same point for cameras that are moved, pulled
// back in z or zoomed. orthographicSize is half the height of the view: 4.8 makes a unit 200
// pixels, 20 makes it 48.
TEST(Camera, WorldAndScreenPointsRoundTrip) {
    struct Case {
        glm::vec3 at;
        float ortho;
    };
    const Case cameras[] = {{{0, 0, 0}, 9.6f}, {{2.5f, -1, -10}, 9.6f}, {{-3, 4, 0}, 4.8f}, {{0, 0, 0}, 20.0f}};
    // The last point lies far outside the views, so it would not come back if screen points were
    // clamped to the canvas.
    const glm::vec3 points[] = {{0, 0, 0}, {3.2f, -7.1f, 0}, {-5.4f, 9.6f, 0}, {100, -50, 0}};
    for (const Case& c : cameras) {
        // A new world for each camera, so that Main() finds the one just made and not one from an
        // earlier round.
        test::TestWorld world;
        world.LoadWith([&](engine::Scene& s) {
            auto& e = s.CreateEntity("camera");
            e.GetNode().SetLocalPosition(c.at);
            e.AddComponent<engine::Camera>().orthographicSize = c.ortho;
        });
        engine::Camera* cam = engine::Camera::Main();
        for (const glm::vec3& p : points) {
            const glm::vec3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p));
            EXPECT_NEAR(back.x, p.x, 1e-3f);
            EXPECT_NEAR(back.y, p.y, 1e-3f);
            // The points lie at z 0, and the result must too, even for the camera at z -10.
            EXPECT_NEAR(back.z, p.z, 1e-3f);
        }
        // The camera's own position is the middle of the screen.
        const glm::vec3 middle = cam->ScreenToWorldPoint({540, 960, 0});
        EXPECT_NEAR(middle.x, c.at.x, 1e-4f);
        EXPECT_NEAR(middle.y, c.at.y, 1e-4f);
    }
}

TEST(Camera, MainIsTheFirstActiveCamera) {
    test::TestWorld world;
    world.LoadWith([](engine::Scene& s) {
        s.CreateEntity("first").AddComponent<engine::Camera>();
        s.CreateEntity("second").AddComponent<engine::Camera>();
    });
    engine::Entity* first = world.Scene().Find("first");
    EXPECT_EQ(engine::Camera::Main(), first->GetComponent<engine::Camera>());
    // Switching the first camera off hands over to the second, and switching it on again takes the
    // role back: the order of creation decides, not which was activated last.
    first->SetActive(false);
    EXPECT_EQ(engine::Camera::Main(), world.Scene().Find("second")->GetComponent<engine::Camera>());
    first->SetActive(true);
    EXPECT_EQ(engine::Camera::Main(), first->GetComponent<engine::Camera>());
}

TEST(Camera, NoneAfterTheSceneIsGone) {
    {
        // The inner block ends the world's life before the last check, where Main() has to give
        // null and not a pointer to the destroyed camera.
        test::TestWorld world;
        world.LoadWith([](engine::Scene& s) { s.CreateEntity("camera").AddComponent<engine::Camera>(); });
        EXPECT_NE(engine::Camera::Main(), nullptr);
    }
    EXPECT_EQ(engine::Camera::Main(), nullptr);
}

}  // namespace
