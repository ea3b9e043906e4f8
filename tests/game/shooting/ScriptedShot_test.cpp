// A scripted battle fixture, run as the app runs it headless with --input: a unit on the launcher,
// and a press, a drag and a release from an input script; the shot rebounds off a side edge and
// comes to rest in the grid.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/world/World.h"
#include "game/grid/BubbleHolder.h"
#include "game/shooting/ShooterController.h"
#include "game/units/BubbleController.h"

using namespace game;

namespace {

std::filesystem::path Fixture(const char* file) {
    return std::filesystem::path(BUBBLE_SOURCE_ASSETS).parent_path() / "tests" / "game" / "shooting" / file;
}

// The app's headless run: the platform modules with the scripted input in front, frames of 1/60 s.
struct ScriptedRun {
    engine::ScriptedInput script;
    std::unique_ptr<engine::World> world;
    std::vector<std::string> errors;

    bool Start(const char* scene, const char* input, std::string& error) {
        if (!script.Load(Fixture(input).string(), error)) return false;
        engine::WorldDef def;
        def.modules = {&script};
        world = std::make_unique<engine::World>(def);
        const std::filesystem::path file = Fixture(scene);
        engine::SceneManager::AddScene(scene, [this, file](engine::Scene& s) {
            return engine::Content::LoadSceneFile(file, s, errors);
        });
        engine::SceneManager::LoadSceneNow(engine::SceneManager::IndexOf(scene));
        if (!errors.empty()) error = errors.front();
        return errors.empty();
    }
    void Frame() { world->Frame(1.0f / 60.0f); }
};

TEST(ScriptedShotTest, DraggedShotReboundsOffTheRightEdgeAndRestsInTheGrid) {
    ScriptedRun run;
    std::string error;
    ASSERT_TRUE(run.Start("ShootingTest.json", "ShootingTest.input", error)) << error;

    // Frame 0: the pool, the preview and the grid start; then the bought unit lands on the launcher.
    run.Frame();
    ShooterController::e_OnBuyUnit.Invoke(BubbleType::Dagger);
    BubbleController* unit = ShooterController::e_GetUnit.Invoke();
    ASSERT_NE(unit, nullptr);

    float rightmost = -100.0f;
    bool turnedBack = false;
    for (int frame = 1; frame < 240; ++frame) {
        run.Frame();
        if (!unit->isShot) continue;
        rightmost = std::max(rightmost, unit->GetNode().Position().x);
        turnedBack = turnedBack || (rightmost > 4.0f && unit->rb->Velocity().x < 0.0f);
    }
    ASSERT_TRUE(run.script.Finished());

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
