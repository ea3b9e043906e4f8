#pragma once
// A headless world for tests: a run of its own (fresh services, the platform modules), a scene to
// fill from code or from a scene file, frames stepped at a chosen frame time, and pointer input
// injected.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/world/World.h"

namespace test {

class TestWorld {
public:
    explicit TestWorld(const engine::WorldDef& def = {});

    // Adds a scene to the build list (built by code) and returns its build index.
    int AddScene(const std::string& name, std::function<void(engine::Scene&)> build);
    // Adds a scene built from a scene document.
    int AddSceneJson(const std::string& name, nlohmann::json document);
    // Loads a scene now (its entities get Awake and OnEnable; Start comes with the first frame).
    engine::Scene& Load(const std::string& name);
    // Builds and loads a scene in one go.
    engine::Scene& LoadWith(std::function<void(engine::Scene&)> build, const std::string& name = "Test");
    engine::Scene& Scene() { return *engine::SceneManager::ActiveScene(); }

    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);

    // Pointer at a screen position (logical canvas pixels); takes effect at the next frame.
    void Press(float x, float y);
    void Move(float x, float y);
    void Release(float x, float y);

    engine::Engine& Engine() { return world.GetEngine(); }
    engine::Platform& Platform() { return world.GetPlatform(); }
    std::vector<std::string> loadErrors;

private:
    engine::World world;
};

}  // namespace test
