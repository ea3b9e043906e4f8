// A scripted battle fixture: a unit on the launcher, a press, a drag and a release fed through
// engine::Input from an input script; the shot rebounds off a side edge and comes to rest in the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/grid/BubbleHolder.h"
#include "game/shooting/ShooterController.h"
#include "game/units/BubbleController.h"
#include "support/TestWorld.h"

namespace {

std::filesystem::path Fixture(const char* file) {
    return std::filesystem::path(BUBBLE_SOURCE_ASSETS).parent_path() / "tests" / "game" / "shooting" / file;
}

TEST(ScriptedShotTest, DraggedShotReboundsOffTheRightEdgeAndRestsInTheGrid) {
    test::TestWorld world;
    std::vector<std::string> errors;
    engine::SceneManager::AddScene("ShootingTest", [&errors](engine::Scene& s) {
        return engine::Content::LoadSceneFile(Fixture("ShootingTest.json"), s, errors);
    });
    engine::ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.Load(Fixture("ShootingTest.input").string(), error)) << error;
    world.Load("ShootingTest");
    ASSERT_TRUE(errors.empty()) << errors.front();

    // Frame 0: the pool, the preview and the grid start; then the bought unit lands on the launcher.
    world.Step();
    ShooterController::e_OnBuyUnit.Invoke(BubbleType::Dagger);
    BubbleController* unit = ShooterController::e_GetUnit.Invoke();
    ASSERT_NE(unit, nullptr);

    // The script's events reach the frame they name (queued just before it, as in the app).
    size_t next = 0;
    float rightmost = -100.0f;
    bool turnedBack = false;
    for (int frame = 1; frame < 240; ++frame) {
        for (; next < script.Events().size() && script.Events()[next].frame == frame; ++next) {
            const engine::ScriptedInput::Event& e = script.Events()[next];
            if (e.kind == engine::ScriptedInput::Kind::Press) world.Press(e.position.x, e.position.y);
            if (e.kind == engine::ScriptedInput::Kind::Move) world.Move(e.position.x, e.position.y);
            if (e.kind == engine::ScriptedInput::Kind::Release) world.Release(e.position.x, e.position.y);
        }
        world.Step();
        const float x = unit->GetNode().Position().x;
        if (unit->isShot) {
            rightmost = std::max(rightmost, x);
            turnedBack = turnedBack || (rightmost > 4.0f && unit->rb->Velocity().x < 0.0f);
        }
    }
    ASSERT_EQ(next, script.Events().size());

    EXPECT_EQ(ShooterController::e_GetUnit.Invoke(), nullptr) << "the release shot the unit";
    EXPECT_NEAR(rightmost, 4.9f, 0.15f) << "it reached the right edge (x 5.4 less its radius)";
    EXPECT_TRUE(turnedBack);
    EXPECT_FALSE(unit->isShot);
    EXPECT_FALSE(unit->isMoving);
    BubbleHolder* holder = unit->GetBubbleHolder();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->bubbleController, unit);
    EXPECT_EQ(holder->gridPos.y, 0);  // the empty row under the enemies
    EXPECT_NEAR(glm::distance(unit->GetNode().Position(), holder->GetNode().Position()), 0.0f, 1e-3f);
}

}  // namespace
