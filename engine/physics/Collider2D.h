#pragma once
#include <cstdint>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/physics/ZAngle.h"
#include "engine/physics/Bounds2D.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;

// The base of the 2D colliders. A live collider (active entity, enabled component) has its shape in
// the physics world: as a fixture of the nearest Rigidbody2D on its entity or an ancestor, or else
// on a kinematic body of its own that follows its node before every step. The shape follows the
// node's world placement and lossy scale. Changes of fields, layer or placement are picked up
// before the next step and before any query.
class Collider2D : public Component {
public:
    static void Describe(TypeBuilder<Collider2D>& t);

    bool isTrigger = false;
    glm::vec2 offset{0.0f};  // in the node's local frame
    // On a body of its own: follows its node by the body's velocity over each step (Box2D moves it,
    // as the rest of the world moves) instead of being put where the node is before the step, while
    // the node goes no farther than half a unit and turns no more than half a radian between steps.
    // Its contacts then see it where it was at the step's start, as for any moving body.
    bool movesByVelocity = false;

    // The body this collider is a fixture of; nullptr when it stands on its own (or is not live).
    Rigidbody2D* AttachedRigidbody() const;
    // The world box around the shape; a zero box at the node's position when the collider is not live.
    Bounds2D Bounds() const;
    bool OverlapPoint(glm::vec2 worldPoint) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Physics internals.
    enum class ShapeKind { Circle, Polygon, Edge };
    virtual ShapeKind Kind() const = 0;
    virtual int ShapeCount() const = 0;
    // Writes shape `index` into `shape` (of the kind above), mapping node-local points through
    // `toBody` (node local -> body local, 2D affine) and scaling radii by `radiusScale`.
    // Returns false for a degenerate shape (zero size), which then has no fixture.
    virtual bool FillShape(int index, const glm::mat3& toBody, float radiusScale, b2Shape& shape) const = 0;
    // True when the fields that shape the outline differ from the last build.
    virtual bool ShapeChanged() const = 0;
    // Called before ShapeCount and FillShape when the shape is (re)built: remembers the fields.
    virtual void PrepareShape() = 0;
    std::uint64_t Order() const { return order; }

protected:
    // A subclass that changes its outline outside the watched fields asks for a rebuild here.
    void RequestRebuild();

private:
    friend class PhysicsWorld;
    PhysicsWorld* world = nullptr;
    Rigidbody2D* attached = nullptr;  // the body owner, when a fixture of a Rigidbody2D
    b2Body* ownBody = nullptr;        // when it stands on its own
    std::vector<b2Fixture*> fixtures;
    std::uint64_t order = 0;          // registration order: fixes the order of contacts and queries
    bool pending = false;             // waiting in the world's list of colliders to build
    glm::mat3 builtToBody{0.0f};
    glm::vec2 builtOffset{0.0f};
    float builtRadiusScale = 0.0f;
    glm::vec2 builtScale{0.0f};  // the node's lossy scale, when the matrix was made from it alone
    bool builtFromScale = false;
    int builtLayer = -1;
    bool builtTrigger = false;
    bool rebuild = true;
    ZAngleMemo poseAngle;  // the angle of its node's turn, when it has a body of its own
    // The body found for it (PhysicsWorld::FindBodyFor) and what that answer depends on.
    mutable Rigidbody2D* foundBody = nullptr;
    mutable const PhysicsWorld* foundIn = nullptr;
    mutable std::uint64_t foundStructure = 0;
    mutable std::uint64_t foundBodies = 0;
};

}  // namespace engine
