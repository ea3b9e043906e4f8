/*
 * Passes calls on a 2D body to its Box2D body while it has one, and works on stored values while
 * it has none. Enabling hands the component to the physics world of its scene; disabling or
 * destroying takes it out again. The velocity setters also keep a copy, and forces add up in
 * pending fields while there is no body. Changes of constraints, type and mass go into the fields
 * first, because the world is then handed the component itself to apply them.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>
#include <string>

#include <box2d/box2d.h>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {
struct ConstraintName {
    const char* name;
    RigidbodyConstraints2D value;
};
constexpr ConstraintName kConstraintNames[] = {
    {"None", RigidbodyConstraints2D::None},
    {"FreezePositionX", RigidbodyConstraints2D::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints2D::FreezePositionY},
    {"FreezePosition", RigidbodyConstraints2D::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints2D::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints2D::FreezeAll},
};

// On a value that is no string or not in the table, reports the error and leaves out untouched, so
// the caller can drop it.
bool ConstraintByName(const nlohmann::json& j, RigidbodyConstraints2D& out, FieldReader& r) {
    if (!j.is_string()) {
        r.Error("expected a constraint name, found " + JsonTypeName(j));
        return false;
    }
    for (const ConstraintName& n : kConstraintNames)
        if (j.get<std::string>() == n.name) {
            out = n.value;
            return true;
        }
    r.Error("unknown constraint \"" + j.get<std::string>() +
            "\" (None, FreezePositionX, FreezePositionY, FreezePosition, FreezeRotation, FreezeAll)");
    return false;
}
// A NaN or infinity would poison the whole Box2D world; such a value is refused.
bool Finite(float v, const char* what) {
    if (std::isfinite(v)) return true;
    Log::Warning(std::string("Rigidbody2D.") + what + ": ignored a value that is not a finite number");
    return false;
}
// The && stops at the first bad component, so a vector with both x and y bad logs one warning.
bool Finite(glm::vec2 v, const char* what) { return Finite(v.x, what) && Finite(v.y, what); }
}  // namespace

void FieldTraits<RigidbodyConstraints2D>::Read(const nlohmann::json& j, RigidbodyConstraints2D& out, FieldReader& r) {
    if (j.is_number_integer()) {
        // An integer that does not fit an int becomes -1, so the range check below refuses it like
        // any other bad number.
        const int v = JsonFits<int>(j) ? j.get<int>() : -1;
        if (v < 0 || v > 7) return r.Error("constraints must be 0 to 7, found " + j.dump());
        out = static_cast<RigidbodyConstraints2D>(v);
        return;
    }
    if (j.is_array()) {
        // Names are gathered here and stored only once the whole list has been read, so one bad
        // entry leaves out as it was. FreezePositionX and FreezeRotation give 1 | 4 = 5; an empty
        // list gives None.
        RigidbodyConstraints2D all = RigidbodyConstraints2D::None;
        for (const auto& item : j) {
            RigidbodyConstraints2D one{};
            if (!ConstraintByName(item, one, r)) return;
            all = all | one;
        }
        out = all;
        return;
    }
    RigidbodyConstraints2D one{};
    if (ConstraintByName(j, one, r)) out = one;
}

void Rigidbody2D::Describe(TypeBuilder<Rigidbody2D>& t) {
    t.Field("bodyType", &Rigidbody2D::bodyType)
        .Field("mass", &Rigidbody2D::mass)
        .Field("linearDrag", &Rigidbody2D::linearDrag)
        .Field("angularDrag", &Rigidbody2D::angularDrag)
        .Field("gravityScale", &Rigidbody2D::gravityScale)
        .Field("constraints", &Rigidbody2D::constraints);
}
ENGINE_REGISTER_COMPONENT(Rigidbody2D)

void Rigidbody2D::OnEnable() {
    if (PhysicsModule* m = PhysicsModule::Current()) m->WorldFor(GetScene()).AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (world) world->RemoveBody(*this);
}

void Rigidbody2D::OnDestroy() {
    if (world) world->RemoveBody(*this);
}

glm::vec2 Rigidbody2D::Velocity() const {
    if (!body) return velocity;
    const b2Vec2& v = body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(glm::vec2 value) {
    if (!Finite(value, "SetVelocity")) return;
    velocity = value;
    if (body) body->SetLinearVelocity(b2Vec2(value.x, value.y));
}

float Rigidbody2D::AngularVelocity() const {
    // Box2D counts in radians while the stored copy is already in degrees: a body turning at pi
    // reads as 180.
    return body ? glm::degrees(body->GetAngularVelocity()) : angularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (!Finite(degreesPerSecond, "SetAngularVelocity")) return;
    // Box2D's fixed rotation only drops the inertia; a set spin would still turn the body.
    if (HasFlag(constraints, RigidbodyConstraints2D::FreezeRotation)) degreesPerSecond = 0.0f;
    angularVelocity = degreesPerSecond;
    if (body) body->SetAngularVelocity(glm::radians(degreesPerSecond));
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D value) {
    constraints = value;
    // FreezePosition is 3 and holds both position flags, so it clears x and y and leaves the spin
    // alone.
    if (HasFlag(value, RigidbodyConstraints2D::FreezePositionX)) velocity.x = 0.0f;
    if (HasFlag(value, RigidbodyConstraints2D::FreezePositionY)) velocity.y = 0.0f;
    if (HasFlag(value, RigidbodyConstraints2D::FreezeRotation)) angularVelocity = 0.0f;
    if (world) world->ApplyConstraints(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D value) {
    bodyType = value;
    if (world) world->ApplyBodyType(*this);
}

void Rigidbody2D::SetMass(float value) {
    mass = value;
    if (world) world->ApplyMass(*this);
}

void Rigidbody2D::AddForce(glm::vec2 force) {
    if (!Finite(force, "AddForce")) return;
    // The true wakes a sleeping body, which would otherwise ignore the force. Without a body the
    // pushes add up: (1, 0) and then (0, 2) leave (1, 2) pending.
    if (body)
        body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
    else
        pendingForce += force;
}

void Rigidbody2D::AddTorque(float torque) {
    if (!Finite(torque, "AddTorque")) return;
    if (body)
        body->ApplyTorque(torque, true);
    else
        pendingTorque += torque;
}

void Rigidbody2D::MovePosition(glm::vec2 position) {
    if (!Finite(position, "MovePosition")) return;
    Node& n = GetNode();
    // Only the node moves here, so with a body Position still gives the old place until the world
    // syncs the two.
    n.SetPosition(glm::vec3(position, n.Position().z));
}

glm::vec2 Rigidbody2D::Position() const {
    if (body) return {body->GetPosition().x, body->GetPosition().y};
    const glm::vec3 p = GetNode().Position();
    return {p.x, p.y};
}

}  // namespace engine
