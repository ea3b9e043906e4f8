/*
 * Reflects a unit's velocity about the normal of the wall it touches. Update stores the velocity
 * each frame, because a contact callback may come after physics has already changed it. A trigger
 * carries no normal, so that path casts a ray along the stored velocity to find one, while a
 * collision takes it from its first contact; both end in Bounce.
 */
#include "game/units/BubbleBounceController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/sound/GameSounds.h"

namespace game {

ENGINE_REGISTER_COMPONENT(BubbleBounceController)

void BubbleBounceController::Describe(engine::TypeBuilder<BubbleBounceController>& t) {
    t.Field("minVelocity", &BubbleBounceController::minVelocity).Field("rb", &BubbleBounceController::rb);
}

void BubbleBounceController::Update() {
    if (rb) lastFrameVelocity = rb->Velocity();
}

void BubbleBounceController::OnTriggerEnter2D(engine::Collider2D& other) {
    if (!other.GetEntity().CompareTag("Wall")) return;
    const glm::vec3 p = GetNode().Position();
    const int mask = engine::Layers::Mask(engine::Layers::NameToLayer("Walls"));
    engine::RaycastHit2D hit = engine::Physics2D::Raycast(glm::vec2(p.x, p.y), lastFrameVelocity,
                                                         std::numeric_limits<float>::infinity(), mask);
    if (hit) Bounce(glm::vec3(hit.normal, 0.0f));
}

void BubbleBounceController::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!collision.collider || !collision.collider->GetEntity().CompareTag("Wall")) return;
    Bounce(glm::vec3(collision.GetContact(0).normal, 0.0f));
}

void BubbleBounceController::Bounce(glm::vec3 collisionNormal) {
    const glm::vec3 v(lastFrameVelocity, 0.0f);
    const float speed = glm::length(v);
    // A vector this short has no usable direction, so d becomes zero and the division is avoided.
    const glm::vec3 d = speed <= 0.00001f ? glm::vec3(0.0f) : v / speed;
    const float newSpeed = std::max(speed, minVelocity);
    GameSounds::Play(Cue::Rebound);
    // With d (0.6, 0.8) and normal (-1, 0) the dot product is -0.6 and r is (-0.6, 0.8); at speed
    // 5 and minVelocity 10 the new velocity is (-6, 8).
    const glm::vec3 r = d - 2.0f * glm::dot(d, collisionNormal) * collisionNormal;
    if (rb) rb->SetVelocity(glm::vec2(r.x, r.y) * newSpeed);
}

}  // namespace game
