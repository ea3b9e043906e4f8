// Bubble Siege: command line, window or headless, the run loop.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/content/AssetLocator.h"
#include "engine/content/Content.h"
#include "engine/content/ContentWatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Storage.h"
#include "engine/render/ContactSheet.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/BalanceRunner.h"
#include "game/autoplay/CareerRunner.h"
#include "engine/platform/ProcessPool.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Startup.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/SaveWriterModule.h"

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr float kMaxFrame = 1.0f / 20.0f;  // a long stall is played as one short frame

int Validate() {
    std::vector<std::string> errors = engine::Content::ValidateAll();
    // The battles the save template promises ("Level 1" ... its totalLevel) are all in the build.
    const int totalLevel = SaveSystem::LoadTemplate().playerData.levelSaveData.totalLevel;
    std::vector<std::string> buildErrors;
    int battles = 0;
    if (engine::Content::RegisterBuildList(buildErrors)) {
        while (engine::SceneManager::IndexOf("Level " + std::to_string(battles + 1)) >= 0) ++battles;
        if (battles < totalLevel)
            errors.push_back("the save template's totalLevel is " + std::to_string(totalLevel) + " but the build has \"Level 1\" to \"Level " +
                             std::to_string(battles) + "\" only");
    }
    errors.insert(errors.end(), buildErrors.begin(), buildErrors.end());
    engine::SceneManager::Reset();
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (errors.empty()) std::printf("All content is valid: %d battles, \"Level 1\" to \"Level %d\".\n", battles, battles);
    return errors.empty() ? 0 : 1;
}

// Renders the current state of the scenes offscreen (no window needed) and writes it as a PNG.
bool WriteScreenshot(const std::string& file) {
    std::string error;
    std::unique_ptr<engine::Renderer> offscreen = engine::Renderer::CreateOffscreen(error);
    if (offscreen) {
        offscreen->DrawFrame();
        if (offscreen->SavePng(file, error)) return true;
    }
    std::fprintf(stderr, "bubble-siege: --screenshot: %s\n", error.c_str());
    return false;
}

// The battles of the build list ("Level N"), in build order.
std::vector<int> BattleScenes() {
    std::vector<int> battles;
    for (int i = 0; i < engine::SceneManager::SceneCount(); ++i)
        if (engine::SceneManager::NameOf(i).rfind("Level ", 0) == 0) battles.push_back(i);
    return battles;
}

// --autoplay --levels A-B [--runs N] [--seed S]: headless battles of the built-in player, a table.
int PlayLevels(const engine::CommandLine& cl) {
    BalanceRunner::Options options;
    std::sscanf(cl.levels->c_str(), "%d-%d", &options.firstLevel, &options.lastLevel);
    options.runs = cl.runs.value_or(1);
    options.seed = cl.seed.value_or(1);
    options.jobs = cl.jobs.value_or(engine::ProcessPool::DefaultJobs());
    engine::Log::SetQuiet(true);
    std::printf("Autoplay: Level %d-%d, %d run%s each, seed %u\n\n", options.firstLevel, options.lastLevel, options.runs,
                options.runs == 1 ? "" : "s", options.seed);
    const std::vector<BalanceRunner::Level> levels = BalanceRunner::Run(options, stderr);
    std::printf("%s", BalanceRunner::Table(levels).c_str());
    bool anyPlayed = false;
    for (const auto& l : levels) anyPlayed = anyPlayed || l.wins + l.losses + l.timeouts > 0;
    return anyPlayed ? 0 : 1;
}

// --autoplay --career N [--policy spend|hoard] [--seed S] [--careers C] [--jobs J] [--forbid KIND]
int PlayCareers(const engine::CommandLine& cl) {
    CareerRunner::Options options;
    options.battles = *cl.career;
    options.policy = cl.policy.value_or("spend") == "hoard" ? CareerRunner::Policy::Hoard : CareerRunner::Policy::Spend;
    options.seed = cl.seed.value_or(1);
    if (cl.forbid) {
        const auto& names = engine::EnumNames<BubbleType>::names;
        for (size_t i = 0; i < std::size(names); ++i)
            if (names[i] && *cl.forbid == names[i]) options.forbidden = static_cast<int>(i);
        if (options.forbidden < 0) {
            std::fprintf(stderr, "bubble-siege: --forbid: no unit kind \"%s\"\n", cl.forbid->c_str());
            return 2;
        }
    }
    const int careers = cl.careers.value_or(1);
    const int jobs = cl.jobs.value_or(engine::ProcessPool::DefaultJobs());
    engine::Log::SetQuiet(true);
    const std::vector<CareerRunner::Career> played = CareerRunner::PlayMany(options, careers, jobs, stderr);
    bool anyPlayed = false;
    for (const CareerRunner::Career& c : played) {
        if (careers > 1) std::printf("### Seed %u\n\n", c.seed);
        std::printf("%s\n", CareerRunner::Table(c).c_str());
        if (!c.problem.empty()) std::printf("Stopped early: %s\n", c.problem.c_str());
        std::printf("%s\n\n", CareerRunner::SummaryLine(c).c_str());
        anyPlayed = anyPlayed || !c.rows.empty();
    }
    if (careers > 1) std::printf("%s", CareerRunner::Overview(played).c_str());
    return anyPlayed ? 0 : 1;
}

// One frame, timed (the frame's own work: update, drawing and presenting, without waiting for the
// next one) when `stats` is given.
void TimedFrame(engine::Engine& eng, float dt, const engine::Renderer* renderer, engine::FrameStats* stats) {
    const Uint64 start = stats ? SDL_GetPerformanceCounter() : 0;
    eng.Frame(dt);
    if (!stats) return;
    const double ms = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    const engine::Renderer::DrawCounts counts = renderer ? renderer->LastFrameCounts() : engine::Renderer::DrawCounts{};
    stats->Add(ms, counts.drawCalls, counts.textureSwitches);
}

// Real time: one frame per vsync (or about 60 per second without it), dt clamped.
void RunWindowed(engine::Engine& eng, engine::Window& window, int maxFrames, engine::FrameStats* stats) {
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    float dt = kHeadlessFrame;
    for (int i = 0; maxFrames < 0 || i < maxFrames; ++i) {
        if (!window.PollEvents() || engine::SceneManager::QuitRequested()) break;
        TimedFrame(eng, dt, &window.GetRenderer(), stats);
        Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - last) / freq;
        if (!window.HasVsync() && elapsed < kHeadlessFrame) {
            SDL_Delay(static_cast<Uint32>((kHeadlessFrame - elapsed) * 1000.0));
            now = SDL_GetPerformanceCounter();
            elapsed = static_cast<double>(now - last) / freq;
        }
        last = now;
        dt = std::clamp(static_cast<float>(elapsed), 0.0f, kMaxFrame);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::CommandLine cl = engine::CommandLine::Parse(args);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "bubble-siege: %s\n", cl.error.c_str());
        return 2;
    }
    if (cl.help) {
        std::printf("%s", engine::CommandLine::Usage().c_str());
        return 0;
    }
    if (cl.version) {
        std::printf("Bubble Siege %s\n", BUBBLE_VERSION);
        return 0;
    }
    engine::AssetLocator::Options where;
    where.name = "bubble-siege";
    if (cl.assets) where.given = *cl.assets;
    where.executableFolder = engine::AssetLocator::ExecutableFolder();
    where.requiredFiles = {"_SaveSystem/SaveData.json"};
    std::string assetError;
    if (!engine::AssetLocator::Locate(where, assetError)) {
        std::fprintf(stderr, "bubble-siege: %s\n", assetError.c_str());
        return 2;
    }
    if (cl.validate) return Validate();
    if ((cl.levels || cl.runs || cl.career || cl.careers || cl.policy || cl.jobs || cl.forbid) && !cl.autoplay) {
        std::fprintf(stderr, "bubble-siege: --levels, --runs, --career, --careers, --policy, --forbid and --jobs go with --autoplay\n");
        return 2;
    }
    if (cl.career && cl.levels) {
        std::fprintf(stderr, "bubble-siege: --career and --levels cannot be used together\n");
        return 2;
    }
    if ((cl.careers || cl.policy || cl.forbid) && !cl.career) {
        std::fprintf(stderr, "bubble-siege: --careers, --policy and --forbid need --career N\n");
        return 2;
    }
    if (cl.jobs && !cl.career && !cl.levels) {
        std::fprintf(stderr, "bubble-siege: --jobs needs --levels A-B or --career N\n");
        return 2;
    }
    if (cl.autoplay && cl.input) {
        std::fprintf(stderr, "bubble-siege: --autoplay and --input cannot be used together\n");
        return 2;
    }
    if (cl.autoplay && cl.runs && !cl.levels) {
        std::fprintf(stderr, "bubble-siege: --runs needs --levels A-B\n");
        return 2;
    }
    if (cl.seed) engine::Random::Seed(*cl.seed);
    if (cl.dataDir && !engine::Storage::SetDataFolder(*cl.dataDir)) {
        std::fprintf(stderr, "bubble-siege: --data-dir: cannot use \"%s\" as the data folder\n", cl.dataDir->c_str());
        return 2;
    }

    engine::ScriptedInput script;
    if (cl.input) {
        std::string error;
        if (!script.Load(*cl.input, error)) {
            std::fprintf(stderr, "bubble-siege: %s\n", error.c_str());
            return 2;
        }
    }
    if (cl.contactSheet && (cl.watch || cl.autoplay || cl.input || cl.scene || cl.screenshot)) {
        std::fprintf(stderr, "bubble-siege: --contact-sheet goes alone (with --data-dir and --seed at most)\n");
        return 2;
    }

    // Careers play in fresh data folders of their own and never touch this one.
    if (cl.autoplay && cl.career) {
        if (cl.dataDir) {
            std::fprintf(stderr, "bubble-siege: --career plays in fresh data folders of its own; --data-dir is not used\n");
            return 2;
        }
        return PlayCareers(cl);
    }
    // One instance per data folder: a second one would remove the first one's files in flight.
    if (std::string lockError; !engine::Storage::LockDataFolder(lockError)) {
        std::fprintf(stderr, "bubble-siege: %s\n", lockError.c_str());
        return 2;
    }
    if (cl.autoplay && cl.levels) return PlayLevels(cl);

    SaveSystem::SetBackgroundWrites(true);  // saves never hold up a frame
    SaveWriterModule saveWriter;
    engine::Engine eng;
    eng.AddModule(saveWriter);
    // The built-in player takes its time in a window, so that it can be watched.
    std::unique_ptr<AutoPlayer> autoplayer;
    if (cl.autoplay) autoplayer = std::make_unique<AutoPlayer>(cl.headless ? AutoPlayer::Quick() : AutoPlayer::Watchable());
    engine::EngineModule* first = nullptr;
    if (cl.input) first = &script;
    if (autoplayer) first = autoplayer.get();
    engine::Platform platform(eng, first);
    game::InstallStartup();
    engine::ContentWatcher watcher;
    if (cl.watch) eng.AddModule(watcher);

    std::vector<std::string> errors;
    if (!engine::Content::RegisterBuildList(errors)) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    if (cl.contactSheet) {
        std::string error;
        if (engine::ContactSheet::Write(eng, BattleScenes(), *cl.contactSheet, error)) return 0;
        std::fprintf(stderr, "bubble-siege: --contact-sheet: %s\n", error.c_str());
        return 1;
    }
    int start = cl.scene ? engine::SceneManager::IndexOf(*cl.scene) : 0;
    if (start < 0) {
        std::fprintf(stderr, "bubble-siege: no scene named \"%s\"\n", cl.scene->c_str());
        return 2;
    }

    std::unique_ptr<engine::Window> window;
    if (!cl.headless) {
        engine::Window::Options options;
        options.screenshotFolder = engine::Storage::DataFolder();
        std::string error;
        window = engine::Window::Open(options, error);
        if (!window) {
            std::fprintf(stderr, "bubble-siege: %s (use --headless to run without a display)\n", error.c_str());
            return 1;
        }
        platform.render.SetTarget(&window->GetRenderer());
    }

    // Large (a fixed histogram), so it lives on the heap, and only when asked for.
    std::unique_ptr<engine::FrameStats> stats = cl.frameStats ? std::make_unique<engine::FrameStats>() : nullptr;
    // Silent when headless or when the machine has no sound; never a reason to stop.
    engine::Audio::Start(cl.headless);
    engine::SceneManager::LoadSceneNow(start);
    if (window) {
        RunWindowed(eng, *window, cl.frames.value_or(-1), stats.get());
    } else {
        const int frames = cl.frames.value_or(600);
        for (int i = 0; i < frames && !engine::SceneManager::QuitRequested(); ++i)
            TimedFrame(eng, kHeadlessFrame, nullptr, stats.get());
    }
    if (stats) std::printf("%s\n", stats->Line().c_str());

    int status = 0;
    if (cl.screenshot && !WriteScreenshot(*cl.screenshot)) status = 1;
    platform.render.SetTarget(nullptr);
    engine::SceneManager::Reset();
    SaveSystem::WaitForWrites();  // the last record on disk before the program ends
    engine::Audio::Stop();
    window.reset();
    return status;
}
