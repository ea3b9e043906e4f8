/*
 * Ties a collider's life to its scene's physics world: enabling adds it there, disabling or
 * destroying takes it out. The `world` pointer guards the calls that need a world, while the
 * bounds and point tests read the built fixtures directly.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/Node.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Collider2D::Describe(TypeBuilder<Collider2D>& t) {
    t.Field("isTrigger", &Collider2D::isTrigger)
        .Field("offset", &Collider2D::offset)
        .Field("movesByVelocity", &Collider2D::movesByVelocity);
}
ENGINE_REGISTER_COMPONENT(Collider2D)

void Collider2D::OnEnable() {
    if (PhysicsModule* m = PhysicsModule::Current()) m->WorldFor(GetScene()).AddCollider(*this);
}

void Collider2D::OnDisable() {
    if (world) world->RemoveCollider(*this);
}

void Collider2D::OnDestroy() {
    if (world) world->RemoveCollider(*this);
}

void Collider2D::RequestRebuild() {
    if (world) world->QueueBuild(*this);
}

// `attached` counts only while the collider is in a world.
Rigidbody2D* Collider2D::AttachedRigidbody() const { return world ? attached : nullptr; }

Bounds2D Collider2D::Bounds() const {
    Bounds2D b;
    bool any = false;
    for (b2Fixture* f : fixtures) {
        if (!f) continue;
        // Child 0 is enough, since circle, polygon and edge shapes have one child each.
        const b2AABB& box = f->GetAABB(0);
        const glm::vec2 lo{box.lowerBound.x, box.lowerBound.y}, hi{box.upperBound.x, box.upperBound.y};
        b.min = any ? glm::min(b.min, lo) : lo;
        b.max = any ? glm::max(b.max, hi) : hi;
        any = true;
    }
    // Also reached by a live collider whose shapes are all degenerate.
    if (!any) {
        const glm::vec3 p = GetNode().Position();
        b.min = b.max = glm::vec2(p.x, p.y);
    }
    return b;
}

bool Collider2D::OverlapPoint(glm::vec2 worldPoint) const {
    for (b2Fixture* f : fixtures)
        if (f && f->TestPoint(b2Vec2(worldPoint.x, worldPoint.y))) return true;
    return false;
}

}  // namespace engine
