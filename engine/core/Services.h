#pragma once
// The engine's services and the one way to reach them. Each service is a class whose static functions
// (`Time::Delta()`, `SceneManager::LoadScene()`, `Storage::DataFolder()`, ...) are thin facades over the
// state it keeps as instance members, and that state lives in one `Services` object: one instance of
// each service, made on first use and destroyed at the end of the run. A test that wants every
// service as at the start of a run calls `Services::Reset()`.
#include "engine/audio/Audio.h"
#include "engine/core/LiveInstances.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/AppFocus.h"
#include "engine/platform/Storage.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextCache.h"
#include "engine/tween/TweenPool.h"
#include "engine/ui/UI.h"

namespace engine {

class Camera;
class Canvas;
class Engine;
class PhysicsModule;
class Renderable;

class Services {
public:
    Services();
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // The services of the run, made on first use.
    static Services& Get() {
        static Services services;
        return services;
    }
    // Puts every service back as at the start of a run (for tests): the scenes are unloaded, the old
    // services destroyed and fresh ones put in their place. Nothing may keep a scene, a tween or a
    // registered component across it, and the audio must be stopped.
    static void Reset();

    Time::State time;
    Random::State random;
    Storage::State storage;
    Analytics::State analytics;
    AppFocus::State focus;
    Audio::State audio;
    Input::State input;
    UI::State ui;
    Physics2D::State physics2D;
    Physics::State physics3D;
    Sprites::State sprites;
    TextCache::State text;
    LiveInstances<Camera> cameras;
    LiveInstances<Renderable> renderables;
    LiveInstances<Canvas> canvases;
    Engine* engine = nullptr;          // the running engine, set by the engine itself
    PhysicsModule* physics = nullptr;  // the physics module in use, set by the module itself
    TweenPool tweens;
    SceneManager::State scenes;  // last, so its scenes go first, while every other service still stands
};

}  // namespace engine
