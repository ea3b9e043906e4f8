#pragma once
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
// physics, tweens, audio, rendering. The app and the tests run the same set; `extraFirst` (scripted input)
// goes before input so that the events of frame N are seen in frame N.
class Platform {
public:
    explicit Platform(Engine& engine, EngineModule* extraFirst = nullptr) {
        if (extraFirst) engine.AddModule(*extraFirst);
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
