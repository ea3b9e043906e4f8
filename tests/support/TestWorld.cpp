/*
 * Registers scenes with SceneManager as builder functions, loads them by name and steps the
 * wrapped world frame by frame, while pointer calls only queue input for a later frame.
 */
#include "support/TestWorld.h"

#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace test {
TestWorld::TestWorld(const engine::WorldDef& def) : world(def) {}

int TestWorld::AddScene(const std::string& name, std::function<void(engine::Scene&)> build) {
    return engine::SceneManager::AddScene(name, [build](engine::Scene& s) {
        build(s);
        return true;
    });
}

int TestWorld::AddSceneJson(const std::string& name, nlohmann::json document) {
    // The builder holds its own copy of the document but reaches loadErrors through this, so it
    // must not run once the TestWorld is gone.
    return engine::SceneManager::AddScene(name, [this, document, name](engine::Scene& s) {
        return engine::Content::Build(document, name, s, loadErrors);
    });
}

engine::Scene& TestWorld::Load(const std::string& name) {
    engine::SceneManager::LoadSceneNow(engine::SceneManager::IndexOf(name));
    return Scene();
}

engine::Scene& TestWorld::LoadWith(std::function<void(engine::Scene&)> build, const std::string& name) {
    // A name that is already registered keeps its first builder, and build is then ignored.
    if (engine::SceneManager::IndexOf(name) < 0) AddScene(name, std::move(build));
    return Load(name);
}

void TestWorld::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) world.Frame(dt);
}

void TestWorld::StepSeconds(float seconds, float dt) {
    // Adding 0.5 rounds to the nearest whole frame, so 0.1 s at 1/60 gives 6 even if the division
    // lands just below it.
    int frames = static_cast<int>(seconds / dt + 0.5f);
    Step(frames, dt);
}

void TestWorld::Press(float x, float y) { engine::Input::QueuePress({x, y}); }
void TestWorld::Move(float x, float y) { engine::Input::QueueMove({x, y}); }
void TestWorld::Release(float x, float y) { engine::Input::QueueRelease({x, y}); }

}  // namespace test
