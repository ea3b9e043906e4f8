#pragma once
#include "engine/core/Engine.h"

namespace engine {

class Renderer;

// Draws and presents every frame into its target renderer (none: nothing is drawn, as in headless runs).
// After a scene load the renderer lets go of the pictures it had loaded (the new scene loads its own
// when it first draws them).
class RenderModule : public EngineModule {
public:
    explicit RenderModule(Renderer* target = nullptr) : target(target) {}
    void SetTarget(Renderer* r) { target = r; }
    Renderer* Target() const { return target; }
    void Render() override;

private:
    Renderer* target;
    int drawnLoads = -1;  // the scene loads when the target last drew
};

}  // namespace engine
