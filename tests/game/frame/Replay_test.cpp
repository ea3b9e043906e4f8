// A battle recorded headless and replayed in a fresh data folder ends in the same state; one pointer
// event changed, it does not.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/ReplayFile.h"
#include "engine/input/ReplayPlayer.h"
#include "engine/input/ReplayRecorder.h"
#include "engine/platform/Storage.h"
#include "engine/render/Renderer.h"
#include "engine/world/World.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/frame/GameWorldDef.h"
#include "game/frame/SaveSystem.h"
#include "game/frame/StateHash.h"
#include "game/frame/Startup.h"
#include "support/TempFolder.h"

using namespace game;

namespace {

constexpr int kFrames = 900;
const char* const kScene = "Level 4";

// Frame times as a window has them: mostly 1/60 s, now and then a slow one.
float WindowDelta(int frame) { return frame % 7 == 3 ? 1.0f / 30.0f : frame % 5 == 0 ? 1.0f / 48.0f : 1.0f / 60.0f; }

struct Outcome {
    std::uint64_t hash = 0;
    std::vector<std::string> shots;  // the "Shot ..." log lines
};

std::vector<std::string> Shots(const engine::LogCapture& log) {
    std::vector<std::string> shots;
    for (const auto& line : log.Lines())
        if (line.text.rfind("Shot ", 0) == 0) shots.push_back(line.text);
    return shots;
}

// The world as the app makes it: its data folder, its seed and the program's module in front.
engine::WorldDef GameDef(const std::filesystem::path& folder, std::uint32_t seed, engine::EngineModule& first) {
    engine::WorldDef def = GameWorldDef();
    def.dataFolder = folder;
    def.seed = seed;
    def.modules = {&first};
    return def;
}

// The game as the app starts it: the build list, the save loaded with the first scene.
void StartGame() {
    game::InstallStartup();
    std::vector<std::string> errors;
    ASSERT_TRUE(engine::Content::RegisterBuildList(errors)) << (errors.empty() ? "" : errors.front());
}

// The built-in player plays the battle while a recorder writes the replay.
Outcome Record(const std::filesystem::path& folder, const std::filesystem::path& file) {
    Outcome out;
    engine::LogCapture log;
    {
        AutoPlayer player(AutoPlayer::Quick());
        engine::World world(GameDef(folder, 7, player));
        StartGame();
        engine::ReplayFile::Header header;
        header.gameVersion = "test";
        header.seed = engine::Random::CurrentSeed();
        header.scene = kScene;
        engine::ReplayRecorder recorder;
        std::string error;
        EXPECT_TRUE(recorder.Open(file, header, error)) << error;
        engine::Input::AddTap(recorder);
        engine::SceneManager::LoadSceneNow(engine::SceneManager::IndexOf(kScene));
        for (int i = 0; i < kFrames; ++i) world.Frame(WindowDelta(i));
        engine::Input::RemoveTap(recorder);
        out.hash = StateHash::Compute();
    }
    out.shots = Shots(log);
    return out;
}

// Plays a replay in a fresh data folder; `draw` renders now and then offscreen, as a window would
// (every frame would be slow in software).
Outcome Replay(const engine::ReplayFile& replay, bool draw = false) {
    Outcome out;
    test::TempFolder folder;
    engine::LogCapture log;
    {
        engine::ReplayPlayer player(replay);
        engine::World world(GameDef(folder.path, replay.header.seed, player));
        std::unique_ptr<engine::Renderer> offscreen;
        if (draw) {
            std::string error;
            offscreen = engine::Renderer::CreateOffscreen(error);
            EXPECT_TRUE(offscreen) << error;
        }
        StartGame();
        engine::SceneManager::LoadSceneNow(engine::SceneManager::IndexOf(replay.header.scene));
        while (!player.Finished()) {
            world.GetPlatform().render.SetTarget(offscreen && player.Frame() % 45 == 0 ? offscreen.get() : nullptr);
            world.Frame(player.Delta());
        }
        out.hash = StateHash::Compute();
        world.GetPlatform().render.SetTarget(nullptr);
    }
    out.shots = Shots(log);
    return out;
}

class ReplayTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        folder = new test::TempFolder();  // ctest runs each test in a process of its own, side by side
        file = new std::filesystem::path(folder->path / "battle.replay");
        test::TempFolder data;
        recorded = new Outcome(Record(data.path, *file));
    }
    static void TearDownTestSuite() {
        delete file;
        delete folder;
        delete recorded;
    }
    static engine::ReplayFile Load() {
        engine::ReplayFile replay;
        std::string error;
        EXPECT_TRUE(replay.Load(*file, error)) << error;
        return replay;
    }

    static inline test::TempFolder* folder = nullptr;
    static inline std::filesystem::path* file = nullptr;
    static inline Outcome* recorded = nullptr;
};

TEST_F(ReplayTest, ReplayEndsInTheRecordedStateWithTheSameShots) {
    ASSERT_GE(recorded->shots.size(), 2u) << "the recorded battle should have shots to replay";
    const engine::ReplayFile replay = Load();
    EXPECT_EQ(replay.frameCount, static_cast<std::uint32_t>(kFrames));
    const Outcome played = Replay(replay);
    EXPECT_EQ(played.hash, recorded->hash);
    EXPECT_EQ(played.shots, recorded->shots);
}

TEST_F(ReplayTest, DrawingChangesNothing) {
    const Outcome played = Replay(Load(), true);
    EXPECT_EQ(played.hash, recorded->hash);
}

TEST_F(ReplayTest, OneMovedReleaseGivesAnotherGame) {
    engine::ReplayFile replay = Load();
    engine::PointerEvent* release = nullptr;
    for (auto& e : replay.events)
        if (e.kind == engine::PointerEvent::Kind::Release && e.position.y < 900.0f) release = &e;  // a shot, not a tap
    ASSERT_NE(release, nullptr);
    release->position.x = release->position.x < 540.0f ? release->position.x + 200.0f : release->position.x - 200.0f;
    EXPECT_NE(Replay(replay).hash, recorded->hash);
}

TEST_F(ReplayTest, AnotherSeedGivesAnotherGame) {
    engine::ReplayFile replay = Load();
    replay.header.seed += 1;
    EXPECT_NE(Replay(replay).hash, recorded->hash);
}

}  // namespace
