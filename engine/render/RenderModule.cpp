/*
 * Draws the frame and then presents it, in that order, if a target is set.
 */
#include "engine/render/RenderModule.h"

#include "engine/render/Renderer.h"

namespace engine {

void RenderModule::Render() {
    if (!target) return;
    target->DrawFrame();
    target->Present();
}

}  // namespace engine
