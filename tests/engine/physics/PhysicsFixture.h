/*
 * Builds the entities that the physics tests share and reads back what happened to them. Make
 * places a bare entity; Ball, Box and Edge add a recorder and a collider on top of it, and Ball
 * alone also adds a body. They return the component a test most often adjusts, so its fields can
 * still be changed while the scene is being built. Rec and Pos then lead from any such component
 * to its recorder and its node's place.
 */
#pragma once
// Shared helpers for the physics tests: entities with bodies and colliders, and a component that
// records the contacts it receives.
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TestWorld.h"

namespace physics_test {

// Keeps enters in the order they arrive, one list for each kind, so the order between a collision
// and a trigger is not kept. The trigger list holds plain pointers that it does not own, valid
// only while the scene lives.
class ContactRecorder : public engine::Component {
public:
    std::vector<engine::Collision2D> collisions;
    std::vector<engine::Collider2D*> triggers;
    void OnCollisionEnter2D(const engine::Collision2D& c) override { collisions.push_back(c); }
    void OnTriggerEnter2D(engine::Collider2D& other) override { triggers.push_back(&other); }
};

inline engine::Entity& Make(engine::Scene& s, const std::string& name, glm::vec2 at, int layer = 0,
                            engine::Node* parent = nullptr) {
    engine::Entity& e = s.CreateEntity(name, parent);
    e.layer = layer;
    e.GetNode().SetPosition({at.x, at.y, 0.0f});
    return e;
}

// A dynamic ball of radius 0.5 with a contact recorder.
inline engine::Rigidbody2D& Ball(engine::Scene& s, const std::string& name, glm::vec2 at, glm::vec2 velocity = {},
                                 int layer = 0) {
    engine::Entity& e = Make(s, name, at, layer);
    e.AddComponent<ContactRecorder>();
    e.AddComponent<engine::CircleCollider2D>();
    auto& rb = e.AddComponent<engine::Rigidbody2D>();
    // Set during the build, so the ball is already moving in the first step.
    rb.SetVelocity(velocity);
    return rb;
}

// Adds no body, so the box stays a fixed obstacle unless the caller adds one or hangs it on a
// parent that moves.
inline engine::BoxCollider2D& Box(engine::Scene& s, const std::string& name, glm::vec2 at, glm::vec2 size,
                                  int layer = 0, bool trigger = false, engine::Node* parent = nullptr) {
    engine::Entity& e = Make(s, name, at, layer, parent);
    e.AddComponent<ContactRecorder>();
    auto& box = e.AddComponent<engine::BoxCollider2D>();
    box.size = size;
    box.isTrigger = trigger;
    return box;
}

inline engine::EdgeCollider2D& Edge(engine::Scene& s, const std::string& name, std::vector<glm::vec2> points,
                                    int layer = 0) {
    // The entity stands at the origin, so the points can be read as world coordinates.
    engine::Entity& e = Make(s, name, {0.0f, 0.0f}, layer);
    e.AddComponent<ContactRecorder>();
    auto& edge = e.AddComponent<engine::EdgeCollider2D>();
    edge.SetPoints(points);
    return edge;
}

// The entity must carry a recorder, since the result is dereferenced without a check.
inline ContactRecorder& Rec(engine::Component& c) { return *c.GetEntity().GetComponent<ContactRecorder>(); }

// Reads the node, not the body, so a missing write-back shows up in the tests.
inline glm::vec2 Pos(const engine::Component& c) {
    glm::vec3 p = c.GetEntity().GetNode().Position();
    return {p.x, p.y};
}

}  // namespace physics_test
