#pragma once
#include <array>

#include <glm/vec2.hpp>

namespace engine {

class Collider2D;
class Rigidbody2D;

struct ContactPoint2D {
    glm::vec2 point{0.0f};
    glm::vec2 normal{0.0f};  // points from the other collider towards this one
};

// What one side of a collision receives in OnCollisionEnter2D.
struct Collision2D {
    static constexpr int kMaxContacts = 2;

    Collider2D* collider = nullptr;       // the other party's collider
    Collider2D* otherCollider = nullptr;  // this side's collider
    Rigidbody2D* rigidbody = nullptr;     // the other party's body, or nullptr when it has none
    std::array<ContactPoint2D, kMaxContacts> contacts{};
    int contactCount = 0;
    glm::vec2 relativeVelocity{0.0f};     // the other's velocity minus this side's, as they met

    const ContactPoint2D& GetContact(int index) const { return contacts[static_cast<size_t>(index)]; }
};

}  // namespace engine
