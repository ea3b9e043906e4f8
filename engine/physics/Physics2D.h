#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <span>

#include <glm/vec2.hpp>

#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Collider2D;

// 2D queries and the layer collision matrix. Queries look at the active scene's physics world
// (and the world of entities kept across loads) as of the last step, with colliders added or
// changed since then brought up to date first. They allocate nothing.
class Physics2D {
public:
    static constexpr int kAllLayers = ~0;
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);  // all but layer 2, "Ignore Raycast"
    // An unlimited cast is cut at this length (world units; the screen is 19.2 high).
    static constexpr float kUnlimited = 1000.0f;

    // The layer collision matrix (a row of bits for each layer) and whether queries report trigger
    // colliders (true by default): one of the engine's services.
    struct State {
        State() { matrix.fill(~0u); }
        std::array<std::uint32_t, 32> matrix;
        bool queriesHitTriggers = true;
    };

    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    // The closest hit along the ray. A ray that starts inside a collider reports that collider at
    // distance 0 with the normal opposite to the ray's direction. A zero direction hits nothing.
    static RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = kDefaultRaycastLayers);
    // Every collider along the ray (each once, its closest hit), nearest first, into `results`;
    // when there are more than fit, the nearest ones are kept. Returns the number written.
    static int RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance, std::span<RaycastHit2D> results,
                          int layerMask = kDefaultRaycastLayers);
    // The closest hit of a circle swept along the direction. A circle that overlaps a collider at
    // its start reports it at distance 0 with the normal opposite to the direction.
    static RaycastHit2D CircleCast(glm::vec2 origin, float radius, glm::vec2 direction,
                                   float distance = std::numeric_limits<float>::infinity(),
                                   int layerMask = kDefaultRaycastLayers);
    // The first collider (in creation order) that overlaps the circle; nullptr when none.
    static Collider2D* OverlapCircle(glm::vec2 point, float radius, int layerMask = kAllLayers);
    // Every collider overlapping the circle, in creation order; returns the number written.
    static int OverlapCircleAll(glm::vec2 point, float radius, std::span<Collider2D*> results,
                                int layerMask = kAllLayers);

    // The layer collision matrix (all pairs collide by default). Changes apply to existing colliders.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static void SetLayerCollision(int layerA, int layerB, bool collide) { IgnoreLayerCollision(layerA, layerB, !collide); }
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static int CollisionMask(int layer);  // the layers that `layer` collides with, as bits
    // Every pair collides again and triggers are hit by queries (tests, a fresh run).
    static void ResetSettings();
    // Brings the physics world up to date with nodes and colliders now, not at the next step.
    static void SyncTransforms();
    // What every query does first: the colliders changed since the last step are brought into the
    // physics world. A caller that skips its queries (nobody sees what they are for) keeps this.
    static void PrepareQueries();
    // Whether a cast along `direction` over `distance` looks at all (a direction too short to turn
    // into a unit vector, or a distance below 0 or NaN, meets nothing and asks no world).
    static bool Castable(glm::vec2 direction, float distance);
};

}  // namespace engine
