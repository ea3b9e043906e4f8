#pragma once
#include <vector>

namespace engine {

class Scene;

// A part of the platform that takes a turn in the frame (input, physics, tweens, rendering).
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void BeginFrame() {}                 // before the pending scene load
    virtual void FixedStep(float /*dt*/) {}      // after each round of FixedUpdate
    virtual void LateFrame() {}                  // after routines (tweens)
    virtual void Render() {}                     // after end-of-frame destruction
};

// Runs frames in the engine's order:
// input -> pending scene load -> Start -> fixed steps (FixedUpdate, physics, contacts) -> Update
// -> delayed calls -> routines -> tweens -> end-of-frame destruction -> render.
class Engine {
public:
    Engine() = default;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine* Current();  // the running world's engine, or none

    void AddModule(EngineModule& module);  // not owned; runs in the order added
    void RemoveModule(EngineModule& module);

    void Frame(float dt);
    void RunFrames(int count, float dt);

private:
    std::vector<EngineModule*> modules;
    double fixedAccumulator = 0.0;
};

}  // namespace engine
