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
#include "engine/platform/Storage.h"
#include "engine/render/ContactSheet.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/world/World.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/AutoplayOptions.h"
#include "game/autoplay/BalanceRunner.h"
#include "game/autoplay/CareerRunner.h"
#include "game/campaign/ChapterList.h"
#include "engine/platform/ProcessPool.h"
#include "game/frame/GameTypes.h"
#include "game/frame/GameWorldDef.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/SaveWriterModule.h"
#include "game/frame/StateHash.h"
#include "game/frame/Startup.h"

using namespace game;

namespace {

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

int Validate() {
    engine::World world(GameWorldDef());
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

// Each battle's chapter under its name ("Ch. 2: Forest", the boss battles marked).
std::vector<std::string> BattleCaptions(const std::vector<int>& battles) {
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
    return captions;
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

// Plays a replay in a window at the pace it was recorded. Paused, Space or Right runs one frame and
// P plays on (P pauses again).
void RunReplayWindowed(engine::World& world, engine::ReplayPlayer& player, std::uint32_t frames, bool paused) noexcept {
    engine::Window& window = *world.GetWindow();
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
            world.GetPlatform().render.Render();
            if (engine::BrowserFrame::kDrivesLoop)
                engine::BrowserFrame::WaitForNext();
            else
                SDL_Delay(16);
            continue;
        }
        for (int i = 0; i < steps && player.Frame() < frames; ++i) {
            const float dt = player.Delta();
            world.Frame(dt);
            if (engine::BrowserFrame::kDrivesLoop) engine::BrowserFrame::WaitForNext();
            if (!paused) {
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

constexpr const char* kProgram = "bubble-siege";

// The game's own options, after the engine's: the state hash, then the built-in player's.
std::vector<engine::CommandLine::Option> Options() {
    std::vector<engine::CommandLine::Option> options = {
        {"--state-hash", "", "print a hash of the save and the battle at exit"}};
    const auto& autoplay = AutoplayOptions::Describe();
    options.insert(options.end(), autoplay.begin(), autoplay.end());
    return options;
}

// Which options go together: the first rule broken is the message (exit 2).
const char* OptionConflict(const engine::CommandLine& cl, const AutoplayOptions& ap) {
    const bool autoplayOnly = ap.levels || ap.runs || ap.career || ap.careers || ap.policy || ap.jobs || ap.forbid;
    const struct {
        bool broken;
        const char* message;
    } rules[] = {
        {autoplayOnly && !ap.autoplay, "--levels, --runs, --career, --careers, --policy, --forbid and --jobs go with --autoplay"},
        {ap.career && ap.levels, "--career and --levels cannot be used together"},
        {(ap.careers || ap.policy || ap.forbid) && !ap.career, "--careers, --policy and --forbid need --career N"},
        {ap.jobs && !ap.career && !ap.levels, "--jobs needs --levels A-B or --career N"},
        {ap.autoplay && cl.input, "--autoplay and --input cannot be used together"},
        {ap.autoplay && ap.runs && !ap.levels, "--runs needs --levels A-B"},
        {cl.replay && (cl.input || ap.autoplay || cl.record || cl.seed || cl.scene || cl.watch),
         "--replay plays what was recorded; it does not go with --input, --autoplay, --record, --seed, --scene or --watch"},
        {cl.window && cl.headless, "--window sizes the window; it does not go with --headless"},
        {cl.paused && (!cl.replay || cl.headless), "--paused goes with --replay in a window"},
        {cl.contactSheet && (cl.watch || ap.autoplay || cl.input || cl.scene || cl.screenshot),
         "--contact-sheet goes alone (with --data-dir and --seed at most)"},
        {ap.career && cl.dataDir, "--career plays in fresh data folders of its own; --data-dir is not used"},
    };
    for (const auto& rule : rules)
        if (rule.broken) return rule.message;
    return nullptr;
}

// The scenes, templates and art: --assets DIR, beside the program, or the build tree.
bool LocateAssets(const engine::CommandLine& cl) {
    engine::AssetLocator::Options where;
    where.name = kProgram;
    if (cl.assets) where.given = *cl.assets;
    where.executableFolder = engine::AssetLocator::ExecutableFolder();
    where.requiredFiles = {"_SaveSystem/SaveData.json"};
    std::string error;
    if (engine::AssetLocator::Locate(where, error)) return true;
    std::fprintf(stderr, "bubble-siege: %s\n", error.c_str());
    return false;
}

// A replay's own data folder, removed at the end when it is a temporary one.
struct ReplayFolder {
    std::filesystem::path folder;
    bool temporary = false;
    ~ReplayFolder() {
        std::error_code ec;
        if (temporary) std::filesystem::remove_all(folder, ec);
    }
};

// A world of the game, with a window unless headless: play, the built-in player, an input script,
// a replay (which brings its own seed, scene, save and settings) or the contact sheet. noexcept, as
// the world's loop is: the browser build's suspension between frames is reached by plain calls alone
// (an exception out of here would end the program either way).
int Play(engine::CommandLine cl, const AutoplayOptions& ap) noexcept {
    engine::ReplayFile replay;
    ReplayFolder replayFolder;
    if (cl.replay) {
        StopOnInterrupt();
        std::string error;
        if (!replay.Load(*cl.replay, error) ||
            !MakeReplayFolder(cl.dataDir, replayFolder.folder, replayFolder.temporary, error)) {
            std::fprintf(stderr, "bubble-siege: %s\n", error.c_str());
            return 2;
        }
        cl.dataDir = replayFolder.folder.string();
        cl.seed = replay.header.seed;
        cl.scene = replay.header.scene;
        if (replay.header.gameVersion != BUBBLE_VERSION)
            engine::Log::Warning("the replay was recorded by Bubble Siege \"" + engine::Log::Printable(replay.header.gameVersion) +
                                 "\", this is " + BUBBLE_VERSION + "; it may play out differently");
    }
    if (cl.dataDir) {
        for (const std::filesystem::path& content : {engine::Content::Root(), engine::Content::GeneratedRoot()})
            if (const std::string wrong = engine::Storage::CheckDataFolder(*cl.dataDir, content); !wrong.empty()) {
                std::fprintf(stderr, "bubble-siege: --data-dir: %s\n", engine::Log::Printable(wrong, 2048).c_str());
                return 2;
            }
    }
    engine::ScriptedInput script;
    if (std::string error; cl.input && !script.Load(*cl.input, error)) {
        std::fprintf(stderr, "bubble-siege: %s\n", error.c_str());
        return 2;
    }

    // The program's modules: saves first, then the one source of input, then the file watcher.
    SaveWriterModule saveWriter;
    std::unique_ptr<AutoPlayer> autoplayer;  // takes its time in a window, so that it can be watched
    if (ap.autoplay) autoplayer = std::make_unique<AutoPlayer>(cl.headless ? AutoPlayer::Quick() : AutoPlayer::Watchable());
    engine::ReplayPlayer player(replay);
    engine::ContentWatcher watcher;
    engine::WorldDef def = GameWorldDef();
    def.dataFolder = cl.dataDir;
    def.seed = cl.seed;
    def.headless = cl.headless || cl.contactSheet;
    // A replay's own data folder goes away with it; its screenshots land in the working folder.
    if (replayFolder.temporary) def.window.screenshotFolder = ".";
    def.window.pointerInput = !cl.replay;  // a replay's pointer is the recorded one
    if (cl.window) {
        def.window.width = cl.window->width;
        def.window.height = cl.window->height;
    }
    def.frameStats = cl.frameStats;
    def.modules = {&saveWriter};
    if (cl.replay)
        def.modules.push_back(&player);
    else if (autoplayer)
        def.modules.push_back(autoplayer.get());
    else if (cl.input)
        def.modules.push_back(&script);
    if (cl.watch) def.modules.push_back(&watcher);

    engine::ReplayRecorder recordFile, recordLast;  // outlive the world, whose input taps they are
    SaveSystem::SetBackgroundWrites(true);           // saves never hold up a frame
    engine::World world(def);
    if (world.WindowFailed()) {
        std::fprintf(stderr, "bubble-siege: %s (use --headless to run without a display)\n", world.Problem().c_str());
        return 1;
    }
    if (!world.Problem().empty()) {
        std::fprintf(stderr, "bubble-siege: --data-dir: cannot use \"%s\" as the data folder\n",
                     engine::Log::Printable(*cl.dataDir, 1024).c_str());
        return 2;
    }
    if (RefuseKeptFiles(cl)) return 2;
    if (std::string error; cl.replay && !SeedReplayFolder(replay.header, error)) {
        std::fprintf(stderr, "bubble-siege: %s\n", error.c_str());
        return 2;
    }
    // One instance per data folder: a second one would remove the first one's files in flight.
    if (std::string error; !engine::Storage::LockDataFolder(error)) {
        std::fprintf(stderr, "bubble-siege: %s\n", error.c_str());
        return 2;
    }
    game::InstallStartup();
    std::vector<std::string> errors;
    if (!engine::Content::RegisterBuildList(errors)) {
        for (const auto& e : errors) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    if (cl.contactSheet) {
        std::string error;
        const std::vector<int> battles = BattleScenes();
        if (engine::ContactSheet::Write(world.GetEngine(), battles, *cl.contactSheet, error, BattleCaptions(battles))) return 0;
        std::fprintf(stderr, "bubble-siege: --contact-sheet: %s\n", error.c_str());
        return 1;
    }
    const int start = cl.scene ? engine::SceneManager::IndexOf(*cl.scene) : 0;
    if (start < 0) {
        std::fprintf(stderr, "bubble-siege: %sno scene named \"%s\"\n", cl.replay ? "the replay starts in " : "",
                     engine::Log::Printable(*cl.scene).c_str());
        return 2;
    }
    // Every run but a replay is recorded: into the data folder's replays/, and into --record FILE.
    if (!cl.replay && !StartRecording(cl.record, engine::SceneManager::NameOf(start), recordFile, recordLast)) return 2;

    engine::Audio::Start(cl.headless);  // silent when headless or without sound on the machine; never a reason to stop
    engine::SceneManager::LoadSceneNow(start);
    if (cl.replay) {
        const std::uint32_t frames =
            std::min(replay.frameCount, static_cast<std::uint32_t>(cl.frames.value_or(static_cast<int>(replay.frameCount))));
        if (world.GetWindow())
            RunReplayWindowed(world, player, frames, cl.paused);
        else
            while (player.Frame() < frames && !engine::SceneManager::QuitRequested() && !stopRequested)
                world.Frame(player.Delta());
        engine::Log::Info("Replay played " + std::to_string(player.Frame()) + " of " + std::to_string(replay.frameCount) +
                          " frames");
    } else {
        world.Run(cl.frames.value_or(world.GetWindow() ? -1 : 600));
    }
    if (world.Stats()) std::printf("%s\n", world.Stats()->Line().c_str());
    recordFile.Close();
    recordLast.Close();
    if (cl.extra.count("--state-hash")) std::printf("%s\n", StateHash::Line(StateHash::Compute()).c_str());
    return cl.screenshot && !WriteScreenshot(*cl.screenshot) ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const engine::CommandLine cl = engine::CommandLine::Parse(args, Options());
    const AutoplayOptions ap = AutoplayOptions::From(cl);
    if (!cl.error.empty()) {
        std::fprintf(stderr, "bubble-siege: %s\n", cl.error.c_str());
        return 2;
    }
    if (cl.help) {
        std::printf("%s", engine::CommandLine::Usage(kProgram, Options()).c_str());
        return 0;
    }
    if (cl.version) {
        std::printf("Bubble Siege %s\n", BUBBLE_VERSION);
        return 0;
    }
    if (!LocateAssets(cl)) return 2;
    if (cl.validate) return Validate();
    if (const char* conflict = OptionConflict(cl, ap)) {
        std::fprintf(stderr, "bubble-siege: %s\n", conflict);
        return 2;
    }
    // Battle tables and careers play in fresh data folders of their own and never touch this one.
    if (ap.autoplay && ap.levels) return PlayLevels(cl, ap);
    if (ap.autoplay && ap.career) return PlayCareers(cl, ap);
    return Play(cl, ap);
}
