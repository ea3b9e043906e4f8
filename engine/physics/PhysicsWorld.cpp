#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Entity.h"
#include "engine/core/Guard.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ZAngle.h"

namespace engine {
namespace {

// Registration order across all worlds, so that contacts and queries have one fixed order.
std::uint64_t nextColliderOrder = 1;
// Changes whenever a body comes or goes in any world (what FindBodyFor's answer depends on, with
// the hierarchy).
std::uint64_t bodiesVersion = 1;

glm::mat3 LocalMatrix(const Node& n) {
    const float a = ZAngle(n.LocalRotation());
    const float c = std::cos(a), s = std::sin(a);
    const glm::vec3& k = n.LocalScale();
    return glm::mat3(glm::vec3(c * k.x, s * k.x, 0.0f), glm::vec3(-s * k.y, c * k.y, 0.0f),
                     glm::vec3(n.LocalPosition().x, n.LocalPosition().y, 1.0f));
}

// Node-local points to the body's frame. The body stands at `bodyNode`'s world position and angle,
// so only its lossy scale and the local placements between the two nodes remain. Computed from
// local values only, so it stays exactly the same while nothing below the body moves.
glm::mat3 ToBody(const Node& node, const Node& bodyNode) {
    glm::mat3 m(1.0f);
    for (const Node* n = &node; n && n != &bodyNode; n = n->Parent()) m = LocalMatrix(*n) * m;
    const glm::vec3 s = bodyNode.LossyScale();
    return glm::mat3(glm::vec3(s.x, 0.0f, 0.0f), glm::vec3(0.0f, s.y, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f)) * m;
}

// ToBody for a collider on its body's own node, from the node's lossy scale: the scale matrix times
// the identity, with the same bits (adding the products by 0 turns a -0 into +0; a scale that is not
// finite takes the product itself, whose zeros then become NaN).
glm::mat3 ToOwnBody(const glm::vec3& s) {
    if (!std::isfinite(s.x) || !std::isfinite(s.y))
        return glm::mat3(glm::vec3(s.x, 0.0f, 0.0f), glm::vec3(0.0f, s.y, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f)) *
               glm::mat3(1.0f);
    return glm::mat3(glm::vec3(s.x + 0.0f, 0.0f, 0.0f), glm::vec3(0.0f, s.y + 0.0f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f));
}

// The longest move and turn a collider moving by velocity makes in one step; a node that goes
// farther (a unit taken from its pool, a jump) is put in place. Box2D caps a step's move at 2 units.
constexpr float kMaxGlide = 0.5f;
constexpr float kMaxGlideTurn = 0.5f;  // radians

bool LayersCollide(int a, int b) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (Physics2D::CollisionMask(a) >> b) & 1;
}

glm::vec2 V(const b2Vec2& v) { return {v.x, v.y}; }

// A node placed at NaN or infinity (a fault elsewhere) must not reach Box2D, which cannot recover.
bool Finite(const Pose2D& p) {
    return std::isfinite(p.position.x) && std::isfinite(p.position.y) && std::isfinite(p.angle);
}

// Whether two fixtures' boxes (each holds its shape, skin included, where its body is now) are
// apart by more than Box2D's touching tolerance (b2TestOverlap counts 10 epsilon as touching), with
// a wide margin for rounding: such shapes cannot overlap, and the box test is far cheaper.
constexpr float kTouchMargin = 1e-3f;
bool BoxesApart(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x > b.upperBound.x + kTouchMargin || b.lowerBound.x > a.upperBound.x + kTouchMargin ||
           a.lowerBound.y > b.upperBound.y + kTouchMargin || b.lowerBound.y > a.upperBound.y + kTouchMargin;
}

// Whether two boxes overlap or meet at an edge.
bool BoxesTouch(const b2AABB& a, const b2AABB& b) {
    return a.lowerBound.x <= b.upperBound.x && b.lowerBound.x <= a.upperBound.x && a.lowerBound.y <= b.upperBound.y &&
           b.lowerBound.y <= a.upperBound.y;
}

bool FiniteBox(const b2AABB& b) {
    return std::isfinite(b.lowerBound.x) && std::isfinite(b.lowerBound.y) && std::isfinite(b.upperBound.x) &&
           std::isfinite(b.upperBound.y);
}

// Whether a query of the world's broad-phase tree with `box` reports `target`.
bool TreeReports(const b2World& world, const b2AABB& box, const b2Fixture& target) {
    struct Find : b2QueryCallback {
        const b2Fixture* target = nullptr;
        bool found = false;
        bool ReportFixture(b2Fixture* f) override {
            found = f == target;
            return !found;
        }
    } find;
    find.target = &target;
    world.QueryAABB(&find, box);
    return find.found;
}

}  // namespace

PhysicsWorld::PhysicsWorld(PhysicsModule& m, Scene& s) : module(m), scene(&s), world(b2Vec2(0.0f, 0.0f)) {
    world.SetAllowSleeping(false);  // bodies teleported by their nodes must keep their contacts fresh
    world.SetContinuousPhysics(true);
    world.SetContactListener(this);
    world.SetContactFilter(this);
    events.reserve(64);
    touching.reserve(256);
    kinematicOverlaps.reserve(64);
    overlapScratch.reserve(64);
    sweep.reserve(128);
    preStep.reserve(128);
}

PhysicsWorld::~PhysicsWorld() {
    ++bodiesVersion;
    for (Rigidbody2D* rb : bodies) {
        rb->body = nullptr;
        rb->world = nullptr;
    }
    for (Collider2D* c : colliders) {
        c->fixtures.clear();
        c->ownBody = nullptr;
        c->attached = nullptr;
        c->world = nullptr;
        c->pending = false;
    }
    world.SetContactListener(nullptr);
    world.SetContactFilter(nullptr);
}

Pose2D PhysicsWorld::NodePose(const Node& node, ZAngleMemo& angle) {
    glm::vec3 p = node.Position();
    return Pose2D{{p.x, p.y}, angle.Of(node.Rotation())};
}

Collider2D* PhysicsWorld::ColliderOf(const b2Fixture* f) {
    return f ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}

b2Body* PhysicsWorld::BodyOf(const Collider2D& c) {
    if (c.ownBody) return c.ownBody;
    return c.attached ? c.attached->body : nullptr;
}

// ---- registration -------------------------------------------------------------------------------

void PhysicsWorld::AddBody(Rigidbody2D& rb) {
    Pose2D pose = NodePose(rb.GetNode(), rb.poseAngle);
    if (!Finite(pose)) pose = Pose2D{};
    b2BodyDef def;
    def.type = rb.bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
               : rb.bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                           : b2_staticBody;
    def.position.Set(pose.position.x, pose.position.y);
    def.angle = pose.angle;
    def.linearVelocity.Set(rb.velocity.x, rb.velocity.y);
    def.angularVelocity = glm::radians(rb.angularVelocity);
    def.linearDamping = std::max(0.0f, rb.linearDrag);
    def.angularDamping = std::max(0.0f, rb.angularDrag);
    def.gravityScale = rb.gravityScale;
    def.fixedRotation = HasFlag(rb.constraints, RigidbodyConstraints2D::FreezeRotation);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body = world.CreateBody(&def);
    rb.world = this;
    ++bodiesVersion;
    rb.syncedPosition = rb.bodyPosition = pose.position;
    rb.syncedAngle = rb.bodyAngle = pose.angle;
    bodies.push_back(&rb);
    ApplyConstraints(rb);
    if (rb.pendingForce != glm::vec2(0.0f)) rb.body->ApplyForceToCenter(b2Vec2(rb.pendingForce.x, rb.pendingForce.y), true);
    if (rb.pendingTorque != 0.0f) rb.body->ApplyTorque(rb.pendingTorque, true);
    rb.pendingForce = glm::vec2(0.0f);
    rb.pendingTorque = 0.0f;
    // Colliders below it now belong to it.
    for (Collider2D* c : colliders)
        if (c->GetNode().IsChildOf(rb.GetNode())) QueueBuild(*c);
}

void PhysicsWorld::RemoveBody(Rigidbody2D& rb) {
    if (!rb.body) return;
    for (Collider2D* c : colliders) {
        if (c->attached != &rb) continue;
        for (b2Fixture* f : c->fixtures)
            if (f) rb.body->DestroyFixture(f);
        c->fixtures.clear();
        c->attached = nullptr;
        QueueBuild(*c);  // onto a body of its own, or the next body up
    }
    rb.velocity = V(rb.body->GetLinearVelocity());
    rb.angularVelocity = glm::degrees(rb.body->GetAngularVelocity());
    world.DestroyBody(rb.body);
    rb.body = nullptr;
    rb.world = nullptr;
    ++bodiesVersion;
    bodies.erase(std::remove(bodies.begin(), bodies.end(), &rb), bodies.end());
}

void PhysicsWorld::AddCollider(Collider2D& c) {
    c.world = this;
    c.order = nextColliderOrder++;
    c.attached = nullptr;
    c.builtLayer = -1;
    colliders.push_back(&c);
    QueueBuild(c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c) {
    DropFixtures(c);
    colliders.erase(std::remove(colliders.begin(), colliders.end(), &c), colliders.end());
    if (c.pending) pending.erase(std::remove(pending.begin(), pending.end(), &c), pending.end());
    c.pending = false;
    for (Event& e : events)
        if (e.a == &c || e.b == &c) e.a = e.b = nullptr;
    auto involves = [&c](const Pair& p) { return p.a == &c || p.b == &c; };
    touching.erase(std::remove_if(touching.begin(), touching.end(), involves), touching.end());
    kinematicOverlaps.erase(std::remove_if(kinematicOverlaps.begin(), kinematicOverlaps.end(), involves),
                            kinematicOverlaps.end());
    c.world = nullptr;
}

void PhysicsWorld::QueueBuild(Collider2D& c) {
    c.rebuild = true;
    if (c.pending) return;
    c.pending = true;
    pending.push_back(&c);
}

void PhysicsWorld::DropFixtures(Collider2D& c) {
    if (c.ownBody) {
        world.DestroyBody(c.ownBody);
        c.ownBody = nullptr;
    } else if (c.attached && c.attached->body) {
        for (b2Fixture* f : c.fixtures)
            if (f) c.attached->body->DestroyFixture(f);
        ApplyMass(*c.attached);
    }
    c.fixtures.clear();
    c.attached = nullptr;
}

Rigidbody2D* PhysicsWorld::FindBodyFor(const Collider2D& c) const {
    if (c.foundIn == this && c.foundStructure == Entity::StructureVersion() && c.foundBodies == bodiesVersion)
        return c.foundBody;
    return SearchBodyFor(c);
}

Rigidbody2D* PhysicsWorld::SearchBodyFor(const Collider2D& c) const {
    Rigidbody2D* found = nullptr;
    for (const Entity* e = &c.GetEntity(); e && !found; e = e->Parent())
        if (Rigidbody2D* rb = e->GetComponent<Rigidbody2D>())
            if (rb->body && rb->world == this) found = rb;
    c.foundBody = found;
    c.foundIn = this;
    c.foundStructure = Entity::StructureVersion();
    c.foundBodies = bodiesVersion;
    return found;
}

// ---- building -----------------------------------------------------------------------------------

void PhysicsWorld::FlushPending() {
    for (size_t i = 0; i < pending.size(); ++i) {
        Collider2D* c = pending[i];
        c->pending = false;
        UpdateCollider(*c);
    }
    pending.clear();
}

void PhysicsWorld::UpdateCollider(Collider2D& c, float dt) {
    Rigidbody2D* rb = AttachCollider(c);
    b2Body* body = rb ? rb->body : c.ownBody;
    if (!rb) FollowNode(c, *body, dt);
    bool massChanged = !ShapesCurrent(c, rb) && BuildShapes(c, rb, *body);
    massChanged = ApplySensorAndLayer(c) || massChanged;
    if (massChanged && rb) ApplyMass(*rb);
}

Rigidbody2D* PhysicsWorld::AttachCollider(Collider2D& c) {
    Rigidbody2D* rb = FindBodyFor(c);
    if (rb != c.attached || (!rb && !c.ownBody)) {
        DropFixtures(c);
        c.attached = rb;
        if (!rb) {
            Pose2D pose = NodePose(c.GetNode(), c.poseAngle);
            if (!Finite(pose)) pose = Pose2D{};
            b2BodyDef def;
            def.type = b2_kinematicBody;
            def.position.Set(pose.position.x, pose.position.y);
            def.angle = pose.angle;
            c.ownBody = world.CreateBody(&def);
        }
        c.rebuild = true;
    }
    return rb;
}

void PhysicsWorld::FollowNode(Collider2D& c, b2Body& body, float dt) {
    const Pose2D pose = NodePose(c.GetNode(), c.poseAngle);
    if (!Finite(pose)) return;
    const glm::vec2 at = V(body.GetPosition());
    if (c.movesByVelocity) {
        // Box2D moves the body over the step (its boxes and contacts kept up as for any moving body),
        // which costs far less than putting it in place: it ends where its node is, but for rounding.
        const glm::vec2 move = pose.position - at;
        const float turn = pose.angle - body.GetAngle();
        if (dt > 0.0f && glm::dot(move, move) <= kMaxGlide * kMaxGlide && std::fabs(turn) <= kMaxGlideTurn) {
            body.SetLinearVelocity(b2Vec2(move.x / dt, move.y / dt));
            body.SetAngularVelocity(turn / dt);
            return;
        }
        body.SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        body.SetAngularVelocity(0.0f);
    }
    if (at != pose.position || body.GetAngle() != pose.angle)
        body.SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.angle);
}

// A finite scale makes the shape matrix ToOwnBody(scale) and the radius scale its larger size, and
// equal scales (as == compares them: -0 and +0 alike) make equal matrices and radius scales. So for a
// collider on its body's own node, the same scale as at its last build from a scale tells what
// BuildShapes' comparisons would, without making the matrix.
bool PhysicsWorld::ShapesCurrent(const Collider2D& c, const Rigidbody2D* rb) {
    if (!c.builtFromScale || c.rebuild) return false;
    const Node& node = c.GetNode();
    if (rb && &rb->GetNode() != &node) return false;
    const glm::vec3 lossy = node.LossyScale();
    return std::isfinite(lossy.x) && std::isfinite(lossy.y) && lossy.x == c.builtScale.x &&
           lossy.y == c.builtScale.y && c.offset == c.builtOffset && !c.ShapeChanged();
}

bool PhysicsWorld::BuildShapes(Collider2D& c, Rigidbody2D* rb, b2Body& body) {
    const Node& node = c.GetNode();
    const glm::vec3 lossy = node.LossyScale();
    const bool ownNode = !rb || &rb->GetNode() == &node;
    const bool fromScale = ownNode && std::isfinite(lossy.x) && std::isfinite(lossy.y);
    const glm::mat3 toBody = ownNode ? ToOwnBody(lossy) : ToBody(node, rb->GetNode());
    const float radiusScale = std::max(std::fabs(lossy.x), std::fabs(lossy.y));
    if (!c.rebuild && !c.ShapeChanged() && toBody == c.builtToBody && radiusScale == c.builtRadiusScale &&
        c.offset == c.builtOffset)
        return false;
    bool massChanged = false;
    c.PrepareShape();
    const int count = std::max(0, c.ShapeCount());
    if (static_cast<int>(c.fixtures.size()) != count) {
        for (b2Fixture* f : c.fixtures)
            if (f) body.DestroyFixture(f);
        c.fixtures.assign(static_cast<size_t>(count), nullptr);
    }
    bool changedInPlace = false;
    for (int i = 0; i < count; ++i) {
        b2CircleShape circle;
        b2PolygonShape polygon;
        b2EdgeShape edge;
        b2Shape* shape = c.Kind() == Collider2D::ShapeKind::Circle    ? static_cast<b2Shape*>(&circle)
                         : c.Kind() == Collider2D::ShapeKind::Polygon ? static_cast<b2Shape*>(&polygon)
                                                                      : static_cast<b2Shape*>(&edge);
        const bool usable = c.FillShape(i, toBody, radiusScale, *shape);
        b2Fixture*& f = c.fixtures[static_cast<size_t>(i)];
        if (!usable) {
            if (f) body.DestroyFixture(f);
            f = nullptr;
            massChanged = true;
            continue;
        }
        if (f) {
            // Same fixture, new outline: its contacts live on (no second enter for a moving blade).
            switch (c.Kind()) {
            case Collider2D::ShapeKind::Circle: *static_cast<b2CircleShape*>(f->GetShape()) = circle; break;
            case Collider2D::ShapeKind::Polygon: *static_cast<b2PolygonShape*>(f->GetShape()) = polygon; break;
            case Collider2D::ShapeKind::Edge: *static_cast<b2EdgeShape*>(f->GetShape()) = edge; break;
            }
            changedInPlace = true;
        } else {
            b2FixtureDef def;
            def.shape = shape;
            def.density = c.isTrigger ? 0.0f : 1.0f;
            def.friction = 0.4f;
            def.restitution = 0.0f;
            def.isSensor = c.isTrigger;
            def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
            f = body.CreateFixture(&def);
        }
        massChanged = true;
    }
    // Refreshes the broad-phase boxes of shapes changed in place.
    if (changedInPlace) body.SetTransform(body.GetPosition(), body.GetAngle());
    c.builtToBody = toBody;
    c.builtRadiusScale = radiusScale;
    c.builtScale = glm::vec2(lossy.x, lossy.y);
    c.builtFromScale = fromScale;
    c.builtOffset = c.offset;
    c.builtTrigger = c.isTrigger;
    c.rebuild = false;
    return massChanged;
}

bool PhysicsWorld::ApplySensorAndLayer(Collider2D& c) {
    bool massChanged = false;
    if (c.isTrigger != c.builtTrigger) {
        for (b2Fixture* f : c.fixtures)
            if (f) {
                f->SetSensor(c.isTrigger);
                f->SetDensity(c.isTrigger ? 0.0f : 1.0f);
            }
        c.builtTrigger = c.isTrigger;
        massChanged = true;
    }
    if (c.GetEntity().layer != c.builtLayer) {
        for (b2Fixture* f : c.fixtures)
            if (f) f->Refilter();
        c.builtLayer = c.GetEntity().layer;
    }
    return massChanged;
}

void PhysicsWorld::ApplyMass(Rigidbody2D& rb) {
    b2Body* b = rb.body;
    if (!b || b->GetType() != b2_dynamicBody) return;
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    const float m = std::max(rb.mass, 0.0001f);
    if (md.mass > 0.0f) {
        const float centred = md.I - md.mass * b2Dot(md.center, md.center);
        md.I = centred * (m / md.mass) + m * b2Dot(md.center, md.center);
    } else {
        md.center.SetZero();
        md.I = 0.5f * m * 0.25f;  // a disc of radius 0.5
    }
    md.mass = m;
    b->SetMassData(&md);
}

void PhysicsWorld::ApplyConstraints(Rigidbody2D& rb) {
    b2Body* b = rb.body;
    if (!b) return;
    const bool freezeRotation = HasFlag(rb.constraints, RigidbodyConstraints2D::FreezeRotation);
    if (b->IsFixedRotation() != freezeRotation) b->SetFixedRotation(freezeRotation);
    if (freezeRotation) b->SetAngularVelocity(0.0f);
    b2Vec2 v = b->GetLinearVelocity();
    if (HasFlag(rb.constraints, RigidbodyConstraints2D::FreezePositionX)) v.x = 0.0f;
    if (HasFlag(rb.constraints, RigidbodyConstraints2D::FreezePositionY)) v.y = 0.0f;
    b->SetLinearVelocity(v);
    rb.velocity = V(v);
    rb.angularVelocity = glm::degrees(b->GetAngularVelocity());
    ApplyMass(rb);
}

void PhysicsWorld::ApplyBodyType(Rigidbody2D& rb) {
    if (!rb.body) return;
    const b2BodyType t = rb.bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                         : rb.bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                     : b2_staticBody;
    if (rb.body->GetType() != t) rb.body->SetType(t);
    ApplyMass(rb);
}

void PhysicsWorld::Refilter() {
    for (Collider2D* c : colliders)
        for (b2Fixture* f : c->fixtures)
            if (f) f->Refilter();
}

// ---- stepping -----------------------------------------------------------------------------------

void PhysicsWorld::Migrate() {
    moveBodies.clear();
    moveColliders.clear();
    for (Rigidbody2D* rb : bodies)
        if (&rb->GetScene() != scene) moveBodies.push_back(rb);
    for (Collider2D* c : colliders)
        if (&c->GetScene() != scene) moveColliders.push_back(c);
    for (Rigidbody2D* rb : moveBodies) {
        RemoveBody(*rb);
        module.WorldFor(rb->GetScene()).AddBody(*rb);
    }
    for (Collider2D* c : moveColliders) {
        RemoveCollider(*c);
        module.WorldFor(c->GetScene()).AddCollider(*c);
    }
}

void PhysicsWorld::SyncBody(Rigidbody2D& rb) {
    const Pose2D pose = NodePose(rb.GetNode(), rb.poseAngle);
    if (pose.position == rb.syncedPosition && pose.angle == rb.syncedAngle) return;
    if (!Finite(pose)) return;
    rb.body->SetTransform(b2Vec2(pose.position.x, pose.position.y), pose.angle);
    rb.syncedPosition = rb.bodyPosition = pose.position;
    rb.syncedAngle = rb.bodyAngle = pose.angle;
}

void PhysicsWorld::Sync(float dt) {
    Migrate();
    for (Rigidbody2D* rb : bodies) SyncBody(*rb);
    FlushPending();
    for (size_t i = 0; i < colliders.size(); ++i) UpdateCollider(*colliders[i], dt);
}

void PhysicsWorld::WriteBack(Rigidbody2D& rb) {
    b2Body* b = rb.body;
    rb.velocity = V(b->GetLinearVelocity());
    rb.angularVelocity = glm::degrees(b->GetAngularVelocity());
    if (b->GetType() == b2_staticBody) return;
    const glm::vec2 p = V(b->GetPosition());
    const float a = b->GetAngle();
    if (p == rb.bodyPosition && a == rb.bodyAngle) return;
    Node& n = rb.GetNode();
    if (p != rb.bodyPosition) n.SetPosition(glm::vec3(p, n.Position().z));
    if (a != rb.bodyAngle) n.SetRotation(Node::AngleZ(glm::degrees(a)));
    rb.bodyPosition = p;
    rb.bodyAngle = a;
    const Pose2D pose = NodePose(n, rb.poseAngle);
    rb.syncedPosition = pose.position;
    rb.syncedAngle = pose.angle;
}

void PhysicsWorld::Step(float dt) {
    preStep.resize(bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) {
        b2Body* b = bodies[i]->body;
        preStep[i] = V(b->GetPosition());
        const RigidbodyConstraints2D k = bodies[i]->constraints;
        if (k == RigidbodyConstraints2D::None) continue;
        b2Vec2 v = b->GetLinearVelocity();
        if (HasFlag(k, RigidbodyConstraints2D::FreezePositionX)) v.x = 0.0f;
        if (HasFlag(k, RigidbodyConstraints2D::FreezePositionY)) v.y = 0.0f;
        b->SetLinearVelocity(v);
        if (HasFlag(k, RigidbodyConstraints2D::FreezeRotation)) b->SetAngularVelocity(0.0f);
    }
    world.Step(dt, 8, 3);
    for (size_t i = 0; i < bodies.size(); ++i) {
        Rigidbody2D& rb = *bodies[i];
        const RigidbodyConstraints2D k = rb.constraints;
        const bool fx = HasFlag(k, RigidbodyConstraints2D::FreezePositionX);
        const bool fy = HasFlag(k, RigidbodyConstraints2D::FreezePositionY);
        if (fx || fy) {
            // Box2D has no per-axis lock: a push during the step is undone here.
            b2Body* b = rb.body;
            b2Vec2 p = b->GetPosition();
            b2Vec2 v = b->GetLinearVelocity();
            if (fx) {
                p.x = preStep[i].x;
                v.x = 0.0f;
            }
            if (fy) {
                p.y = preStep[i].y;
                v.y = 0.0f;
            }
            if (p != b->GetPosition()) b->SetTransform(p, b->GetAngle());
            b->SetLinearVelocity(v);
        }
        WriteBack(rb);
    }
    FindKinematicTriggers();
}

// Box2D never pairs two non-dynamic bodies, so a trigger on a kinematic body (the danger zone)
// would not see kinematic colliders (enemy units moving with the grid). Such overlaps are found
// here, after the step, and an enter is queued for each pair that was not overlapping before.
//
// The pairs are those that a broad-phase query with each such trigger fixture's own box would pass
// to MeetTrigger. They are found with one sweep over the non-dynamic fixtures sorted on the lower
// edges of their own boxes (Box2D keeps each where its body is now), far cheaper than a tree query
// per trigger. Why the two find the same pairs:
// - MeetTrigger takes no pair whose own boxes are apart by more than the margin (BoxesApart), and
//   the sweep passes it every pair that is not: from each box it walks up the list while the next
//   lower edge is not above this box's upper edge plus the margin (the test BoxesApart makes), and
//   every box after that starts higher still. A pair needs a trigger, so from a box that is no
//   trigger it walks over the triggers alone.
// - The tree query passes the fixtures whose tree box touches the query box (meeting edges count).
//   A tree box holds its fixture's own box (it is that box widened, or an older box that still holds
//   it) and the boxes above it in the tree hold it, so own boxes that touch always give tree boxes
//   that do (Box2D subtracts the edges, and rounding cannot lift a difference that is not above zero
//   over it). Own boxes that do not touch but lie within the margin are passed by the sweep and may
//   be missed by the tree (a tree box can end right at its own box's edge); b2TestOverlap rejects
//   nearly all of them (it counts shapes up to 10 epsilon apart as touching), and for any it takes,
//   the tree itself is asked.
// The pairs are sorted and made unique before queuing, so the order of finding them does not
// matter. The tree is queried instead when triggers are few (a sweep sorts every non-dynamic fixture,
// a query costs about as much as sorting eight of them) and when boxes are not finite (a broken
// shape), which cannot be sorted.
void PhysicsWorld::FindKinematicTriggers() {
    overlapScratch.clear();
    std::size_t triggers = 0;
    for (const Collider2D* c : colliders) triggers += c->isTrigger ? 1 : 0;
    if (triggers * 8 < colliders.size() || !SortSweep()) {
        FindKinematicTriggersByTree();
    } else {
        const auto n = static_cast<std::uint32_t>(sweep.size());
        for (std::uint32_t k = n, next = n; k-- > 0;) {
            sweep[k].nextTrigger = next;
            if (sweep[k].trigger) next = k;
        }
        for (std::uint32_t i = 0; i < n; ++i) {
            const SweepItem& a = sweep[i];
            const float reach = a.box.upperBound.y + kTouchMargin;
            for (std::uint32_t j = a.trigger ? i + 1 : a.nextTrigger; j < n && !(sweep[j].box.lowerBound.y > reach);
                 j = a.trigger ? j + 1 : sweep[j].nextTrigger) {
                const SweepItem& b = sweep[j];
                // The other half of BoxesApart, which rejects most, before the calls.
                if (b.box.lowerBound.x > a.box.upperBound.x + kTouchMargin ||
                    a.box.lowerBound.x > b.box.upperBound.x + kTouchMargin)
                    continue;
                if (a.trigger) MeetTrigger(*a.fixture, *b.fixture, true);
                if (b.trigger) MeetTrigger(*b.fixture, *a.fixture, true);
            }
        }
    }
    std::sort(overlapScratch.begin(), overlapScratch.end());
    overlapScratch.erase(std::unique(overlapScratch.begin(), overlapScratch.end()), overlapScratch.end());
    for (const Pair& p : overlapScratch)
        if (!std::binary_search(kinematicOverlaps.begin(), kinematicOverlaps.end(), p))
            QueueEvent(*p.a, *p.b, true, nullptr);
    kinematicOverlaps.swap(overlapScratch);
}

bool PhysicsWorld::SortSweep() {
    sweep.clear();
    bool finite = true;
    for (Collider2D* c : colliders) {
        b2Body* body = BodyOf(*c);
        if (!body || body->GetType() == b2_dynamicBody) continue;
        for (b2Fixture* f : c->fixtures) {
            if (!f) continue;
            const b2AABB& box = f->GetAABB(0);
            finite = finite && FiniteBox(box);
            sweep.push_back(SweepItem{box, f, 0, c->isTrigger});
        }
    }
    if (!finite) return false;
    std::sort(sweep.begin(), sweep.end(),
              [](const SweepItem& l, const SweepItem& r) { return l.box.lowerBound.y < r.box.lowerBound.y; });
    return true;
}

// One tree query per trigger fixture on a body that is not dynamic.
void PhysicsWorld::FindKinematicTriggersByTree() {
    struct Query : b2QueryCallback {
        PhysicsWorld* self = nullptr;
        b2Fixture* fixture = nullptr;
        bool ReportFixture(b2Fixture* other) override {
            if (ColliderOf(other)) self->MeetTrigger(*fixture, *other, false);
            return true;
        }
    } query;
    query.self = this;
    for (Collider2D* c : colliders) {
        if (!c->isTrigger) continue;
        b2Body* body = BodyOf(*c);
        if (!body || body->GetType() == b2_dynamicBody) continue;
        for (b2Fixture* f : c->fixtures) {
            if (!f) continue;
            query.fixture = f;
            world.QueryAABB(&query, f->GetAABB(0));
        }
    }
}

void PhysicsWorld::MeetTrigger(b2Fixture& ft, b2Fixture& fo, bool askTree) {
    Collider2D& trigger = *ColliderOf(&ft);
    Collider2D& other = *ColliderOf(&fo);
    if (&other == &trigger) return;
    const b2AABB& tbox = ft.GetAABB(0);
    const b2AABB& obox = fo.GetAABB(0);
    if (BoxesApart(tbox, obox)) return;
    b2Body* ob = fo.GetBody();
    if (ob == ft.GetBody() || ob->GetType() == b2_dynamicBody) return;
    if (other.isTrigger && other.order < trigger.order) return;  // met from its side
    if (!LayersCollide(trigger.GetEntity().layer, other.GetEntity().layer)) return;
    if (!b2TestOverlap(ft.GetShape(), 0, fo.GetShape(), 0, ft.GetBody()->GetTransform(), ob->GetTransform())) return;
    if (askTree && !BoxesTouch(tbox, obox) && !TreeReports(world, tbox, fo)) return;
    Pair p;
    p.low = std::min(trigger.order, other.order);
    p.high = std::max(trigger.order, other.order);
    p.a = trigger.order < other.order ? &trigger : &other;
    p.b = trigger.order < other.order ? &other : &trigger;
    overlapScratch.push_back(p);
}

// ---- contacts -----------------------------------------------------------------------------------

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    Collider2D* ca = ColliderOf(a);
    Collider2D* cb = ColliderOf(b);
    if (!ca || !cb) return true;
    return LayersCollide(ca->GetEntity().layer, cb->GetEntity().layer);
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb || ca == cb) return;
    Pair key;
    key.low = std::min(ca->order, cb->order);
    key.high = std::max(ca->order, cb->order);
    // One enter per collider pair, however many of their fixtures touch (an edge chain's corner).
    for (Pair& p : touching)
        if (p == key) {
            ++p.count;
            return;
        }
    key.a = ca->order < cb->order ? ca : cb;
    key.b = ca->order < cb->order ? cb : ca;
    key.count = 1;
    touching.push_back(key);
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    QueueEvent(*ca, *cb, trigger, contact);
}

void PhysicsWorld::EndContact(b2Contact* contact) {
    Collider2D* ca = ColliderOf(contact->GetFixtureA());
    Collider2D* cb = ColliderOf(contact->GetFixtureB());
    if (!ca || !cb) return;
    const std::uint64_t low = std::min(ca->order, cb->order), high = std::max(ca->order, cb->order);
    for (size_t i = 0; i < touching.size(); ++i)
        if (touching[i].low == low && touching[i].high == high) {
            if (--touching[i].count <= 0) touching.erase(touching.begin() + static_cast<long>(i));
            return;
        }
}

void PhysicsWorld::QueueEvent(Collider2D& x, Collider2D& y, bool trigger, const b2Contact* contact) {
    Event e;
    const bool xFirst = x.order < y.order;
    e.a = xFirst ? &x : &y;
    e.b = xFirst ? &y : &x;
    e.orderA = e.a->order;
    e.orderB = e.b->order;
    e.trigger = trigger;
    if (b2Body* ba = BodyOf(*e.a)) e.velocityA = V(ba->GetLinearVelocity());
    if (b2Body* bb = BodyOf(*e.b)) e.velocityB = V(bb->GetLinearVelocity());
    if (contact && !trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        // Box2D's normal points from fixture A to fixture B.
        const bool flipped = ColliderOf(contact->GetFixtureA()) != e.a;
        e.normal = flipped ? -V(wm.normal) : V(wm.normal);
        e.pointCount = std::min(contact->GetManifold()->pointCount, Collision2D::kMaxContacts);
        for (int i = 0; i < e.pointCount; ++i) e.points[i] = V(wm.points[i]);
    }
    e.queued = events.size();
    events.push_back(e);
}

void PhysicsWorld::Deliver() {
    if (events.empty()) return;
    // A plain sort with the queue place as the last key: as stable as stable_sort, without the
    // temporary buffer stable_sort takes from the heap at every step.
    std::sort(events.begin(), events.end(), [](const Event& l, const Event& r) {
        if (l.orderA != r.orderA) return l.orderA < r.orderA;
        if (l.orderB != r.orderB) return l.orderB < r.orderB;
        return l.queued < r.queued;
    });
    // Callbacks may take colliders out of the world (RemoveCollider clears them in the queue);
    // the queue itself does not grow until the next step.
    for (size_t i = 0; i < events.size(); ++i) {
        if (!EventAlive(events[i])) continue;
        DeliverSide(events[i], true);
        if (!EventAlive(events[i])) continue;
        DeliverSide(events[i], false);
    }
    events.clear();
}

void PhysicsWorld::DeliverSide(const Event& e, bool sideA) {
    Collider2D* self = sideA ? e.a : e.b;
    Collider2D* other = sideA ? e.b : e.a;
    Collision2D collision;
    collision.collider = other;
    collision.otherCollider = self;
    collision.rigidbody = other->attached;
    collision.contactCount = e.pointCount;
    const glm::vec2 normal = sideA ? -e.normal : e.normal;  // from the other towards this side
    for (int i = 0; i < e.pointCount; ++i) collision.contacts[static_cast<size_t>(i)] = {e.points[i], normal};
    collision.relativeVelocity = sideA ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;

    Entity* receivers[2] = {&self->GetEntity(), nullptr};
    if (self->attached && &self->attached->GetEntity() != receivers[0]) receivers[1] = &self->attached->GetEntity();
    for (Entity* entity : receivers) {
        if (!entity || !entity->ActiveInHierarchy() || entity->IsDestroyed()) continue;
        for (size_t k = 0;; ++k) {
            // Checked before touching the entity again: a callback may even have unloaded the scene.
            if (!EventAlive(e)) return;
            if (k >= entity->Components().size()) break;
            Component* comp = entity->Components()[k].get();
            if (e.trigger)
                Guard(*comp, "OnTriggerEnter2D", [comp, other] { comp->OnTriggerEnter2D(*other); });
            else
                Guard(*comp, "OnCollisionEnter2D", [comp, &collision] { comp->OnCollisionEnter2D(collision); });
        }
    }
}

}  // namespace engine
