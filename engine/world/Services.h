#pragma once
// The state of every engine service for one world. Each service is a class whose static functions
// (`Time::Delta()`, `SceneManager::LoadScene()`, `Storage::DataFolder()`, ...) are thin facades over
// a plain state struct; a `Services` object holds one of each and makes them the current ones for as
// long as it lives (see `Service`).
#include "engine/audio/Audio.h"
#include "engine/core/Audience.h"
#include "engine/core/LiveInstances.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Service.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/AppFocus.h"
#include "engine/platform/Storage.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprites.h"
#include "engine/render/TextCache.h"
#include "engine/tween/TweenPool.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"

namespace engine {

struct Services {
    ServiceInstance<Time::State> time;
    ServiceInstance<Audience::State> audience;
    ServiceInstance<Random::State> random;
    ServiceInstance<Storage::State> storage;
    ServiceInstance<Analytics::State> analytics;
    ServiceInstance<AppFocus::State> focus;
    ServiceInstance<Audio::State> audio;
    ServiceInstance<Input::State> input;
    ServiceInstance<UI::State> ui;
    ServiceInstance<Physics2D::State> physics2D;
    ServiceInstance<Physics::State> physics3D;
    ServiceInstance<Sprites::State> sprites;
    ServiceInstance<TextCache::State> text;
    ServiceInstance<LiveInstances<Camera>> cameras;
    ServiceInstance<LiveInstances<Renderable>> renderables;
    ServiceInstance<LiveInstances<Canvas>> canvases;
    ServiceInstance<TweenPool> tweens;
    ServiceInstance<SceneManager::State> scenes;  // last, so its scenes go first, while every other service still stands
};

}  // namespace engine
