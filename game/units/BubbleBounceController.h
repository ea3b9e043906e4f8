#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class Rigidbody2D;
}

namespace game {

// Makes a unit rebound from the arena's side edges (tagged "Wall"), never slower than a minimum
// speed. The rebound is worked out from the velocity of the frame before the contact.
class BubbleBounceController : public engine::Component {
public:
    float minVelocity = 10.0f;
    glm::vec2 lastFrameVelocity{0.0f};
    engine::Rigidbody2D* rb = nullptr;

    static void Describe(engine::TypeBuilder<BubbleBounceController>& t);

    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;

private:
    void Bounce(glm::vec3 collisionNormal);
};

}  // namespace game
