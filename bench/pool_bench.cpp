// A steady spawn and give-back cycle of the pools allocates nothing. Every heap allocation of the
// process is counted (bench/support); the "allocs_per_cycle" counter must be 0.
#include <benchmark/benchmark.h>

#include "engine/world/World.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/frame/GameTypes.h"
#include "game/pools/Pooler.h"
#include "support/AllocationCounter.h"

using namespace game;

namespace {

// A pooled unit with the usual activation callbacks.
class BenchUnit : public engine::Component {
public:
    int enables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { --enables; }
};

using UnitPool = Pooler<BenchUnit, BubbleType>;

struct Watcher {
    int changes = 0;
    void OnChange(UnitPool&, const PoolEventArgs&) { ++changes; }
};

// A loaded scene with a units pool of 16 daggers that have all been out once (so every copy has
// had its first frame), with a subscriber on the kind.
class BenchWorld {
public:
    BenchWorld() {
        engine::Log::SetQuiet(true);
        engine::SceneManager::AddScene("Bench", [this](engine::Scene& s) {
            holder = &s.CreateEntity("Pools");
            BenchUnit& unitTemplate = s.CreateEntity("Dagger").AddComponent<BenchUnit>();
            UnitPool::Item item;
            item.Tag = "Dagger";
            item.PoolType = BubbleType::Dagger;
            item.objectToPool = &unitTemplate;
            item.amountToPool = 16;
            pool.Pools.push_back(item);
            return true;
        });
        engine::SceneManager::LoadSceneNow(0);
        pool.Initialize(&holder->GetNode());
        pool.SubscribeToTemplateAmountEvent(BubbleType::Dagger, UnitPool::EventHandler::Of<&Watcher::OnChange>(&watcher));
        pool.UpdateFromPool(BubbleType::Dagger, 16);
        world.Frame(1.0f / 60.0f);
        pool.UpdateFromPool(BubbleType::Dagger, -16);
        world.Frame(1.0f / 60.0f);
    }

    engine::World world{engine::WorldDef{}};
    engine::Entity* holder = nullptr;
    UnitPool pool;
    Watcher watcher;
};

void Report(benchmark::State& state, long long before) {
    bench::ReportAllocations(state, before, "allocs_per_cycle");
}

// One unit out at a random place inside a box and given back, as units come and go in a battle.
void BM_SpawnDespawnCycle(benchmark::State& state) {
    BenchWorld world;
    const glm::vec3 min(-4.0f, -2.0f, 0.0f), max(4.0f, 6.0f, 0.0f);
    const long long before = bench::Allocations();
    for (auto _ : state) {
        BenchUnit* unit = world.pool.UpdateFromPool(BubbleType::Dagger, 1, {}, min, max).Single();
        world.pool.DespawnObjectFromPool(BubbleType::Dagger, unit);
        benchmark::DoNotOptimize(unit);
    }
    Report(state, before);
}
BENCHMARK(BM_SpawnDespawnCycle);

// Several units out for a frame and given back newest first, with the engine frame in between.
void BM_SpawnFrameDespawnCycle(benchmark::State& state) {
    BenchWorld world;
    const glm::quat turn = engine::Node::AngleZ(45.0f);
    const long long before = bench::Allocations();
    for (auto _ : state) {
        auto out = world.pool.UpdateFromPool(BubbleType::Dagger, 4, {1.0f, 2.0f, 0.0f}, turn);
        world.world.Frame(1.0f / 60.0f);
        world.pool.UpdateFromPool(BubbleType::Dagger, -4);
        benchmark::DoNotOptimize(out);
    }
    Report(state, before);
}
BENCHMARK(BM_SpawnFrameDespawnCycle);

// A full pool that cannot grow recycles its oldest copy on every request.
void BM_RecycleOldestCycle(benchmark::State& state) {
    BenchWorld world;
    world.pool.Pools[0].Expandable = false;
    world.pool.UpdateFromPool(BubbleType::Dagger, 16);
    const long long before = bench::Allocations();
    for (auto _ : state) benchmark::DoNotOptimize(world.pool.UpdateFromPool(BubbleType::Dagger, 1).Single());
    Report(state, before);
}
BENCHMARK(BM_RecycleOldestCycle);

}  // namespace

ENGINE_REGISTER_COMPONENT(BenchUnit)

BENCHMARK_MAIN();
