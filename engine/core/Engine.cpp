/*
 * Advances the world frame by frame: clocks first, then modules and scenes in turn. A phase
 * finishes for the active scene, then the persistent one, before the next phase begins. Code run
 * inside reads the shared Time state, while fixedAccumulator carries unspent time into the next
 * frame.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"

namespace engine {

Engine* Engine::Current() { return Service<Engine>::Find(); }

void Engine::AddModule(EngineModule& module) { modules.push_back(&module); }

void Engine::RemoveModule(EngineModule& module) {
    modules.erase(std::remove(modules.begin(), modules.end(), &module), modules.end());
}

namespace {
template <class F>
void ForScenes(F&& f) {
    // Looked up afresh for each phase, since there may be no active scene.
    if (Scene* s = SceneManager::ActiveScene()) f(*s);
    f(SceneManager::Persistent());
}
}  // namespace

void Engine::Frame(float dt) {
    Time::State& time = Service<Time::State>::Get();
    time.unscaledDeltaTime = dt;
    time.deltaTime = dt * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += dt;
    ++time.frameCount;

    for (EngineModule* m : modules) m->BeginFrame();
    SceneManager::ApplyPendingLoad();
    ForScenes([](Scene& s) { s.RunStarts(); });

    const float frameDelta = time.deltaTime;
    // The cap bounds catch-up: with a 0.02 step, a one-second frame runs 12 steps and drops the
    // excess.
    fixedAccumulator = std::min(fixedAccumulator + frameDelta, 0.25);
    const double step = time.fixedDeltaTime;
    // The 1e-6 absorbs rounding that leaves the sum just short of a step; a zero step would loop
    // forever.
    while (step > 0.0 && fixedAccumulator + 1e-6 >= step) {
        fixedAccumulator -= step;
        // FixedUpdate code sees the step as deltaTime; the frame's own value returns after the
        // loop.
        time.deltaTime = time.fixedDeltaTime;
        ForScenes([](Scene& s) { s.RunFixedUpdate(); });
        for (EngineModule* m : modules) m->FixedStep(time.fixedDeltaTime);
    }
    time.deltaTime = frameDelta;

    ForScenes([](Scene& s) { s.RunUpdate(); });
    ForScenes([](Scene& s) { s.RunDelayedCalls(); });
    ForScenes([](Scene& s) { s.RunRoutines(); });
    for (EngineModule* m : modules) m->LateFrame();
    ForScenes([](Scene& s) { s.FlushDestroyed(); });
    for (EngineModule* m : modules) m->Render();
}

void Engine::RunFrames(int count, float dt) {
    for (int i = 0; i < count && !SceneManager::QuitRequested(); ++i) Frame(dt);
}

}  // namespace engine
