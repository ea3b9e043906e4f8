/*
 * Maps between world units and canvas pixels, and finds the camera in use. Enabled cameras enter a
 * shared list and leave it when disabled or destroyed; Main searches that list at each call. The
 * member conversions pass the node's position and the camera's size to the static ones.
 */
#include "engine/render/Camera.h"

#include "engine/core/Node.h"
#include "engine/core/LiveInstances.h"
#include "engine/core/Service.h"
#include "engine/input/Input.h"

namespace engine {
namespace {
LiveInstances<Camera>& Cameras() { return Service<LiveInstances<Camera>>::Get(); }

// Keeps the scale finite and positive: a size of zero, below zero or NaN becomes 1e-4.
float SafeOrtho(float orthoSize) { return orthoSize > 1e-4f ? orthoSize : 1e-4f; }
}  // namespace

// The order is fixed at construction, so disabling and enabling a camera does not change its rank
// in Main.
Camera::Camera() : creationOrder(Cameras().NextCreationOrder()) {}

Camera::~Camera() { Cameras().Leave(this, registered); }

Camera* Camera::Main() {
    Camera* best = nullptr;
    for (Camera* c : Cameras().All())
        if (!best || c->creationOrder < best->creationOrder) best = c;
    return best;
}

void Camera::OnEnable() { Cameras().Enter(this, registered); }

void Camera::OnDisable() { Cameras().Leave(this, registered); }

float Camera::PixelsPerUnit() const { return Input::ScreenHeight() * 0.5f / SafeOrtho(orthographicSize); }

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    return WorldToScreen(world, GetNode().Position(), orthographicSize);
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    return ScreenToWorld(screen, GetNode().Position(), orthographicSize);
}

glm::vec3 Camera::WorldToScreen(const glm::vec3& world, const glm::vec3& centre, float orthoSize) {
    const float ppu = Input::ScreenHeight() * 0.5f / SafeOrtho(orthoSize);
    // One scale serves both axes. At size 9.6 on 1080 x 1920 it is 100, so a point one unit right
    // of the centre lands at x = 640; ScreenToWorld undoes exactly this.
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
