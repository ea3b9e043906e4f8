#pragma once
#include "engine/core/Engine.h"

namespace engine {

class Renderer;

// Draws and presents every frame into its target renderer (none: nothing is drawn, as in headless runs).
class RenderModule : public EngineModule {
public:
    explicit RenderModule(Renderer* target = nullptr) : target(target) {}
    void SetTarget(Renderer* r) { target = r; }
    Renderer* Target() const { return target; }
    void Render() override;

private:
    Renderer* target;
};

}  // namespace engine
