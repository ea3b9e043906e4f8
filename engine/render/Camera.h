#pragma once
#include <cstdint>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/LiveInstances.h"

namespace engine {

// An orthographic view of the world. The node's position is the centre of the view;
// `orthographicSize` is half the view's height in world units. The view always fills the
// 1080 x 1920 logical canvas, so with the default 9.6 one world unit is 100 canvas pixels.
// Screen points are canvas pixels with the origin at the bottom left and y up.
class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float orthographicSize = 9.6f;
    glm::vec4 backgroundColor{0.10f, 0.09f, 0.16f, 1.0f};

    // The first active camera (in creation order), or none.
    static Camera* Main();

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;   // z: world z minus the camera's z
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;  // z: screen z plus the camera's z
    float PixelsPerUnit() const;                                   // canvas pixels per world unit

    // The same mapping for a view centred at `centre` with half-height `orthoSize`
    // (used when no camera is active: centre (0,0), 9.6).
    static glm::vec3 WorldToScreen(const glm::vec3& world, const glm::vec3& centre, float orthoSize);
    static glm::vec3 ScreenToWorld(const glm::vec3& screen, const glm::vec3& centre, float orthoSize);

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Camera>& t) {
        t.Field("orthographicSize", &Camera::orthographicSize).Field("backgroundColor", &Camera::backgroundColor);
    }

private:
    std::uint64_t creationOrder;
    LiveSlot registered;
};

}  // namespace engine
