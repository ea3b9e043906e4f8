// Bubble Siege: command line, window or headless, the run loop.
#include <SDL.h>

#include <signal.h>
#include <stdlib.h>

#include <csignal>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSettings.h"
#include "engine/content/AssetLocator.h"
#include "engine/content/Content.h"
#include "engine/content/ContentWatcher.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/ReplayFile.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/input/ReplayRecorder.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/BrowserFrame.h"
#include "engine/platform/CommandLine.h"
#include "engine/platform/JsonlAnalytics.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Storage.h"
#include "engine/render/ContactSheet.h"
#include "engine/render/FrameStats.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/AutoplayOptions.h"
#include "game/autoplay/BalanceRunner.h"
#include "game/autoplay/CareerRunner.h"
#include "game/campaign/ChapterList.h"
#include "engine/platform/ProcessPool.h"
#include "game/frame/GameTypes.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/SaveWriterModule.h"
#include "game/frame/StateHash.h"
#include "game/frame/Startup.h"

using namespace game;

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Set by SIGINT or SIGTERM during a replay, so that it ends as a finished one does (its temporary
// data folder removed) instead of dying on the spot.
volatile std::sig_atomic_t stopRequested = 0;

void RequestStop(int) { stopRequested = 1; }

void StopOnInterrupt() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}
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
    // Every battle of the build is in one chapter, and every chapter's battle is in the build.
    const ChapterList chapters = ChapterList::Load(errors);
    if (!chapters.Chapters().empty() && buildErrors.empty()) {
        const std::string file = (engine::Content::Root() / ChapterList::kFile).string();
        for (int n = 1; n <= battles; ++n)
            if (!chapters.Find("Level " + std::to_string(n)))
                errors.push_back(file + ": \"Level " + std::to_string(n) + "\" is in no chapter");
        for (const ChapterList::Chapter& c : chapters.Chapters())
            for (const std::string& b : c.battles)
                if (engine::SceneManager::IndexOf(b) < 0)
                    errors.push_back(file + ": " + c.title + ": \"" + b + "\" is not in the build list");
    }
    errors.insert(errors.end(), buildErrors.begin(), buildErrors.end());
    engine::SceneManager::Reset();
    for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
    if (errors.empty())
        std::printf("All content is valid: %d battles in %zu chapters, \"Level 1\" to \"Level %d\".\n", battles,
                    chapters.Chapters().size(), battles);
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
int PlayLevels(const engine::CommandLine& cl, const AutoplayOptions& ap) {
    BalanceRunner::Options options;
    std::sscanf(ap.levels->c_str(), "%d-%d", &options.firstLevel, &options.lastLevel);
    options.runs = ap.runs.value_or(1);
    options.seed = cl.seed.value_or(1);
    options.jobs = ap.jobs.value_or(engine::ProcessPool::DefaultJobs());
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
int PlayCareers(const engine::CommandLine& cl, const AutoplayOptions& ap) {
    CareerRunner::Options options;
    options.battles = *ap.career;
    options.policy = ap.policy.value_or("spend") == "hoard" ? CareerRunner::Policy::Hoard : CareerRunner::Policy::Spend;
    options.seed = cl.seed.value_or(1);
    if (ap.forbid) {
        const auto& names = engine::EnumNames<BubbleType>::names;
        for (size_t i = 0; i < std::size(names); ++i)
            if (names[i] && *ap.forbid == names[i]) options.forbidden = static_cast<int>(i);
        if (options.forbidden < 0) {
            std::fprintf(stderr, "bubble-siege: --forbid: no unit kind \"%s\"\n", ap.forbid->c_str());
            return 2;
        }
    }
    const int careers = ap.careers.value_or(1);
    const int jobs = ap.jobs.value_or(engine::ProcessPool::DefaultJobs());
    engine::Log::SetQuiet(true);
    const std::vector<CareerRunner::Career> played = CareerRunner::PlayMany(options, careers, jobs, stderr);
    bool anyPlayed = false;
    for (const CareerRunner::Career& c : played) {
        if (careers > 1) std::printf("### Seed %u\n\n", c.seed);
        std::printf("%s\n", CareerRunner::Table(c).c_str());
        if (!c.problem.empty()) std::printf("Stopped early: %s\n", c.problem.c_str());
        std::printf("%s\n%s\n", CareerRunner::SummaryLine(c).c_str(), CareerRunner::CurveLine(c).c_str());
        std::printf("%s\n\n", CareerRunner::StarsLine(c).c_str());
        anyPlayed = anyPlayed || !c.rows.empty();
    }
    if (careers > 1) std::printf("%s", CareerRunner::Overview(played).c_str());
    return anyPlayed ? 0 : 1;
}

// One frame, timed (the frame's own work: update, drawing and presenting, without waiting for the
// next one) when `stats` is given; its work leaves out the present where that waits for the display.
void TimedFrame(engine::Engine& eng, float dt, engine::Window* window, engine::FrameStats* stats) {
    const Uint64 start = stats ? SDL_GetPerformanceCounter() : 0;
    eng.Frame(dt);
    if (!stats) return;
    const double ms = static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
                      static_cast<double>(SDL_GetPerformanceFrequency());
    if (!window) {
        stats->Add(ms, 0, 0);
        return;
    }
    const engine::Renderer& renderer = window->GetRenderer();
    const engine::Renderer::DrawCounts counts = renderer.LastFrameCounts();
    const double wait = window->PresentWaitsForDisplay() ? renderer.LastPresentMilliseconds() : 0.0;
    stats->Add(ms, counts.drawCalls, counts.textureSwitches, ms - wait);
}

// Real time: one frame per vsync (or about 60 per second without it), dt clamped. The window loops
// are noexcept (an exception out of a frame ends the program either way) so that the browser build's
// suspension in BrowserFrame::WaitForNext is reached by plain calls alone.
void RunWindowed(engine::Engine& eng, engine::Window& window, int maxFrames, engine::FrameStats* stats) noexcept {
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    float dt = kHeadlessFrame;
    for (int i = 0; maxFrames < 0 || i < maxFrames; ++i) {
        if (!window.PollEvents() || engine::SceneManager::QuitRequested()) break;
        TimedFrame(eng, dt, &window, stats);
        if (engine::BrowserFrame::kDrivesLoop) engine::BrowserFrame::WaitForNext();
        Uint64 now = SDL_GetPerformanceCounter();
        double elapsed = static_cast<double>(now - last) / freq;
        if (!engine::BrowserFrame::kDrivesLoop && !window.HasVsync() && elapsed < kHeadlessFrame) {
            SDL_Delay(static_cast<Uint32>((kHeadlessFrame - elapsed) * 1000.0));
            now = SDL_GetPerformanceCounter();
            elapsed = static_cast<double>(now - last) / freq;
        }
        last = now;
        dt = std::clamp(static_cast<float>(elapsed), 0.0f, kMaxFrame);
    }
}

// Plays a replay in a window at the pace it was recorded. Paused, Space or Right runs one frame and
// P plays on (P pauses again).
void RunReplayWindowed(engine::Engine& eng, engine::Window& window, engine::ReplayPlayer& player,
                       engine::RenderModule& render, std::uint32_t frames, bool paused, engine::FrameStats* stats) noexcept {
    Uint64 last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    while (player.Frame() < frames) {
        if (!window.PollEvents() || engine::SceneManager::QuitRequested() || stopRequested) break;
        int steps = paused ? 0 : 1;
        for (SDL_Keycode key : window.KeysPressed()) {
            if (key == SDLK_p) {
                paused = !paused;
                steps = paused ? 0 : 1;
            }
            if (paused && (key == SDLK_SPACE || key == SDLK_RIGHT)) ++steps;
        }
        if (steps == 0) {
            render.Render();
            if (engine::BrowserFrame::kDrivesLoop)
                engine::BrowserFrame::WaitForNext();
            else
                SDL_Delay(16);
            continue;
        }
        for (int i = 0; i < steps && player.Frame() < frames; ++i) {
            const float dt = player.Delta();
            TimedFrame(eng, dt, &window, stats);
            if (!paused) {
        if (engine::BrowserFrame::kDrivesLoop) engine::BrowserFrame::WaitForNext();
                // Wait out the frame's recorded length, unless presenting the frame took that long.
                const double elapsed = static_cast<double>(SDL_GetPerformanceCounter() - last) / freq;
                if (elapsed < dt) SDL_Delay(static_cast<Uint32>((dt - elapsed) * 1000.0));
            }
            last = SDL_GetPerformanceCounter();
        }
        if (paused) engine::Log::Info("Replay frame " + std::to_string(player.Frame()) + " of " + std::to_string(frames));
    }
}

// The bytes of a data-folder file, when there is one that can be read.
std::optional<std::string> DataFileBytes(const std::filesystem::path& file) {
    if (!engine::Storage::Exists(file)) return std::nullopt;
    std::string text, error;
    if (!engine::Storage::ReadText(file, text, error, engine::ReplayFile::kMaxTextBytes)) return std::nullopt;
    return text;
}

std::filesystem::path SettingsPath() { return engine::AudioSettings::FilePath(); }

// Keeps the last run's replay as previous.replay and starts this run's as last.replay, in the data
// folder's replays/. A failure costs only the recording; without a data folder there is none.
void RecordIntoDataFolder(engine::ReplayRecorder& recorder, const engine::ReplayFile::Header& header) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(engine::Storage::DataFolder(), ec)) return;  // already warned: nothing is kept this time
    const fs::path folder = engine::Storage::DataFolder() / "replays";
    std::string error;
    if (!engine::Storage::MakeRealFolder(folder, error)) {  // a linked folder would lead the replays elsewhere
        engine::Log::Warning("no replay of this run: " + error);
        return;
    }
    const fs::path last = folder / "last.replay";
    const fs::file_status was = fs::symlink_status(last, ec);
    if (fs::is_symlink(was)) {  // never followed: set aside as found
        if (auto moved = engine::Storage::MoveAside(last, ".link-"))
            engine::Log::Warning("\"" + last.string() + "\" was a link; moved it to \"" + moved->string() + "\"");
    } else if (fs::exists(was)) {
        fs::rename(last, folder / "previous.replay", ec);
    }
    if (!recorder.Open(last, header, error)) engine::Log::Warning("no replay of this run: " + error);
}

// The files the game keeps in its data folder, which no output option may name.
std::vector<std::filesystem::path> KeptFiles() {
    const std::filesystem::path replays = engine::Storage::DataFolder() / "replays";
    return {SaveSystem::SavePath(), SettingsPath(), engine::JsonlAnalytics::FilePath(), engine::Storage::DataPath(".lock"),
            replays / "last.replay", replays / "previous.replay"};
}

// An output option naming a file the game keeps (in any spelling, through a link or a hard link)
// would destroy the player's progress: it is refused.
bool RefuseKeptFiles(const engine::CommandLine& cl) {
    const std::pair<const char*, const std::optional<std::string>*> outputs[] = {
        {"--record", &cl.record}, {"--screenshot", &cl.screenshot}, {"--contact-sheet", &cl.contactSheet}};
    for (const auto& [option, value] : outputs) {
        if (!*value) continue;  // (the data folder is not even looked for without an output option)
        for (const std::filesystem::path& kept : KeptFiles())
            if (engine::Storage::SameFile(**value, kept)) {
                std::fprintf(stderr, "bubble-siege: %s: \"%s\" is the game's own \"%s\" in the data folder; choose another file\n",
                             option, engine::Log::Printable(**value, 1024).c_str(), kept.filename().string().c_str());
                return true;
            }
    }
    return false;
}

// Starts this run's recordings (the header is the data folder as it is now, before the save loads):
// into --record FILE when given (false, with a message, when it cannot be written) and into
// replays/last.replay.
bool StartRecording(const std::optional<std::string>& recordFile, const std::string& scene,
                    engine::ReplayRecorder& toFile, engine::ReplayRecorder& toDataFolder) {
    engine::ReplayFile::Header header;
    header.gameVersion = BUBBLE_VERSION;
    header.seed = engine::Random::CurrentSeed();
    header.scene = scene;
    header.save = DataFileBytes(SaveSystem::SavePath());
    header.settings = DataFileBytes(SettingsPath());
    if (recordFile) {
        std::string error;
        if (!toFile.Open(*recordFile, header, error)) {
            std::fprintf(stderr, "bubble-siege: --record: %s\n", error.c_str());
            return false;
        }
        engine::Input::AddTap(toFile);
    }
    RecordIntoDataFolder(toDataFolder, header);  // (--record never names it: refused at the start)
    if (toDataFolder.IsOpen()) engine::Input::AddTap(toDataFolder);
    return true;
}

// A fresh data folder for a replay: DIR when it is given (it must be empty), else a new temporary one.
bool MakeReplayFolder(const std::optional<std::string>& given, std::filesystem::path& folder, bool& temporary,
                      std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    temporary = !given;
    if (given) {
        folder = *given;
        if (fs::exists(folder, ec) && !fs::is_empty(folder, ec)) {
            error = "--data-dir: \"" + *given + "\" is not empty; a replay needs a fresh data folder";
            return false;
        }
        return true;
    }
    std::string pattern = (fs::temp_directory_path(ec) / "bubble-siege-replay-XXXXXX").string();
    if (ec || !mkdtemp(pattern.data())) {
        error = "cannot make a temporary data folder for the replay";
        return false;
    }
    folder = pattern;
    return true;
}

// Seeds the replay's data folder with the recorded save and settings.
bool SeedReplayFolder(const engine::ReplayFile::Header& header, std::string& error) {
    if (header.save && !engine::Storage::WriteText(SaveSystem::SavePath(), *header.save)) {
        error = "cannot write the recorded save into the replay's data folder";
        return false;
    }
    if (header.settings && !engine::Storage::WriteText(SettingsPath(), *header.settings)) {
        error = "cannot write the recorded settings into the replay's data folder";
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::CommandLine cl = engine::CommandLine::Parse(args, AutoplayOptions::Describe());
    const AutoplayOptions ap = AutoplayOptions::From(cl);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "bubble-siege: %s\n", cl.error.c_str());
        return 2;
    }
    if (cl.help) {
        std::printf("%s", engine::CommandLine::Usage(AutoplayOptions::Describe()).c_str());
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
    if ((ap.levels || ap.runs || ap.career || ap.careers || ap.policy || ap.jobs || ap.forbid) && !ap.autoplay) {
        std::fprintf(stderr, "bubble-siege: --levels, --runs, --career, --careers, --policy, --forbid and --jobs go with --autoplay\n");
        return 2;
    }
    if (ap.career && ap.levels) {
        std::fprintf(stderr, "bubble-siege: --career and --levels cannot be used together\n");
        return 2;
    }
    if ((ap.careers || ap.policy || ap.forbid) && !ap.career) {
        std::fprintf(stderr, "bubble-siege: --careers, --policy and --forbid need --career N\n");
        return 2;
    }
    if (ap.jobs && !ap.career && !ap.levels) {
        std::fprintf(stderr, "bubble-siege: --jobs needs --levels A-B or --career N\n");
        return 2;
    }
    if (ap.autoplay && cl.input) {
        std::fprintf(stderr, "bubble-siege: --autoplay and --input cannot be used together\n");
        return 2;
    }
    if (ap.autoplay && ap.runs && !ap.levels) {
        std::fprintf(stderr, "bubble-siege: --runs needs --levels A-B\n");
        return 2;
    }
    if (cl.replay && (cl.input || ap.autoplay || cl.record || cl.seed || cl.scene || cl.watch)) {
        std::fprintf(stderr, "bubble-siege: --replay plays what was recorded; it does not go with --input, --autoplay, "
                             "--record, --seed, --scene or --watch\n");
        return 2;
    }
    if (cl.window && cl.headless) {
        std::fprintf(stderr, "bubble-siege: --window sizes the window; it does not go with --headless\n");
        return 2;
    }
    if (cl.paused && (!cl.replay || cl.headless)) {
        std::fprintf(stderr, "bubble-siege: --paused goes with --replay in a window\n");
        return 2;
    }

    // A replay brings its own seed, scene, save and settings, and runs in a data folder of its own.
    engine::ReplayFile replay;
    std::filesystem::path replayFolder;
    bool replayFolderIsTemporary = false;
    if (cl.replay) {
        StopOnInterrupt();
        std::string error;
        if (!replay.Load(*cl.replay, error) ||
            !MakeReplayFolder(cl.dataDir, replayFolder, replayFolderIsTemporary, error)) {
            std::fprintf(stderr, "bubble-siege: %s\n", error.c_str());
            return 2;
        }
        cl.dataDir = replayFolder.string();
        cl.seed = replay.header.seed;
        if (replay.header.gameVersion != BUBBLE_VERSION)
            engine::Log::Warning("the replay was recorded by Bubble Siege \"" + engine::Log::Printable(replay.header.gameVersion) +
                                 "\", this is " + BUBBLE_VERSION + "; it may play out differently");
    }
    struct FolderCleanup {
        std::filesystem::path folder;
        ~FolderCleanup() {
            std::error_code ec;
            if (!folder.empty()) std::filesystem::remove_all(folder, ec);
        }
    } cleanup{replayFolderIsTemporary ? replayFolder : std::filesystem::path()};

    if (cl.seed) engine::Random::Seed(*cl.seed);
    if (cl.dataDir) {
        for (const std::filesystem::path& content : {engine::Content::Root(), engine::Content::GeneratedRoot()})
            if (const std::string wrong = engine::Storage::CheckDataFolder(*cl.dataDir, content); !wrong.empty()) {
                std::fprintf(stderr, "bubble-siege: --data-dir: %s\n", engine::Log::Printable(wrong, 2048).c_str());
                return 2;
            }
        if (!engine::Storage::SetDataFolder(*cl.dataDir)) {
            std::fprintf(stderr, "bubble-siege: --data-dir: cannot use \"%s\" as the data folder\n",
                         engine::Log::Printable(*cl.dataDir, 1024).c_str());
            return 2;
        }
    }
    if (RefuseKeptFiles(cl)) return 2;
    if (cl.replay) {
        std::string error;
        if (!SeedReplayFolder(replay.header, error)) {
            std::fprintf(stderr, "bubble-siege: %s\n", error.c_str());
            return 2;
        }
    }

    engine::ScriptedInput script;
    if (cl.input) {
        std::string error;
        if (!script.Load(*cl.input, error)) {
            std::fprintf(stderr, "bubble-siege: %s\n", error.c_str());
            return 2;
        }
    }
    if (cl.contactSheet && (cl.watch || ap.autoplay || cl.input || cl.scene || cl.screenshot)) {
        std::fprintf(stderr, "bubble-siege: --contact-sheet goes alone (with --data-dir and --seed at most)\n");
        return 2;
    }

    // Battle tables and careers play in fresh data folders of their own and never touch this one.
    if (ap.autoplay && ap.levels) return PlayLevels(cl, ap);
    if (ap.autoplay && ap.career) {
        if (cl.dataDir) {
            std::fprintf(stderr, "bubble-siege: --career plays in fresh data folders of its own; --data-dir is not used\n");
            return 2;
        }
        return PlayCareers(cl, ap);
    }
    // One instance per data folder: a second one would remove the first one's files in flight.
    if (std::string lockError; !engine::Storage::LockDataFolder(lockError)) {
        std::fprintf(stderr, "bubble-siege: %s\n", lockError.c_str());
        return 2;
    }

    SaveSystem::SetBackgroundWrites(true);  // saves never hold up a frame
    SaveWriterModule saveWriter;
    engine::Engine eng;
    eng.AddModule(saveWriter);
    // The built-in player takes its time in a window, so that it can be watched.
    std::unique_ptr<AutoPlayer> autoplayer;
    if (ap.autoplay) autoplayer = std::make_unique<AutoPlayer>(cl.headless ? AutoPlayer::Quick() : AutoPlayer::Watchable());
    engine::ReplayPlayer player(replay);
    engine::EngineModule* first = nullptr;
    if (cl.input) first = &script;
    if (autoplayer) first = autoplayer.get();
    if (cl.replay) first = &player;
    engine::Platform platform(eng, first);
    game::InstallStartup();
    engine::ContentWatcher watcher;
    if (cl.watch) eng.AddModule(watcher);

    std::vector<std::string> errors;
    if (!engine::Content::RegisterBuildList(errors)) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    if (cl.replay) cl.scene = replay.header.scene;
    if (cl.contactSheet) {
        std::string error;
        // Each battle's chapter under its name ("Ch. 2: Forest", the boss battles marked).
        const std::vector<int> battles = BattleScenes();
        std::vector<std::string> captions;
        for (int index : battles) {
            const ChapterList::Place place = ChapterList::Current().Find(engine::SceneManager::NameOf(index));
            std::string caption;
            if (place) {
                const std::string& title = place.chapter->title;
                const size_t colon = title.find(": ");
                std::string name = colon == std::string::npos ? title : title.substr(colon + 2);
                if (name.rfind("The ", 0) == 0) name.erase(0, 4);
                caption = "Ch. " + std::to_string(place.chapter->number) + ": " + name + (place.isBoss ? " - BOSS" : "");
            }
            captions.push_back(caption);
        }
        if (engine::ContactSheet::Write(eng, battles, *cl.contactSheet, error, captions)) return 0;
        std::fprintf(stderr, "bubble-siege: --contact-sheet: %s\n", error.c_str());
        return 1;
    }
    int start = cl.scene ? engine::SceneManager::IndexOf(*cl.scene) : 0;
    if (start < 0) {
        std::fprintf(stderr, "bubble-siege: %sno scene named \"%s\"\n", cl.replay ? "the replay starts in " : "",
                     engine::Log::Printable(*cl.scene).c_str());
        return 2;
    }

    // Every run but a replay is recorded: into the data folder's replays/, and into --record FILE.
    engine::ReplayRecorder recordFile, recordLast;
    if (!cl.replay && !StartRecording(cl.record, engine::SceneManager::NameOf(start), recordFile, recordLast)) return 2;
    struct TapCleanup {
        engine::ReplayRecorder* taps[2];
        ~TapCleanup() {
            for (auto* t : taps) engine::Input::RemoveTap(*t);
        }
    } tapCleanup{{&recordFile, &recordLast}};

    std::unique_ptr<engine::Window> window;
    if (!cl.headless) {
        engine::Window::Options options;
        // A replay's own data folder goes away with it; its screenshots land in the working folder.
        options.screenshotFolder = replayFolderIsTemporary ? std::filesystem::path(".") : engine::Storage::DataFolder();
        options.pointerInput = !cl.replay;  // a replay's pointer is the recorded one
        if (cl.window) {
            options.width = cl.window->width;
            options.height = cl.window->height;
        }
        std::string error;
        window = engine::Window::Open(options, error);
        if (!window) {
            std::fprintf(stderr, "bubble-siege: %s (use --headless to run without a display)\n", error.c_str());
            return 1;
        }
        platform.render.SetTarget(&window->GetRenderer());
        if (cl.frameStats) window->GetRenderer().SetMeasurePresent(true);
    }

    // Large (a fixed histogram), so it lives on the heap, and only when asked for.
    std::unique_ptr<engine::FrameStats> stats = cl.frameStats ? std::make_unique<engine::FrameStats>() : nullptr;
    // Silent when headless or when the machine has no sound; never a reason to stop.
    engine::Audio::Start(cl.headless);
    engine::SceneManager::LoadSceneNow(start);
    if (cl.replay) {
        const std::uint32_t frames =
            std::min(replay.frameCount, static_cast<std::uint32_t>(cl.frames.value_or(static_cast<int>(replay.frameCount))));
        if (window)
            RunReplayWindowed(eng, *window, player, platform.render, frames, cl.paused, stats.get());
        else
            while (player.Frame() < frames && !engine::SceneManager::QuitRequested() && !stopRequested)
                TimedFrame(eng, player.Delta(), nullptr, stats.get());
        engine::Log::Info("Replay played " + std::to_string(player.Frame()) + " of " + std::to_string(replay.frameCount) +
                          " frames");
    } else if (window) {
        RunWindowed(eng, *window, cl.frames.value_or(-1), stats.get());
    } else {
        const int frames = cl.frames.value_or(600);
        for (int i = 0; i < frames && !engine::SceneManager::QuitRequested(); ++i)
            TimedFrame(eng, kHeadlessFrame, nullptr, stats.get());
    }
    if (stats) std::printf("%s\n", stats->Line().c_str());

    recordFile.Close();
    recordLast.Close();
    if (cl.stateHash) std::printf("%s\n", StateHash::Line(StateHash::Compute()).c_str());
    int status = 0;
    if (cl.screenshot && !WriteScreenshot(*cl.screenshot)) status = 1;
    platform.render.SetTarget(nullptr);
    engine::SceneManager::Reset();
    SaveSystem::WaitForWrites();  // the last record on disk before the program ends
    engine::Audio::Stop();
    window.reset();
    return status;
}
