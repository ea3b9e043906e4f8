// Cost of one tween pass over a battle's worth of running tweens.
#include <benchmark/benchmark.h>

#include "engine/world/World.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/Tween.h"

static void BM_AdvanceTweens(benchmark::State& state) {
    engine::World world(engine::WorldDef{});
    engine::SceneManager::AddScene("Bench", [](engine::Scene&) { return true; });
    engine::SceneManager::LoadSceneNow(0);
    engine::Scene& scene = *engine::SceneManager::ActiveScene();
    const int count = static_cast<int>(state.range(0));
    std::vector<engine::Entity*> units;
    for (int i = 0; i < count; ++i) units.push_back(&scene.CreateEntity("unit"));
    for (auto _ : state) {
        // Starting the tweens is kept out of the timing. Their 1000 second duration means none can
        // finish within the 1/60 second pass, so the full count is advanced.
        state.PauseTiming();
        for (engine::Entity* u : units) engine::Tweens::Move(u->GetNode(), {1.0f, 2.0f, 0.0f}, 1000.0f);
        state.ResumeTiming();
        engine::Tweens::Advance(1.0f / 60.0f, 1.0f / 60.0f);
        state.PauseTiming();
        // Clearing the tweens is untimed too, so tweens do not pile up from one iteration to the
        // next.
        engine::Tweens::KillAll();
        engine::Tweens::Advance(0.0f, 0.0f);
        state.ResumeTiming();
    }
    // Counting tweens as items makes the rates for 64 and 512 comparable.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_AdvanceTweens)->Arg(64)->Arg(512);

BENCHMARK_MAIN();
