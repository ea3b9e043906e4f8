// The battle's sounds, its pause on focus loss and the settings panel, in a battle with the game's
// own HUD (the autoplay tests' battle) and the audio on SDL's dummy driver. The audio module counts
// what was asked to play and what started.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/audio/Audio.h"
#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/platform/AppFocus.h"
#include "engine/platform/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIText.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/frame/GameManager.h"
#include "game/front/DangerZoneController.h"
#include "game/frame/SaveSystem.h"
#include "game/grid/BubbleHolder.h"
#include "game/grid/BubblesGridManager.h"
#include "game/hud/EndUIController.h"
#include "game/hud/UIManager.h"
#include "game/shooting/ShooterController.h"
#include "game/sound/SettingsPanelController.h"
#include "game/units/BubbleController.h"
#include "support/TempFolder.h"
#include "support/GameWorld.h"

using namespace game;

namespace fs = std::filesystem;
using engine::Audio;

namespace {

// Each test loads a battle made from a JSON document, causes something to happen through a static
// game event, a button click or pointer input, and then reads the counters and state of Audio. The
// fixture sets up scratch asset and data folders and starts the audio in its constructor; Load
// must come first in a test, since it builds the scene the other helpers search. Requested counts
// what the game asked for and Played what really started, so a pair of checks tells a missing
// request from a dropped one. Audio, storage, focus and time are static state, and the destructor
// stops the audio again.
fs::path AutoplayFile(const std::string& file) {
    return fs::path(BUBBLE_SOURCE_ASSETS).parent_path() / "tests" / "game" / "autoplay" / file;
}

int Requested(const char* name) { return Audio::CountsOf(name).requested; }
int Played(const char* name) { return Audio::CountsOf(name).played; }

class SoundBattle : public testing::Test {
protected:
    SoundBattle() {
        // The last argument 0 keeps a driver already set in the environment. It has to be in place
        // before Audio::Start opens a device.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        fs::create_directories(assets.path / "templates");
        // The symlink needs the templates folder made just above. shippedRoot still names the
        // earlier root here, because member initialisers run before this body calls SetRoot.
        fs::create_directory_symlink(shippedRoot / "templates" / "ui", assets.path / "templates" / "ui");
        fs::copy(AutoplayFile("templates"), assets.path / "templates", fs::copy_options::recursive);
        engine::Content::SetRoot(assets.path);
        engine::Storage::SetDataFolder(data.path);
        Audio::Start(false, fs::path(BUBBLE_SOURCE_ASSETS) / "sound" / "sounds.json");
        std::ifstream in(AutoplayFile("AutoplayBattle.json"));
        // The flags let a syntax error throw and let the file contain comments.
        document = nlohmann::json::parse(in, nullptr, true, true);
    }
    ~SoundBattle() override {
        // The player is declared after the world and so is destroyed before it; a player still
        // registered must be taken out first. A test that removes it by itself clears the flag.
        if (autoplay) world.Engine().RemoveModule(player);
        Audio::Stop();
    }

    // The rows replace those of the parsed document, so each test can lay out its own grid. A
    // failed ASSERT leaves only this function, not the test that called it.
    void Load(const std::vector<std::string>& rows = {"D* D* D* D* D*", "D  D  D  D  D", "  .  .  .  .  ."}) {
        document["grid"]["rows"] = rows;
        world.AddSceneJson("Battle", document);
        world.Load("Battle");
        ASSERT_TRUE(world.loadErrors.empty()) << world.loadErrors.front();
        world.Step();
        ASSERT_TRUE(Audio::HasDevice());
    }
    void Autoplay() {
        autoplay = true;
        world.Engine().AddModule(player);
    }
    // Seconds are counted as 60 steps each, so 10 s allows up to 600 steps. The condition is
    // tested before each step and once more after the last, and one that already holds costs no
    // step.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done()) return true;
            world.Step();
        }
        return done();
    }
    // Throws because gtest's ASSERT macros cannot be used in a function that returns a value.
    engine::Entity& Get(const char* name) {
        engine::Entity* e = world.Scene().Find(name);
        if (!e) throw std::runtime_error(std::string("no entity ") + name);
        return *e;
    }
    // Fires the button directly without any pointer input; the id must belong to an entity that
    // has a Button.
    void Click(const char* id) { Get(id).GetComponent<engine::Button>()->Click(); }
    // Asks for the state in the hierarchy, so a panel under an inactive parent counts as hidden.
    bool Shown(const char* id) { return Get(id).ActiveInHierarchy(); }

    test::TempFolder assets;
    test::TempFolder data;
    fs::path shippedRoot = engine::Content::Root();  // this run reads a scratch folder of its own
    test::GameWorld world{SaveSystem::LoadTemplate()};
    AutoPlayer player;
    bool autoplay = false;
    nlohmann::json document;
};

TEST_F(SoundBattle, APurchaseShotAndMergeMakeEachOfTheirSoundsOnce) {
    // The autoplayer buys a dagger and shoots it into the gap between two player daggers.
    Load({"D* D* D* D* D*", "D  D  D  D  D", "D  d  .  d  D", "  .  .  .  .  ."});
    EXPECT_EQ(Audio::CurrentMusic(), "battle");
    EXPECT_TRUE(Audio::IsMusicSounding());
    Autoplay();
    BubblesGridManager* grid = nullptr;
    for (const auto& e : world.Scene().Entities())
        if (auto* g = e->GetComponent<BubblesGridManager>()) grid = g;
    ASSERT_NE(grid, nullptr);
    auto merged = [&] {
        // An empty cell gives a null bubble, which is tested before its fields are read.
        for (BubbleHolder* h : grid->bubblesHolders)
            if (BubbleController* u = h->GetBubble(); u && u->isPlayer && u->level == 2) return true;
        return false;
    };
    // Only the one shot: the player stops once it has left the launcher.
    ASSERT_TRUE(RunUntil([&] { return Requested("shot") == 1; }, 10.0f));
    world.Engine().RemoveModule(player);
    // Tells the destructor that the player is already out, so it is not removed twice.
    autoplay = false;
    ASSERT_TRUE(RunUntil(merged, 5.0f)) << "three daggers became one of level 2";
    // Another second of play, so that a sound wrongly repeated after the merge would show in the
    // counts.
    world.StepSeconds(1.0f);
    for (const char* name : {"tap", "purchase", "land", "aim", "shot", "settle", "merge", "levelup"}) {
        EXPECT_EQ(Requested(name), 1) << name;
        EXPECT_EQ(Played(name), 1) << name;
    }
    EXPECT_EQ(Requested("pop"), 2) << "the two merged into the third";
}

TEST_F(SoundBattle, ABurstOfCoinsIsHeldToItsVoiceLimitAndPaymentsMakeNone) {
    Load();
    for (int i = 0; i < 10; ++i) UIManager::e_UpdateCurrency.Invoke(true, 1);  // ten coins arrive at once
    UIManager::e_UpdateCurrency.Invoke(true, -5);                               // a price paid
    UIManager::e_UpdateCurrency.Invoke(false, 2);                               // a gem
    // Ten requests, not eleven: the payment of -5 asks for no coin sound. No step runs between the
    // calls, so the coins all compete for the same voices and 10 - 3 = 7 are dropped.
    EXPECT_EQ(Requested("coin"), 10);
    EXPECT_EQ(Played("coin"), 3);
    EXPECT_EQ(Audio::CountsOf("coin").dropped, 7);
    EXPECT_EQ(Played("gem"), 1);
}

TEST_F(SoundBattle, APurchaseWithoutTheMoneyIsRefusedAudibly) {
    Load();
    UIManager* hud = nullptr;
    for (const auto& e : world.Scene().Entities())
        if (auto* h = e->GetComponent<UIManager>()) hud = h;
    ASSERT_NE(hud, nullptr);
    // Takes away exactly what the HUD holds, which leaves 0.
    UIManager::e_UpdateCurrency.Invoke(true, -hud->money);  // spent: the dagger slot cannot be paid
    world.Step();
    // Real pointer input this time, with a step after the press and another after the release so
    // that each is seen in a frame of its own.
    world.Press(540, 150);  // the dagger's slot, alone in the row
    world.Step();
    world.Release(540, 150);
    world.Step();
    EXPECT_EQ(Requested("refused"), 1);
    EXPECT_EQ(Requested("tap") + Requested("purchase"), 0);
}

TEST_F(SoundBattle, TheDangerWarningRepeatsWhileAUnitStaysInTheZone) {
    Load();
    // Reports the state in every frame; 3.2 s makes 192 reports, of which only three may sound.
    auto danger = [&](bool inDanger, float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            DangerZoneController::e_OnDangerZoneStateChange.Invoke(inDanger);
            world.Step();
        }
    };
    danger(true, 3.2f);  // at 0, 1.5 and 3 s
    EXPECT_EQ(Requested("danger"), 3);
    danger(false, 0.5f);
    // The old rhythm would sound next at 4.5 s, but this ends at 3.8 s, so a fourth warning can
    // only come from the zone having been left and entered again.
    danger(true, 0.1f);  // a new unit in the zone is warned of at once
    EXPECT_EQ(Requested("danger"), 4);
}

TEST_F(SoundBattle, TheDangerWarningStopsOnceTheBattleHasEnded) {
    Load();
    auto danger = [&](float seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            DangerZoneController::e_OnDangerZoneStateChange.Invoke(true);
            world.Step();
        }
    };
    danger(1.0f);
    EXPECT_EQ(Requested("danger"), 1);
    GameManager::e_GameOver.Invoke(false, nullptr);  // the zone keeps reporting behind the panels
    // With a repeat every 1.5 s, a warning still running would sound about seven more times in
    // these 10 s.
    danger(10.0f);
    EXPECT_EQ(Requested("danger"), 1);
}

TEST_F(SoundBattle, VictorySoundsOnceAndLowersTheMusicUntilTheBattleIsLeft) {
    Load();
    EndUIController::e_ShowEndPanel.Invoke(true);
    world.StepSeconds(2.0f);
    EXPECT_EQ(Played("victory"), 1);
    EXPECT_EQ(Requested("defeat"), 0);
    EXPECT_TRUE(Audio::IsDucked());
    world.AddSceneJson("Empty", {{"entities", nlohmann::json::array()}});
    world.Load("Empty");
    EXPECT_FALSE(Audio::IsDucked()) << "the next scene has the music back";
}

TEST_F(SoundBattle, SwitchedOffSoundsAreAskedForButSilent) {
    Load();
    // A changed copy of the current settings, so the music and the volumes stay as they were.
    engine::AudioSettings off = Audio::Settings();
    off.sound = false;
    Audio::ApplySettings(off);
    EndUIController::e_ShowEndPanel.Invoke(false);
    UIManager::e_UpdateCurrency.Invoke(true, 1);
    EXPECT_EQ(Requested("defeat"), 1);
    EXPECT_EQ(Played("defeat") + Played("coin"), 0);
}

TEST_F(SoundBattle, LosingTheFocusPausesTheBattleAndTheSoundUntilResume) {
    Load();
    engine::AppFocus::Set(false);
    world.Step();
    EXPECT_TRUE(Shown("pausePanel"));
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    EXPECT_TRUE(Audio::IsPaused());
    EXPECT_FALSE(Audio::IsMusicSounding());

    engine::AppFocus::Set(true);
    world.Step();
    EXPECT_TRUE(Shown("pausePanel")) << "the focus alone resumes nothing";
    EXPECT_TRUE(Audio::IsPaused());

    Click("resumeButton");
    world.Step();
    EXPECT_FALSE(Shown("pausePanel"));
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    EXPECT_FALSE(Audio::IsPaused());
    EXPECT_FALSE(Audio::IsDucked());
    EXPECT_TRUE(Audio::IsMusicSounding());
}

TEST_F(SoundBattle, AfterTheBattleHasEndedTheFocusOnlyPausesTheSound) {
    Load();
    GameManager::e_GameOver.Invoke(true, nullptr);
    engine::AppFocus::Set(false);
    world.Step();
    EXPECT_FALSE(Shown("pausePanel"));
    EXPECT_TRUE(Audio::IsPaused());
    engine::AppFocus::Set(true);
    // Checked without a step: the focus change itself resumes the sound, as no pause panel is
    // holding it here.
    EXPECT_FALSE(Audio::IsPaused());
}

TEST_F(SoundBattle, TheSettingsPanelFromThePausePanelSwitchesAndSavesAtOnce) {
    Load();
    Click("pauseButton");
    world.Step();
    Click("settingsButton");
    world.Step();
    ASSERT_TRUE(Shown("SettingsPanel"));
    Click("soundSwitch");
    Click("musicSwitch");
    EXPECT_EQ(Get("soundSwitchText").GetComponent<engine::UIText>()->text, "OFF");
    EXPECT_FALSE(Audio::Settings().sound);
    EXPECT_FALSE(Audio::IsMusicSounding());
    // Load gives the stored settings rather than the live ones in Audio, so this fails if the
    // switches changed only the running state.
    EXPECT_EQ(engine::AudioSettings::Load(), (engine::AudioSettings{false, false, 1.0f, 0.7f})) << "saved in settings.json";

    // Dragging the music slider to its left end and letting go saves the volume.
    auto* slider = Get("musicSlider").GetComponent<engine::Slider>();
    // Taken once, so that the move and the release are both measured from where the press was.
    const glm::vec3 at = slider->GetNode().Position();
    world.Press(at.x, at.y);
    world.Step();
    world.Move(at.x - 400.0f, at.y);
    world.Step();
    world.Release(at.x - 400.0f, at.y);
    world.Step();
    EXPECT_EQ(engine::AudioSettings::Load().musicVolume, 0.0f);

    Click("settingsDone");
    world.Step();
    EXPECT_FALSE(Shown("SettingsPanel"));
    EXPECT_TRUE(Shown("pausePanel")) << "back on the pause panel";
}

}  // namespace
