#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/Node.h"
#include "engine/input/Input.h"

namespace engine {
namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
std::uint64_t nextOrder = 0;

float SafeOrtho(float orthoSize) { return orthoSize > 1e-4f ? orthoSize : 1e-4f; }
}  // namespace

Camera::Camera() : creationOrder(nextOrder++) {}

Camera::~Camera() {
    auto& all = Cameras();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : Cameras())
        if (!best || c->creationOrder < best->creationOrder) best = c;
    return best;
}

void Camera::OnEnable() {
    auto& all = Cameras();
    if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void Camera::OnDisable() {
    auto& all = Cameras();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

float Camera::PixelsPerUnit() const { return Input::ScreenHeight() * 0.5f / SafeOrtho(orthographicSize); }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return WorldToScreen(world, GetNode().Position(), orthographicSize);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ScreenToWorld(screen, GetNode().Position(), orthographicSize);
}

glm::vec3 Camera::WorldToScreen(const glm::vec3& world, const glm::vec3& centre, float orthoSize) {
    const float ppu = Input::ScreenHeight() * 0.5f / SafeOrtho(orthoSize);
    return {(world.x - centre.x) * ppu + Input::ScreenWidth() * 0.5f,
            (world.y - centre.y) * ppu + Input::ScreenHeight() * 0.5f, world.z - centre.z};
}

glm::vec3 Camera::ScreenToWorld(const glm::vec3& screen, const glm::vec3& centre, float orthoSize) {
    const float ppu = Input::ScreenHeight() * 0.5f / SafeOrtho(orthoSize);
    return {(screen.x - Input::ScreenWidth() * 0.5f) / ppu + centre.x,
            (screen.y - Input::ScreenHeight() * 0.5f) / ppu + centre.y, screen.z + centre.z};
}

ENGINE_REGISTER_COMPONENT(Camera)

}  // namespace engine
