#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <box2d/box2d.h>
#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/physics/Collision2D.h"

namespace engine {

class Collider2D;
class Node;
class PhysicsModule;
class Rigidbody2D;
class Scene;

// A node's placement as a rigid 2D body sees it.
class ZAngleMemo;

struct Pose2D {
    glm::vec2 position{0.0f};
    float angle = 0.0f;  // radians
    bool operator==(const Pose2D&) const = default;
};

// The Box2D world of one scene and the bookkeeping around it: which components have bodies and
// fixtures, the contacts found during a step (queued, since Box2D forbids changes inside its
// callbacks) and the trigger overlaps between bodies that Box2D never pairs (two non-dynamic ones).
class PhysicsWorld final : public b2ContactListener, public b2ContactFilter {
public:
    PhysicsWorld(PhysicsModule& module, Scene& scene);
    ~PhysicsWorld() override;  // detaches every component still in it
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene* GetScene() const { return scene; }
    b2World& B2() { return world; }
    bool Empty() const { return bodies.empty() && colliders.empty(); }

    void AddBody(Rigidbody2D& rb);
    void RemoveBody(Rigidbody2D& rb);
    void AddCollider(Collider2D& c);
    void RemoveCollider(Collider2D& c);
    void QueueBuild(Collider2D& c);

    // Builds the colliders added or changed since the last call.
    void FlushPending();
    // Everything follows its node: moved bodies are teleported, colliders rebuilt where changed.
    // Before a step of `dt` seconds, colliders that move by velocity (Collider2D::movesByVelocity)
    // are given the velocity that takes them to their node over the step instead.
    void Sync(float dt = 0.0f);
    // The Box2D step, frozen axes held, moving bodies written back, kinematic trigger overlaps found.
    void Step(float dt);
    // Hands the queued contacts to the components, in order.
    void Deliver();
    void Refilter();

    void ApplyMass(Rigidbody2D& rb);
    void ApplyConstraints(Rigidbody2D& rb);
    void ApplyBodyType(Rigidbody2D& rb);

    // The body a collider's shapes live on (nullptr when it is not built yet).
    static b2Body* BodyOf(const Collider2D& c);
    static Collider2D* ColliderOf(const b2Fixture* f);
    static Pose2D NodePose(const Node& node, ZAngleMemo& angle);

    // b2ContactListener / b2ContactFilter
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

private:
    struct Event {
        Collider2D* a = nullptr;  // the side with the lower order
        Collider2D* b = nullptr;
        std::uint64_t orderA = 0, orderB = 0;
        bool trigger = false;
        glm::vec2 normal{0.0f};  // from a towards b
        glm::vec2 points[Collision2D::kMaxContacts]{};
        int pointCount = 0;
        glm::vec2 velocityA{0.0f}, velocityB{0.0f};
        std::size_t queued = 0;  // place in the queue: keeps equal pairs in the order they came
    };
    struct Pair {
        std::uint64_t low = 0, high = 0;
        Collider2D* a = nullptr;
        Collider2D* b = nullptr;
        int count = 0;
        bool operator<(const Pair& o) const { return low != o.low ? low < o.low : high < o.high; }
        bool operator==(const Pair& o) const { return low == o.low && high == o.high; }
    };
    // A fixture on a non-dynamic body, as the kinematic trigger search sorts them.
    struct SweepItem {
        b2AABB box;  // the fixture's own box, where its body is now
        b2Fixture* fixture = nullptr;
        std::uint32_t nextTrigger = 0;  // the first trigger's place after this one in the sorted list
        bool trigger = false;
    };

    // Brings a collider in line with its node and fields, in four steps:
    void UpdateCollider(Collider2D& c, float dt = 0.0f);
    Rigidbody2D* AttachCollider(Collider2D& c);  // onto the body it belongs to, or a body of its own
    void FollowNode(Collider2D& c, b2Body& ownBody, float dt);  // a body of its own goes where its node is
    static bool ShapesCurrent(const Collider2D& c, const Rigidbody2D* rb);  // true: nothing to build, cheaply told
    bool BuildShapes(Collider2D& c, Rigidbody2D* rb, b2Body& body);  // true when the mass may have changed
    bool ApplySensorAndLayer(Collider2D& c);  // the same
    void DropFixtures(Collider2D& c);
    Rigidbody2D* FindBodyFor(const Collider2D& c) const;
    Rigidbody2D* SearchBodyFor(const Collider2D& c) const;  // FindBodyFor's walk up the hierarchy
    void SyncBody(Rigidbody2D& rb);
    void WriteBack(Rigidbody2D& rb);
    void FindKinematicTriggers();
    bool SortSweep();  // false when a box is not finite
    void FindKinematicTriggersByTree();
    // Records the pair when the trigger's fixture `ft` overlaps the fixture `fo` of another collider
    // as a tree query with `ft`'s box would find it (`askTree`: whether to ask the tree when in doubt).
    void MeetTrigger(b2Fixture& ft, b2Fixture& fo, bool askTree);
    void QueueEvent(Collider2D& x, Collider2D& y, bool trigger, const b2Contact* contact);
    void DeliverSide(const Event& e, bool sideA);
    bool EventAlive(const Event& e) const { return e.a && e.b; }
    void Migrate();

    PhysicsModule& module;
    Scene* scene;
    b2World world;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;     // registration order
    std::vector<Collider2D*> pending;       // to build
    std::vector<Event> events;
    std::vector<Pair> touching;             // Box2D contacts counted by collider pair
    std::vector<Pair> kinematicOverlaps;    // trigger overlaps between non-dynamic bodies
    std::vector<Pair> overlapScratch;
    std::vector<SweepItem> sweep;           // the kinematic trigger search's fixtures, sorted on y
    std::vector<Rigidbody2D*> moveBodies;
    std::vector<Collider2D*> moveColliders;
    std::vector<glm::vec2> preStep;         // positions before the step, for frozen axes
};

}  // namespace engine
