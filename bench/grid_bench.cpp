// The grid's searches and a steady battle frame of a full grid allocate nothing. Every heap
// allocation of the process is counted (bench/support); the "allocs_per_iteration"
// counters must be 0.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/world/World.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/TweenModule.h"
#include "game/grid/BubbleHolder.h"
#include "game/grid/BubblesGridManager.h"
#include "game/grid/BubblesManager.h"
#include "game/units/BubbleController.h"
#include "support/AllocationCounter.h"

using namespace game;

namespace {

using nlohmann::json;

// Ten rows of nine cells: five enemy rows under a base row, player units in the lower rows.
class BenchGrid {
public:
    // Loads the grid through the normal content path and lets it settle, so that a benchmark that
    // creates this object can start counting at once.
    BenchGrid() {
        engine::Log::SetQuiet(true);
        json unit = {{"components", {{{"type", "BubbleController"}, {"maxHitPoints", 10}, {"moveSpeed", 20}}}}};
        json looks = json::object();
        // Every letter used in the rows needs an entry here. All twelve share the same component
        // values, so the letters differ in kind but not in hit points or speed.
        for (char c : std::string("DSWRHMdswrhm")) looks[std::string(1, c)] = unit;
        json rows = json::array({"D* D* S* D* W* D* S* D* D*", "D  S  D  W  D  S  D  D  S", "S  D  R  D  H  D  R  D  W",
                                 "D  W  D  S  D  W  D  S  D", "M  D  S  D  M  D  S  D  M", "D  .  D  .  D  .  D  .  D",
                                 "d  s  w  d  s  w  d  s  w", "s  w  d  s  w  d  s  w  d", ".  .  .  .  .  .  .  .  .",
                                 ".  .  .  .  .  .  .  .  ."});
        json doc = {{"grid", {{"rows", rows}, {"units", looks}}}};
        // The document is captured by copy, so the callback does not depend on this constructor's
        // local.
        engine::SceneManager::AddScene("Bench", [doc](engine::Scene& s) {
            std::vector<std::string> errors;
            return engine::Content::Build(doc, "bench", s, errors);
        });
        engine::SceneManager::LoadSceneNow(0);
        // Content::Build does not hand back the grid, so it is searched for among the scene's
        // entities. The benchmarks reach the holders through this pointer.
        for (const auto& e : engine::SceneManager::ActiveScene()->Entities())
            if (auto* g = e->GetComponent<BubblesGridManager>()) grid = g;
        for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60.0f);  // starts, link tests and advances settle
        // Room is set aside before counting starts. Ten rows of nine cells make 90 holders, so 128
        // is enough for a list that names each holder once, and clear() keeps the capacity between
        // iterations.
        visitedHolders.reserve(128);
        similarHolders.reserve(128);
        similarUnits.reserve(8);
    }

    // As a member with an initializer, the world exists before the constructor body makes its
    // SceneManager calls. Being declared first, it is also destroyed last, after the lists that
    // point into its scene.
    engine::World world{engine::WorldDef{}};
    BubblesGridManager* grid = nullptr;
    std::vector<BubbleHolder*> visitedHolders, similarHolders;
    std::vector<BubbleController*> similarUnits;
};

// The starting count has to be taken after the BenchGrid is built, or loading and the 120 settling
// frames would be counted as well.
void Report(benchmark::State& state, long long before) {
    bench::ReportAllocations(state, before, "allocs_per_iteration");
}

void BM_SteadyBattleFrame(benchmark::State& state) {
    BenchGrid world;
    const long long before = bench::Allocations();
    for (auto _ : state) world.world.Frame(1.0f / 60.0f);
    Report(state, before);
}
BENCHMARK(BM_SteadyBattleFrame);

void BM_ClosestEmptyHolder(benchmark::State& state) {
    BenchGrid world;
    const long long before = bench::Allocations();
    // The search is called through a static member, so the local world looks idle in this loop. It
    // has to stay, since it owns the scene being searched.
    for (auto _ : state) benchmark::DoNotOptimize(BubblesGridManager::e_GetHolder.Invoke(glm::vec3(0.3f, 1.0f, 0.0f)));
    Report(state, before);
}
BENCHMARK(BM_ClosestEmptyHolder);

void BM_LinkToBaseFromTheLowestEnemyRow(benchmark::State& state) {
    BenchGrid world;
    BubbleHolder* holder = world.grid->GetBubbleHolderBygridPos({4, 4});
    const long long before = bench::Allocations();
    for (auto _ : state) {
        // The connection check is part of the measured work. The visited list is emptied before
        // the search, so that every iteration starts afresh instead of with the holders of the
        // previous one.
        holder->CheckConnection();
        world.visitedHolders.clear();
        benchmark::DoNotOptimize(world.grid->CheckForNeighboringBase(holder, world.visitedHolders));
    }
    Report(state, before);
}
BENCHMARK(BM_LinkToBaseFromTheLowestEnemyRow);

void BM_LikeUnits(benchmark::State& state) {
    BenchGrid world;
    BubbleHolder* holder = world.grid->GetBubbleHolderBygridPos({4, 2});
    const long long before = bench::Allocations();
    for (auto _ : state) {
        // Both result lists are emptied first, as they would otherwise carry the matches of the
        // last iteration into this one and could outgrow their reserved room.
        world.similarHolders.clear();
        world.similarUnits.clear();
        benchmark::DoNotOptimize(world.grid->GetSimilarBubbles(holder->bubbleController, holder, 3,
                                                               world.similarHolders, world.similarUnits));
    }
    Report(state, before);
}
BENCHMARK(BM_LikeUnits);

void BM_ClosestTargetAndAdvance(benchmark::State& state) {
    BenchGrid world;
    BubbleHolder* holder = world.grid->GetBubbleHolderBygridPos({4, 1});
    const long long before = bench::Allocations();
    for (auto _ : state) {
        // Three lookups share one iteration, so the time and the allocation counter are their sum:
        // a counter above 0 does not tell which of them allocated. The query point is fixed and
        // nothing advances the world, so the iterations repeat the same question.
        benchmark::DoNotOptimize(BubblesManager::e_GetTarget.Invoke(glm::vec3(0.0f, -3.0f, 0.0f), true));
        benchmark::DoNotOptimize(BubblesManager::e_GetAttackTarget.Invoke(glm::vec3(0.0f, -3.0f, 0.0f), true));
        benchmark::DoNotOptimize(holder->GetEmptyFrontHolder());
    }
    Report(state, before);
}
BENCHMARK(BM_ClosestTargetAndAdvance);

}  // namespace

BENCHMARK_MAIN();
