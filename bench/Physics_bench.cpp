// One fixed physics step of a battle-sized scene: a grid of units (each a body with a child weapon
// trigger) carried by a moving parent, a few flying units, the screen edges and the danger zone.
#include <benchmark/benchmark.h>

#include <array>

#include "engine/world/World.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

// Both benchmarks load this scene, so a change here shifts both timings. It makes 247 entities:
// the grid, 120 units with a weapon apiece, four flyers, the edges and the zone. BM_PhysicsStep
// looks the parent up by the name "grid", so that name has to stay in step with the Find call.
void Build(engine::Scene& s) {
    engine::Entity& grid = s.CreateEntity("grid");
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 10; ++col) {
            engine::Entity& u = s.CreateEntity("unit", &grid.GetNode());
            u.layer = 7;
            // Odd rows are shifted by half a cell and rows lie 0.87 apart, which packs the units
            // like a honeycomb: row 0, col 0 sits at (-4.5, -2.0) and row 1, col 0 at (-4.0,
            // -1.13), about 1.0 apart. With a radius of 0.45 the circles of neighbours stay about
            // 0.1 clear of one another.
            u.GetNode().SetLocalPosition({-4.5f + col + (row % 2) * 0.5f, -2.0f + row * 0.87f, 0.0f});
            u.AddComponent<engine::CircleCollider2D>().radius = 0.45f;
            u.AddComponent<engine::Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
            engine::Entity& w = s.CreateEntity("weapon", &u.GetNode());
            w.GetNode().SetLocalPosition({0.0f, 0.4f, 0.0f});
            auto& blade = w.AddComponent<engine::BoxCollider2D>();
            blade.size = {0.2f, 0.6f};
            blade.isTrigger = true;
        }
    for (int i = 0; i < 4; ++i) {
        engine::Entity& f = s.CreateEntity("flyer");
        // The flyers start at x = -3, -1, 1 and 3, six units below the lowest row of the grid, and
        // their velocity points up towards it.
        f.GetNode().SetLocalPosition({-3.0f + 2.0f * i, -8.0f, 0.0f});
        f.AddComponent<engine::CircleCollider2D>();
        f.AddComponent<engine::Rigidbody2D>().SetVelocity({7.0f, 12.0f});
    }
    engine::Entity& edges = s.CreateEntity("edges");
    edges.layer = 6;
    // Five points give four sides: the last point repeats the first, which closes the 10.8 x 19.2
    // outline.
    edges.AddComponent<engine::EdgeCollider2D>().SetPoints({{-5.4f, -9.6f}, {5.4f, -9.6f}, {5.4f, 9.6f}, {-5.4f, 9.6f}, {-5.4f, -9.6f}});
    engine::Entity& zone = s.CreateEntity("zone");
    zone.GetNode().SetLocalPosition({0.0f, -6.0f, 0.0f});
    auto& z = zone.AddComponent<engine::BoxCollider2D>();
    z.size = {10.8f, 1.0f};
    z.isTrigger = true;
}

void BM_PhysicsStep(benchmark::State& state) {
    engine::World world(engine::WorldDef{});
    engine::PhysicsModule& physics = world.GetPlatform().physics;
    engine::SceneManager::AddScene("Bench", [](engine::Scene& s) {
        Build(s);
        return true;
    });
    engine::SceneManager::LoadSceneNow(0);
    engine::Node& grid = engine::SceneManager::ActiveScene()->Find("grid")->GetNode();
    float y = 0.0f;
    for (auto _ : state) {
        // The offset builds up over the run, so every step sees the 120 units and their weapons at
        // a new place. After 1000 iterations the grid is about 2 units lower than at the start.
        y -= 0.002f;
        grid.SetLocalY(y);  // the wall creeping down with its grid
        physics.FixedStep(0.02f);
    }
}
BENCHMARK(BM_PhysicsStep);

void BM_PreviewRays(benchmark::State& state) {
    engine::World world(engine::WorldDef{});
    engine::PhysicsModule& physics = world.GetPlatform().physics;
    engine::SceneManager::AddScene("Bench", [](engine::Scene& s) {
        Build(s);
        return true;
    });
    engine::SceneManager::LoadSceneNow(0);
    // This step runs before the timed loop, and nothing is moved or stepped afterwards, so all
    // iterations cast against the same state.
    physics.FixedStep(0.02f);
    for (auto _ : state) {
        // One preview refresh: 2 rays per dot, 40 dots.
        glm::vec2 p{0.0f, -8.0f};
        for (int i = 0; i < 40; ++i) {
            // DoNotOptimize keeps the result in use, as the compiler could otherwise drop the
            // cast. The start point moves along the ray direction, from (0, -8) to (4.68, 7.6) for
            // the last pair, which is still inside the screen edges.
            benchmark::DoNotOptimize(engine::Physics2D::Raycast(p, {0.3f, 1.0f}, 0.4f, 64));
            benchmark::DoNotOptimize(engine::Physics2D::Raycast(p, {0.3f, 1.0f}, 0.4f, -5));
            p += glm::vec2(0.12f, 0.4f);
        }
    }
}
BENCHMARK(BM_PreviewRays);

}  // namespace

BENCHMARK_MAIN();
