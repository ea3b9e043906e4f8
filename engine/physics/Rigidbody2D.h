#pragma once
#include <array>

#include <glm/vec2.hpp>
#include <nlohmann/json_fwd.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/physics/ZAngle.h"

class b2Body;

namespace engine {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

template <>
struct EnumNames<RigidbodyType2D> {
    static constexpr std::array<const char*, 3> names{"Dynamic", "Kinematic", "Static"};
};

// Bit flags, combinable with | (FreezePosition = X | Y, FreezeAll = everything).
enum class RigidbodyConstraints2D : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(RigidbodyConstraints2D value, RigidbodyConstraints2D flag) {
    return (static_cast<int>(value) & static_cast<int>(flag)) == static_cast<int>(flag);
}

// Content writes constraints as a number (0-7), a name ("FreezeAll") or a list of names
// (["FreezePositionX", "FreezeRotation"]).
template <>
struct FieldTraits<RigidbodyConstraints2D> {
    static void Read(const nlohmann::json& j, RigidbodyConstraints2D& out, FieldReader& r);
    static void Copy(RigidbodyConstraints2D& d, const RigidbodyConstraints2D& s, const CloneMap&) { d = s; }
};

// A 2D physics body. The colliders on its entity and on its children (down to the next Rigidbody2D)
// are its fixtures. After each physics step a dynamic or kinematic body writes its position and
// rotation to its node; before each step a body whose node was moved by code (SetPosition, a tween,
// a moving parent, re-parenting) is teleported to the node, keeping its velocity.
// Velocities and forces set while the entity is inactive are kept and applied once it is active.
class Rigidbody2D : public Component {
public:
    static void Describe(TypeBuilder<Rigidbody2D>& t);

    // Editor-set; a change at run time takes effect through the setters below.
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.0f;          // the body's whole mass, whatever the colliders' sizes
    float linearDrag = 0.0f;
    float angularDrag = 0.05f;
    float gravityScale = 1.0f;  // world gravity is zero, so this only matters if a world gravity is set
    RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;

    glm::vec2 Velocity() const;
    void SetVelocity(glm::vec2 value);
    float AngularVelocity() const;  // degrees per second, counter-clockwise positive
    void SetAngularVelocity(float degreesPerSecond);
    RigidbodyConstraints2D Constraints() const { return constraints; }
    void SetConstraints(RigidbodyConstraints2D value);
    RigidbodyType2D BodyType() const { return bodyType; }
    void SetBodyType(RigidbodyType2D value);
    void SetMass(float value);

    // Forces last for the next physics step (a continuous push, like a force applied over one step).
    void AddForce(glm::vec2 force);
    void AddTorque(float torque);
    // Moves the node to a world position (z kept); the body is teleported there before the next step.
    void MovePosition(glm::vec2 position);
    // The body's world position as the physics world sees it (the node's when not in a world).
    glm::vec2 Position() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Physics internals.
    b2Body* Body() const { return body; }

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr;
    b2Body* body = nullptr;
    glm::vec2 velocity{0.0f};        // kept in step with the body after each step
    float angularVelocity = 0.0f;    // degrees per second
    glm::vec2 pendingForce{0.0f};
    float pendingTorque = 0.0f;
    glm::vec2 syncedPosition{0.0f};  // the node placement written or read at the last sync
    float syncedAngle = 0.0f;        // radians
    glm::vec2 bodyPosition{0.0f};    // the body's placement at the last sync
    float bodyAngle = 0.0f;
    ZAngleMemo poseAngle;            // the angle of its node's turn, for its pose
};

}  // namespace engine
