/*
 * Answers ray, circle and overlap queries against the Box2D worlds and holds the settings they
 * share, the layer matrix and the trigger switch, in a service state. A query checks its input,
 * then visits the worlds through ForWorlds, which builds waiting colliders first. Box2D callbacks
 * filter the fixtures through Accepts and gather hits in variables that outlive the visit to one
 * world, so several worlds merge into one answer. Box2D reports fixtures in no useful order, so
 * the callbacks sort by distance or by the colliders' creation order.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <glm/geometric.hpp>

#include "engine/core/Entity.h"
#include "engine/core/Service.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// One row per layer: bit b of row a is set when layers a and b collide. The reference is to the
// live state, so writing through it changes the setting.
std::array<std::uint32_t, 32>& Matrix() { return Service<Physics2D::State>::Get().matrix; }

// Decides whether a query may see a fixture; `out` is written only on true. The mask is shifted as
// unsigned so that layer 31 works like the others. With the mask ~(1 << 2), layer 2 shifts a 0
// into the lowest bit and is refused, while layer 3 finds a 1 and passes.
bool Accepts(const b2Fixture* f, int layerMask, Collider2D*& out) {
    Collider2D* c = PhysicsWorld::ColliderOf(f);
    if (!c) return false;
    if (f->IsSensor() && !Physics2D::QueriesHitTriggers()) return false;
    const int layer = c->GetEntity().layer;
    if (layer < 0 || layer > 31 || !((static_cast<std::uint32_t>(layerMask) >> layer) & 1u)) return false;
    out = c;
    return true;
}

// The colliders that hold a point (rays starting inside them); the first by creation order.
struct PointQuery : b2QueryCallback {
    b2Vec2 point;
    int mask = 0;
    Collider2D* found = nullptr;
    bool ReportFixture(b2Fixture* f) override {
        Collider2D* c = nullptr;
        if (Accepts(f, mask, c) && f->TestPoint(point) && (!found || c->Order() < found->Order())) found = c;
        // Goes on to the last candidate, because an older collider may still turn up.
        return true;
    }
};

template <class F>
void ForWorlds(F&& f) {
    PhysicsModule* m = PhysicsModule::Current();
    if (!m) return;
    for (size_t i = 0; i < m->Worlds().size(); ++i) {
        PhysicsWorld& w = *m->Worlds()[i];
        // Without this, colliders added or changed since the last step would be missing from the
        // answer or stand in their old shape.
        w.FlushPending();
        f(w);
    }
}

// Changes both arguments in place: on true the direction has length 1, so a fraction of the cast
// times `distance` is a length in world units. The cap is for an infinite distance, which times a
// zero component of the direction would make the end point NaN.
bool PrepareCast(glm::vec2& direction, float& distance) {
    if (!Physics2D::Castable(direction, distance)) return false;
    direction /= glm::length(direction);
    distance = std::min(distance, Physics2D::kUnlimited);
    return true;
}

// Keeps `results` sorted by distance, one entry per collider, the nearest ones when full.
int Insert(std::span<RaycastHit2D> results, int count, const RaycastHit2D& hit) {
    for (int i = 0; i < count; ++i)
        if (results[static_cast<size_t>(i)].collider == hit.collider) {
            // The collider is already listed. A nearer or equal entry stays; a farther one is
            // taken out here and the new hit goes in below like any other.
            if (results[static_cast<size_t>(i)].distance <= hit.distance) return count;
            std::copy(results.begin() + i + 1, results.begin() + count, results.begin() + i);
            --count;
            break;
        }
    // Equal distances stay in order of arrival, as only strictly farther entries are passed.
    int at = count;
    while (at > 0 && results[static_cast<size_t>(at - 1)].distance > hit.distance) --at;
    if (at >= static_cast<int>(results.size())) return count;
    // When the list is full, the farthest entry is overwritten. With room for three, distances 1,
    // 4, 6 and a new hit at 3, `at` is 1 and `last` is 2: the 4 moves over the 6, the 3 takes slot
    // 1, and the count stays 3.
    const int last = std::min(count, static_cast<int>(results.size()) - 1);
    for (int i = last; i > at; --i) results[static_cast<size_t>(i)] = results[static_cast<size_t>(i - 1)];
    results[static_cast<size_t>(at)] = hit;
    return std::min(count + 1, static_cast<int>(results.size()));
}

}  // namespace

// Looked up when asked, not stored with the hit: a collider that is in no world by then gives
// nullptr.
Rigidbody2D* RaycastHit2D::GetRigidbody() const { return collider ? collider->AttachedRigidbody() : nullptr; }

// ---- layer matrix -------------------------------------------------------------------------------

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto& m = Matrix();
    // Both rows are written so that the matrix stays symmetric; GetIgnoreLayerCollision reads only
    // one of them.
    if (ignore) {
        m[static_cast<size_t>(a)] &= ~(1u << b);
        m[static_cast<size_t>(b)] &= ~(1u << a);
    } else {
        m[static_cast<size_t>(a)] |= 1u << b;
        m[static_cast<size_t>(b)] |= 1u << a;
    }
    if (PhysicsModule* module = PhysicsModule::Current()) module->RefilterAll();
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    // A layer outside 0 to 31 collides with nothing, in agreement with the empty mask that
    // CollisionMask gives for it.
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return !((Matrix()[static_cast<size_t>(a)] >> b) & 1u);
}

int Physics2D::CollisionMask(int layer) {
    if (layer < 0 || layer > 31) return 0;
    // The row as a signed mask: a layer that collides with all 32 gives -1.
    return static_cast<int>(Matrix()[static_cast<size_t>(layer)]);
}

bool Physics2D::QueriesHitTriggers() { return Service<Physics2D::State>::Get().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool hit) { Service<Physics2D::State>::Get().queriesHitTriggers = hit; }

void Physics2D::ResetSettings() {
    Matrix().fill(~0u);
    Service<Physics2D::State>::Get().queriesHitTriggers = true;
    if (PhysicsModule* module = PhysicsModule::Current()) module->RefilterAll();
}

void Physics2D::SyncTransforms() {
    if (PhysicsModule* module = PhysicsModule::Current()) module->SyncAll();
}

void Physics2D::PrepareQueries() {
    // The visit itself does nothing; the point is the FlushPending that ForWorlds runs on each
    // world.
    ForWorlds([](PhysicsWorld&) {});
}

bool Physics2D::Castable(glm::vec2 direction, float distance) {
    // A zero distance is allowed and tests the start alone. A direction with a NaN in it fails the
    // length comparison.
    return glm::length(direction) > 1e-5f && !std::isnan(distance) && distance >= 0.0f;
}

// ---- rays ---------------------------------------------------------------------------------------

RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask) {
    RaycastHit2D best;
    if (!PrepareCast(direction, distance)) return best;
    struct Closest : b2RayCastCallback {
        int mask = 0;
        Collider2D* collider = nullptr;
        b2Vec2 point, normal;
        float fraction = 1.0f;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float t) override {
            Collider2D* c = nullptr;
            // The return value steers Box2D's ray: -1 skips this fixture and leaves the ray as it
            // was.
            if (!Accepts(f, mask, c)) return -1.0f;
            // Equal fractions: the collider made first wins, whatever the tree's order.
            if (collider && t == fraction && c->Order() > collider->Order()) return fraction;
            collider = c;
            point = p;
            normal = n;
            fraction = t;
            // Cuts the ray at this hit, so that fixtures beyond it are no longer reported.
            return t;
        }
    };
    const b2Vec2 p1(origin.x, origin.y);
    const b2Vec2 p2(origin.x + direction.x * distance, origin.y + direction.y * distance);
    ForWorlds([&](PhysicsWorld& w) {
        // Colliders that hold the origin are looked for first, because Box2D's ray does not report
        // a circle or polygon it starts inside.
        PointQuery inside;
        inside.point = p1;
        inside.mask = layerMask;
        b2AABB box;
        // The box only gathers candidates around the origin; TestPoint then makes the exact test.
        box.lowerBound = p1 - b2Vec2(0.001f, 0.001f);
        box.upperBound = p1 + b2Vec2(0.001f, 0.001f);
        w.B2().QueryAABB(&inside, box);
        if (inside.found) {
            // A start inside a collider beats a hit at a distance from an earlier world, but not
            // another start hit, so the first such world wins.
            if (!best || best.distance > 0.0f) {
                best.collider = inside.found;
                best.point = best.centroid = origin;
                best.normal = -direction;
                best.distance = best.fraction = 0.0f;
            }
            // Ends the visit to this world only; nothing in it can be nearer than 0.
            return;
        }
        // Box2D asserts that a ray has some length.
        if (distance <= 0.0f) return;
        Closest cb;
        cb.mask = layerMask;
        w.B2().RayCast(&cb, p1, p2);
        if (!cb.collider) return;
        // The fraction is of the whole cast: 0.25 of a distance of 8 is 2.
        const float d = cb.fraction * distance;
        if (best && best.distance <= d) return;
        best.collider = cb.collider;
        best.point = best.centroid = {cb.point.x, cb.point.y};
        best.normal = {cb.normal.x, cb.normal.y};
        best.distance = d;
        best.fraction = cb.fraction;
    });
    return best;
}

int Physics2D::RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance, std::span<RaycastHit2D> results,
                          int layerMask) {
    if (results.empty() || !PrepareCast(direction, distance)) return 0;
    int count = 0;
    struct All : b2RayCastCallback {
        int mask = 0;
        float length = 0.0f;
        std::span<RaycastHit2D> out;
        int* count = nullptr;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float t) override {
            Collider2D* c = nullptr;
            if (!Accepts(f, mask, c)) return -1.0f;
            RaycastHit2D hit;
            hit.collider = c;
            hit.point = hit.centroid = {p.x, p.y};
            hit.normal = {n.x, n.y};
            hit.fraction = t;
            hit.distance = t * length;
            *count = Insert(out, *count, hit);
            // Keeps the ray at full length, as farther colliders are wanted too. Stopping early
            // when `out` is full would be wrong: a later report may be nearer.
            return 1.0f;
        }
    };
    // Collects every accepted collider that holds the origin. It shares `count` and the result
    // list with the ray below, so Insert keeps one entry for a collider that both of them find.
    struct Inside : b2QueryCallback {
        b2Vec2 point;
        int mask = 0;
        glm::vec2 origin, direction;
        std::span<RaycastHit2D> out;
        int* count = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = nullptr;
            if (!Accepts(f, mask, c) || !f->TestPoint(point)) return true;
            RaycastHit2D hit;
            hit.collider = c;
            hit.point = hit.centroid = origin;
            hit.normal = -direction;
            *count = Insert(out, *count, hit);
            return true;
        }
    };
    const b2Vec2 p1(origin.x, origin.y);
    const b2Vec2 p2(origin.x + direction.x * distance, origin.y + direction.y * distance);
    ForWorlds([&](PhysicsWorld& w) {
        Inside inside;
        inside.point = p1;
        inside.mask = layerMask;
        inside.origin = origin;
        inside.direction = direction;
        inside.out = results;
        inside.count = &count;
        b2AABB box;
        box.lowerBound = p1 - b2Vec2(0.001f, 0.001f);
        box.upperBound = p1 + b2Vec2(0.001f, 0.001f);
        w.B2().QueryAABB(&inside, box);
        if (distance <= 0.0f) return;
        All all;
        all.mask = layerMask;
        all.length = distance;
        all.out = results;
        all.count = &count;
        w.B2().RayCast(&all, p1, p2);
    });
    return count;
}

// ---- circles ------------------------------------------------------------------------------------

RaycastHit2D Physics2D::CircleCast(glm::vec2 origin, float radius, glm::vec2 direction, float distance, int layerMask) {
    return PhysicsQuery::CircleCast(origin, radius, direction, distance, layerMask, false);
}

Collider2D* Physics2D::OverlapCircle(glm::vec2 point, float radius, int layerMask) {
    Collider2D* found = nullptr;
    // A list with room for one, kept in creation order, leaves the earliest-made collider that
    // touches the circle.
    std::span<Collider2D*> one(&found, 1);
    PhysicsQuery::OverlapCircle(point, radius, layerMask, one);
    return found;
}

int Physics2D::OverlapCircleAll(glm::vec2 point, float radius, std::span<Collider2D*> results, int layerMask) {
    return PhysicsQuery::OverlapCircle(point, radius, layerMask, results);
}

// ---- shared with the 3D queries -----------------------------------------------------------------

RaycastHit2D PhysicsQuery::CircleCast(glm::vec2 origin, float radius, glm::vec2 direction, float distance,
                                      int layerMask, bool skipStartOverlaps) {
    RaycastHit2D best;
    // Written so that a NaN radius lands here too. A circle without size is cast as a ray, which
    // reports the colliders it starts in; a caller that wants those skipped gets no hit.
    if (!(radius > 0.0f)) {
        if (skipStartOverlaps) return best;
        return Physics2D::Raycast(origin, direction, distance, layerMask);
    }
    if (!PrepareCast(direction, distance)) return best;
    b2CircleShape circle;
    circle.m_radius = radius;
    const b2Transform start(b2Vec2(origin.x, origin.y), b2Rot(0.0f));
    const b2Vec2 travel(direction.x * distance, direction.y * distance);

    // Tests one candidate fixture exactly. `best` points at the result shared by the worlds, so a
    // hit competes with those found in earlier worlds as well.
    struct Sweep : b2QueryCallback {
        int mask = 0;
        bool skipStart = false;
        const b2CircleShape* circle = nullptr;
        b2Transform start;
        b2Vec2 travel;
        float length = 0.0f;
        glm::vec2 origin, direction;
        RaycastHit2D* best = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = nullptr;
            if (!Accepts(f, mask, c)) return true;
            const b2Transform& xf = f->GetBody()->GetTransform();
            const b2Shape* shape = f->GetShape();
            for (int child = 0; child < shape->GetChildCount(); ++child) {
                RaycastHit2D hit;
                hit.collider = c;
                // An overlap at the start is tested before the sweep and becomes a hit at the
                // origin that faces the caster.
                if (b2TestOverlap(shape, child, circle, 0, xf, start)) {
                    if (skipStart) return true;  // a collider the circle starts in is not reported
                    hit.point = hit.centroid = origin;
                    hit.normal = -direction;
                } else {
                    // The collider is proxy A and stands still; the circle is proxy B and moves by
                    // `travel`. Lambda is then the part of the way covered at the touch: 0.5 with
                    // a length of 6 is a distance of 3.
                    b2ShapeCastInput in;
                    in.proxyA.Set(shape, child);
                    in.proxyB.Set(circle, 0);
                    in.transformA = xf;
                    in.transformB = start;
                    in.translationB = travel;
                    b2ShapeCastOutput out;
                    if (!b2ShapeCast(&out, &in) || out.lambda > 1.0f) continue;
                    hit.fraction = out.lambda;
                    hit.distance = out.lambda * length;
                    hit.point = {out.point.x, out.point.y};
                    hit.normal = {out.normal.x, out.normal.y};
                    // Box2D's normal points from the collider into the moving circle's side or
                    // the other way depending on the shapes; make it face the caster.
                    if (glm::dot(hit.normal, direction) > 0.0f) hit.normal = -hit.normal;
                    // The circle's centre when it touches, whereas `point` is where the two shapes
                    // meet.
                    hit.centroid = origin + direction * hit.distance;
                }
                // On equal distances the older collider wins, which keeps the answer independent
                // of the order in which the tree reports fixtures.
                const bool closer = !*best || hit.distance < best->distance ||
                                    (hit.distance == best->distance && c->Order() < best->collider->Order());
                if (closer) *best = hit;
            }
            return true;
        }
    };
    b2AABB box;
    // The box spans the circle at both ends of its way: from x = 0 with a travel of 5 and a radius
    // of 0.5 it runs from -0.5 to 5.5. On a slanted cast it also takes in corners the circle never
    // reaches, which the sweep sorts out.
    box.lowerBound = b2Vec2(std::min(origin.x, origin.x + travel.x) - radius, std::min(origin.y, origin.y + travel.y) - radius);
    box.upperBound = b2Vec2(std::max(origin.x, origin.x + travel.x) + radius, std::max(origin.y, origin.y + travel.y) + radius);
    ForWorlds([&](PhysicsWorld& w) {
        Sweep sweep;
        sweep.mask = layerMask;
        sweep.skipStart = skipStartOverlaps;
        sweep.circle = &circle;
        sweep.start = start;
        sweep.travel = travel;
        sweep.length = distance;
        sweep.origin = origin;
        sweep.direction = direction;
        sweep.best = &best;
        w.B2().QueryAABB(&sweep, box);
    });
    return best;
}

int PhysicsQuery::OverlapCircle(glm::vec2 point, float radius, int layerMask, std::span<Collider2D*> results) {
    // Refuses negative and NaN radii. Zero passes and is raised below to a tiny circle, so a point
    // can be tested.
    if (results.empty() || !(radius >= 0.0f)) return 0;
    b2CircleShape circle;
    circle.m_radius = std::max(radius, 0.0001f);
    const b2Transform at(b2Vec2(point.x, point.y), b2Rot(0.0f));
    int count = 0;
    struct Overlap : b2QueryCallback {
        int mask = 0;
        const b2CircleShape* circle = nullptr;
        b2Transform at;
        std::span<Collider2D*> out;
        int* count = nullptr;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* c = nullptr;
            if (!Accepts(f, mask, c)) return true;
            const b2Shape* shape = f->GetShape();
            bool touches = false;
            for (int child = 0; child < shape->GetChildCount() && !touches; ++child)
                touches = b2TestOverlap(shape, child, circle, 0, f->GetBody()->GetTransform(), at);
            if (!touches) return true;
            // A collider can have several fixtures, such as the segments of an edge chain, but is
            // listed once.
            for (int i = 0; i < *count; ++i)
                if (out[static_cast<size_t>(i)] == c) return true;
            // Kept in creation order; when full, the latest-made ones give way.
            int pos = *count;
            while (pos > 0 && out[static_cast<size_t>(pos - 1)]->Order() > c->Order()) --pos;
            // The list is full of older colliders. One pushed out earlier ends here again if
            // another of its fixtures is reported, since the entries only get older.
            if (pos >= static_cast<int>(out.size())) return true;
            // With room for two, orders 2 and 5 listed and a collider of order 3, `pos` and `last`
            // are both 1: nothing shifts, the 3 replaces the 5, and the count stays 2.
            const int last = std::min(*count, static_cast<int>(out.size()) - 1);
            for (int i = last; i > pos; --i) out[static_cast<size_t>(i)] = out[static_cast<size_t>(i - 1)];
            out[static_cast<size_t>(pos)] = c;
            *count = std::min(*count + 1, static_cast<int>(out.size()));
            return true;
        }
    };
    b2AABB box;
    box.lowerBound = b2Vec2(point.x - circle.m_radius, point.y - circle.m_radius);
    box.upperBound = b2Vec2(point.x + circle.m_radius, point.y + circle.m_radius);
    // The worlds fill one list, so `results` is in creation order across all of them.
    ForWorlds([&](PhysicsWorld& w) {
        Overlap q;
        q.mask = layerMask;
        q.circle = &circle;
        q.at = at;
        q.out = results;
        q.count = &count;
        w.B2().QueryAABB(&q, box);
    });
    return count;
}

}  // namespace engine
