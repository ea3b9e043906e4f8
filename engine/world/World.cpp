#include "engine/world/World.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/Audio.h"
#include "engine/core/Audience.h"
#include "engine/core/Random.h"
#include "engine/core/RunState.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/BrowserFrame.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/Storage.h"

namespace engine {
namespace {
double SecondsBetween(std::uint64_t from, std::uint64_t to) {
    return static_cast<double>(to - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

World::World(const WorldDef& def)
    : platform(std::make_unique<Platform>(engine, def.modules)),
      physicsBinding(&platform->physics),
      stats(def.frameStats ? std::make_unique<FrameStats>() : nullptr) {
    Storage::SetFolderName(def.dataFolderName);
    if (def.seed) Random::Seed(*def.seed);
    Audience::SetPresent(def.watched);
    if (def.dataFolder && !Storage::SetDataFolder(*def.dataFolder)) {
        problem = "cannot use \"" + def.dataFolder->string() + "\" as the data folder";
        return;
    }
    if (def.headless) return;
    Window::Options options = def.window;
    if (options.screenshotFolder.empty()) options.screenshotFolder = Storage::DataFolder();
    window = Window::Open(options, problem);
    windowFailed = !window;
    if (!window) return;
    platform->render.SetTarget(&window->GetRenderer());
    if (stats) window->GetRenderer().SetMeasurePresent(true);
}

World::~World() {
    SceneManager::Reset();  // the scenes go first, while every service and module they lean on stands
    FileWriter::RetryNow();  // then what they saved reaches the disk; a write that failed gets its last try
    Audio::Stop();
    platform->render.SetTarget(nullptr);
    window.reset();
    AssetFolders::SetSource(sourceFolder);
    AssetFolders::SetGenerated(generatedFolder);
    if (outermost) RunState::ResetAll();
}

void World::Frame(float dt) {
    const std::uint64_t start = stats ? SDL_GetPerformanceCounter() : 0;
    engine.Frame(dt);
    if (!stats) return;
    // The frame's own work: update, drawing and presenting, without waiting for the next one; its
    // work leaves out the present where that waits for the display.
    const double ms = SecondsBetween(start, SDL_GetPerformanceCounter()) * 1000.0;
    if (!window) {
        stats->Add(ms, 0, 0);
        return;
    }
    const Renderer& renderer = window->GetRenderer();
    const Renderer::DrawCounts counts = renderer.LastFrameCounts();
    const double wait = window->PresentWaitsForDisplay() ? renderer.LastPresentMilliseconds() : 0.0;
    stats->Add(ms, counts.drawCalls, counts.textureSwitches, ms - wait);
}

bool World::RunFrame() noexcept {
    if (window && !window->PollEvents()) return false;
    if (SceneManager::QuitRequested()) return false;
    float dt = kHeadlessFrame;
    const std::uint64_t now = SDL_GetPerformanceCounter();
    if (window && lastFrameAt != 0) dt = std::clamp(static_cast<float>(SecondsBetween(lastFrameAt, now)), 0.0f, kMaxFrame);
    lastFrameAt = now;
    Frame(dt);
    return true;
}

void World::Run(int maxFrames) noexcept {
    for (int i = 0; maxFrames < 0 || i < maxFrames; ++i) {
        if (!RunFrame()) break;
        if (BrowserFrame::kDrivesLoop) {
            BrowserFrame::WaitForNext();  // a page gets its turn to draw after every frame
            continue;
        }
        if (!window || window->HasVsync()) continue;
        const double elapsed = SecondsBetween(lastFrameAt, SDL_GetPerformanceCounter());
        if (elapsed < kHeadlessFrame) SDL_Delay(static_cast<Uint32>((kHeadlessFrame - elapsed) * 1000.0));
    }
}

}  // namespace engine
