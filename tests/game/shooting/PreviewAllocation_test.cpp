// The aim previews are refreshed in every physics step of a drag: once their dots exist, a refresh
// (with turns at the edges and ray casts) touches no heap.
#include <gtest/gtest.h>

#include "support/CountingNew.h"


#include <glm/geometric.hpp>

#include "ShootingFixture.h"
#include "engine/physics/Rigidbody.h"
#include "game/shooting/LaunchedObjectController.h"

using namespace game;


using namespace shooting_test;

namespace {

TEST(PreviewAllocation, RefreshesAllocateNothing) {
    test::TestWorld world;
    TrajectorySystem* preview = nullptr;
    world.LoadWith([&](engine::Scene& s) {
        MainCamera(s);
        ScreenEdges(s);
        TrajectoryDot& dotTemplate = DotTemplate(s);
        preview = &Preview(s, {0.0f, -9.0f}, 40, 0.5f, dotTemplate);

        engine::Entity& thrown = Make(s, "Thrown", {0.0f, 0.0f});
        thrown.AddComponent<engine::Rigidbody>().useGravity = false;
        auto& launcher = thrown.AddComponent<LaunchedObjectController>();
        launcher.trajectoryDotTemplate = &dotTemplate;
        launcher.trajectoryDotsHolder = &Make(s, "Dots", {0.0f, 0.0f}).GetNode();
        launcher.NUM_DOTS_TO_SHOW = 20;
        launcher.DOT_TIME_STEP = 0.1f;
        launcher.clampDelta = 10.0f;
        launcher.inputSpeed = 2.0f;
    });
    world.Step(2, 0.02f);
    world.Press(500, 900);
    world.Step(1, 0.02f);

    auto round = [&](int i) {
        preview->Aim(glm::normalize(glm::vec3(i % 2 ? 1.0f : -1.0f, 1.5f, 0.0f)));
        world.Move(500.0f + static_cast<float>(i), 900.0f);
        world.Step(1, 0.02f);
    };
    for (int i = 0; i < 5; ++i) round(i);  // lists reach their sizes
    allocations = 0;
    counting = true;
    for (int i = 0; i < 50; ++i) round(i);
    counting = false;
    EXPECT_EQ(allocations, 0);
}

}  // namespace
