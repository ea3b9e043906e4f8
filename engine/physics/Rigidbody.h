#pragma once
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

// The least 3D body a thrown object needs: velocity and gravity, integrated every fixed step
// (v += g dt, then position += v dt, in world space). It has no collider and meets nothing.
class Rigidbody : public Component {
public:
    static void Describe(TypeBuilder<Rigidbody>& t);

    bool useGravity = true;
    bool isKinematic = false;  // kinematic bodies are not moved

    glm::vec3 Velocity() const { return velocity; }
    void SetVelocity(glm::vec3 value) { velocity = value; }

    void OnEnable() override;
    void OnDisable() override;

    // Called by the physics module each fixed step.
    void Integrate(float dt);

private:
    glm::vec3 velocity{0.0f};
};

}  // namespace engine
