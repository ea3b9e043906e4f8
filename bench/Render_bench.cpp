// A steady rendered frame allocates nothing: sprites (one highlighted), unchanged world labels and
// UI texts, a running particle effect, a trail, images and buttons, all drawn offscreen. Every heap
// allocation of the process is counted (bench/support); the "allocs_per_frame"
// counter must be 0. "draw_calls" and "texture_switches" are those of one such frame
// (SDL_RenderGeometry calls, and calls on another texture than the call before).
//
// BM_BattleFrameSoftware: "Level 15" played by the built-in player, every frame drawn by SDL's
// software renderer into a 1080 x 1920 surface (a phone-sized window without a GPU, less the copy
// to the window), with the picture cache off (0) and on (1): the frame's p50 and p99 (update and
// drawing), and the most draw calls of a frame.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/world/World.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIModule.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/BalanceRunner.h"
#include "game/autoplay/ScratchFolder.h"
#include "game/frame/GameWorldDef.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/SaveWriterModule.h"
#include "engine/platform/Storage.h"
#include "support/AllocationCounter.h"

#include <algorithm>
#include <chrono>

namespace {

using nlohmann::json;

// Builds the document that Content::Build turns into the scene. Brace depth matters here:
// nlohmann::json reads a list made up of pairs that start with a string as an object, and other
// lists as arrays. The extra pair of braces around a component is what makes "components" an array
// of objects, so dropping it would yield a single object instead.
json BattleLikeScene() {
    json entities = json::array();
    entities.push_back({{"id", "camera"}, {"components", {{{"type", "Camera"}}}}});
    entities.push_back({{"id", "bg"},
                        {"components", {{{"type", "SpriteRenderer"}, {"sprite", "backgrounds/battle"}, {"size", {10.8, 19.2}}}}}});
    // Ten units to a row: the remainder of i gives the column and the integer quotient the row, so
    // i = 37 lands at (-4.5 + 7, -2 + 3) = (2.5, 1).
    for (int i = 0; i < 60; ++i) {
        // The first unit alone gets the other material, so the frame mixes two materials on one
        // sprite. The labels run from "30" to "89", so no two units share a text.
        json unit = {{"id", "u" + std::to_string(i)},
                     {"position", {-4.5 + (i % 10), -2.0 + (i / 10)}},
                     {"components",
                      {{{"type", "SpriteRenderer"},
                        {"sprite", "units/dagger_enemy_1"},
                        {"material", i == 0 ? "Highlight" : "Normal"},
                        {"sortingOrder", 1}}}},
                     {"children",
                      {{{"id", "hp" + std::to_string(i)},
                        {"position", {0, -0.6}},
                        {"components", {{{"type", "TextLabel"}, {"text", std::to_string(30 + i)}, {"fontSize", 0.35}, {"outline", 0.04}}}}}}}};
        entities.push_back(unit);
    }
    entities.push_back({{"id", "fx"},
                        {"components", {{{"type", "ParticleEffect"}, {"playOnEnable", true}, {"repeatInterval", 0.3}}}}});
    entities.push_back({{"id", "mover"},
                        {"components", {{{"type", "DemoMover"}}, {{"type", "TrailRenderer"}}, {{"type", "SpriteRenderer"}, {"sprite", "units/ultra_player_1"}}}}});
    json slots = json::array();
    // The slots are placed in the canvas's own coordinates, not in world units: x = 180, 420, 660
    // and 900. They are collected first because the canvas takes them as its children.
    for (int i = 0; i < 4; ++i)
        slots.push_back({{"id", "slot" + std::to_string(i)},
                         {"position", {180 + 240 * i, 150}},
                         {"components", {{{"type", "UIImage"}, {"sprite", "ui/slot_frame"}}, {{"type", "Button"}}}},
                         {"children", {{{"id", "price" + std::to_string(i)}, {"components", {{{"type", "UIText"}, {"text", "120"}, {"outline", 3}}}}}}}});
    entities.push_back({{"id", "canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", slots}});
    return {{"entities", entities}};
}

void BM_SteadyRenderedFrame(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::World world(engine::WorldDef{});
    std::string error;
    auto renderer = engine::Renderer::CreateOffscreen(error);
    // Without an offscreen renderer the benchmark is reported as skipped with the renderer's
    // message. Returning here leaves nothing to undo, since the world has no target yet.
    if (!renderer) {
        state.SkipWithError(error.c_str());
        return;
    }
    world.GetPlatform().render.SetTarget(renderer.get());
    json doc = BattleLikeScene();
    // The callback holds doc by reference, which works because doc is a local that is still alive
    // when LoadSceneNow below runs the callback.
    engine::SceneManager::AddScene("Bench", [&doc](engine::Scene& s) {
        std::vector<std::string> errors;
        return engine::Content::Build(doc, "bench", s, errors);
    });
    engine::SceneManager::LoadSceneNow(0);
    // 120 frames are two seconds of game time, enough for the 0.3 second effect interval to pass
    // more than six times before counting starts.
    for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60.0f);  // warm-up: textures, text, pools and scratch buffers
    // Read directly before the loop, because the counter covers the whole process: setup placed
    // after this line would be charged to the frames.
    const long long before = bench::Allocations();
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    bench::ReportAllocations(state, before, "allocs_per_frame");
    // These are the counts of the last frame drawn, not a sum over the run, so they need no
    // division by the iterations.
    state.counters["draw_calls"] = renderer->LastFrameCounts().drawCalls;
    state.counters["texture_switches"] = renderer->LastFrameCounts().textureSwitches;
    // The world was given a raw pointer, and the renderer, declared later, is destroyed before the
    // world. Clearing the target first keeps the world from holding a dangling pointer while it
    // shuts down.
    world.GetPlatform().render.SetTarget(nullptr);
}
BENCHMARK(BM_SteadyRenderedFrame)->Unit(benchmark::kMillisecond);

void BM_BattleFrameSoftware(benchmark::State& state) {
    // 900 frames at 1/60 second are 15 seconds of battle.
    constexpr int kFrames = 900;
    engine::Log::SetQuiet(true);
    std::vector<double> frames;
    frames.reserve(kFrames * 4);
    int drawCalls = 0;
    for (auto _ : state) {
        // The folder, save writer and player are declared before the world, so they are destroyed
        // after it. The world's definition holds pointers to the two modules and the path of the
        // folder, so they must outlive it.
        game::ScratchFolder folder;
        game::SaveWriterModule saveWriter;
        game::AutoPlayer player(game::AutoPlayer::Human(), 1);
        engine::WorldDef def = game::GameWorldDef();
        def.dataFolder = folder.path;
        def.seed = 1;
        def.modules = {&saveWriter, &player};
        engine::World world(def);
        std::string error;
        auto renderer = engine::Renderer::CreateOffscreen(error);
        std::vector<std::string> errors;
        // The checks run left to right and stop at the first failure. The save is written after
        // the world has been created with the scratch folder as its data folder, and before
        // LoadSaveData below reads it.
        if (!renderer || folder.path.empty() ||
            !engine::Storage::WriteText(game::SaveSystem::SavePath(),
                                        game::SaveSystem::ToJson(game::BalanceRunner::StartingSave(15))) ||
            !engine::Content::RegisterBuildList(errors)) {
            state.SkipWithError(renderer ? "cannot prepare the battle" : error.c_str());
            return;
        }
        // The benchmark argument picks the cache mode, set before the first frame so that all 900
        // frames run in the same mode.
        renderer->SetPictureCache(state.range(0) != 0);
        world.GetPlatform().render.SetTarget(renderer.get());
        game::SaveSystem::LoadSaveData();
        // The scene is found by name because RegisterBuildList fills the scene list, so its index
        // is not fixed here. The save is loaded first, so the level starts from it.
        if (!engine::SceneManager::LoadSceneNow(engine::SceneManager::IndexOf("Level 15"))) {
            state.SkipWithError("\"Level 15\" does not load");
            return;
        }
        for (int i = 0; i < kFrames; ++i) {
            // The clock is read right before and right after the frame. Storing the sample and
            // reading the draw calls happen after the second reading and do not count.
            const auto t0 = std::chrono::steady_clock::now();
            world.Frame(1.0f / 60.0f);
            frames.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            drawCalls = std::max(drawCalls, renderer->LastFrameCounts().drawCalls);
        }
        world.GetPlatform().render.SetTarget(nullptr);
    }
    std::sort(frames.begin(), frames.end());
    // Picks the sample at a fraction of the sorted list, rounding the index down: with 900
    // samples, 0.5 gives index 449 and 0.99 gives index 890. It needs the sort above and a
    // non-empty list, which holds because a failed setup returns earlier.
    const auto at = [&frames](double q) { return frames[static_cast<size_t>(q * static_cast<double>(frames.size() - 1))]; };
    state.counters["frame_p50_ms"] = at(0.5);
    state.counters["frame_p99_ms"] = at(0.99);
    state.counters["draw_calls_max"] = drawCalls;
}
// One iteration is a whole battle including its setup, so the reported time covers both. The cost
// of a frame is in the counters.
BENCHMARK(BM_BattleFrameSoftware)->ArgName("cache")->Arg(0)->Arg(1)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
