/*
 * Converts the screen's four extreme points to world space through one helper and keeps only their
 * x and y.
 */
#include "game/shooting/ScreenCorners.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace game {

namespace {
glm::vec2 ToWorld(const engine::Camera* camera, float x, float y) {
    const glm::vec3 screen(x, y, 0.0f);
    if (camera) return glm::vec2(camera->ScreenToWorldPoint(screen));
    // ShooterController::PointerWorldPosition falls back with the same arguments; keep both equal
    // so pointer and corners agree without a camera.
    return glm::vec2(engine::Camera::ScreenToWorld(screen, glm::vec3(0.0f), 9.6f));
}
}  // namespace

ScreenCorners ScreenCorners::Take() {
    const engine::Camera* camera = engine::Camera::Main();
    const float w = static_cast<float>(engine::Input::ScreenWidth());
    const float h = static_cast<float>(engine::Input::ScreenHeight());
    ScreenCorners c;
    // Screen y is 0 at the bottom and h at the top.
    c.bottomLeft = ToWorld(camera, 0.0f, 0.0f);
    c.bottomRight = ToWorld(camera, w, 0.0f);
    c.topRight = ToWorld(camera, w, h);
    c.topLeft = ToWorld(camera, 0.0f, h);
    return c;
}

}  // namespace game
