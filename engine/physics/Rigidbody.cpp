/*
 * Registers the body with the current physics module while enabled, and steps its node by velocity
 * and gravity.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Node.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsModule.h"

namespace engine {

void Rigidbody::Describe(TypeBuilder<Rigidbody>& t) {
    t.Field("useGravity", &Rigidbody::useGravity).Field("isKinematic", &Rigidbody::isKinematic);
}
ENGINE_REGISTER_COMPONENT(Rigidbody)

void Rigidbody::OnEnable() {
    if (PhysicsModule* m = PhysicsModule::Current()) m->AddBody3D(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsModule* m = PhysicsModule::Current()) m->RemoveBody3D(*this);
}

void Rigidbody::Integrate(float dt) {
    if (isKinematic) return;
    // Velocity changes before position, so this step's gravity already counts: from rest, -10 with
    // dt 0.1 gives velocity -1 and a move of -0.1.
    if (useGravity) velocity += Physics::Gravity() * dt;
    Node& n = GetNode();
    n.SetPosition(n.Position() + velocity * dt);
}

}  // namespace engine
