#pragma once
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UIModule.h"

namespace engine {

class InputModule : public EngineModule {
public:
    void BeginFrame() override { Input::BeginFrame(); }
};

// The platform's modules, added to an engine in their frame order: input (the UI reads it), UI,
// physics, tweens, audio, rendering. Every world runs the same set; the program's modules (scripted
// input, the built-in player) go first so that the events of frame N are seen in frame N.
class Platform {
public:
    Platform(Engine& engine, const std::vector<EngineModule*>& first) {
        for (EngineModule* m : first) engine.AddModule(*m);
        engine.AddModule(input);
        engine.AddModule(ui);
        engine.AddModule(physics);
        engine.AddModule(tweens);
        engine.AddModule(audio);
        engine.AddModule(render);
    }

    InputModule input;
    UIModule ui;
    PhysicsModule physics;
    TweenModule tweens;
    AudioModule audio;
    RenderModule render;
};

}  // namespace engine
