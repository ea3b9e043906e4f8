/*
 * Renders one frame: pictures are released before drawing when the scene load count has changed,
 * never on the first frame.
 */
#include "engine/render/RenderModule.h"

#include "engine/core/SceneManager.h"
#include "engine/render/Renderer.h"

namespace engine {

void RenderModule::Render() {
    if (!target) return;
    const int loads = SceneManager::LoadCount();
    if (drawnLoads >= 0 && loads != drawnLoads) target->ReleasePictures();
    drawnLoads = loads;
    target->DrawFrame();
    target->Present();
}

}  // namespace engine
