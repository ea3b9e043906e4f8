// The audio module on SDL's dummy driver (a device that plays into nothing) and the settings file.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSettings.h"
#include "engine/core/Log.h"
#include "engine/world/World.h"
#include "engine/platform/AppFocus.h"
#include "engine/platform/Storage.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::Audio;
using engine::AudioSettings;

namespace {

// This is the game's own catalogue, so sound names and voice limits used in the tests must match
// what it holds.
fs::path Catalogue() { return fs::path(BUBBLE_SOURCE_ASSETS) / "sound" / "sounds.json"; }

// The stream is a temporary that closes at the end of the statement, so the text is on file before
// the next call reads it. Earlier content is replaced.
void WriteFile(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// Returns the whole content unchanged, and an empty string if the file cannot be opened.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AudioTest : public testing::Test {
protected:
    AudioTest() : world(Def(data.path)) {}
    // Static, because it runs in the constructor's initializer list, before world exists. The
    // driver has to be chosen before anything opens a device.
    static engine::WorldDef Def(const std::filesystem::path& folder) {
        // The last argument 0 keeps a driver that is already set in the environment.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        engine::WorldDef def;
        def.dataFolder = folder;
        return def;
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so the test's later
    // checks still run and may fail as well.
    void StartWithDevice() {
        Audio::Start(false, Catalogue());
        ASSERT_TRUE(Audio::HasDevice()) << "SDL's dummy audio driver should always open";
    }
    // Must stay declared before world: members are built in this order, so the path is ready for
    // Def, and destroyed in reverse, so the folder outlives the world.
    test::TempFolder data;
    engine::World world;  // stops the sound as it ends
};

TEST_F(AudioTest, SettingsFileKeysTakeTheirDefaultsWhenMissing) {
    struct Case {
        const char* text;
        AudioSettings expected;
    };
    // The expected values stand in the order sound, music, soundVolume, musicVolume. The third
    // case sets music and musicVolume only, so sound stays true and soundVolume stays 1.
    const Case cases[] = {
        {"{}", {true, true, 1.0f, 0.7f}},
        {R"({"sound": false})", {false, true, 1.0f, 0.7f}},
        {R"({"music": false, "musicVolume": 0.25})", {true, false, 1.0f, 0.25f}},
        {R"({"sound": true, "music": true, "soundVolume": 0, "musicVolume": 1, "later": "ignored"})", {true, true, 0.0f, 1.0f}},
    };
    for (const Case& c : cases) {
        WriteFile(AudioSettings::FilePath(), c.text);
        // A new capture for each case, so that the count below covers this one Load.
        engine::LogCapture log;
        EXPECT_EQ(AudioSettings::Load(), c.expected) << c.text;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << c.text;
        EXPECT_TRUE(fs::exists(AudioSettings::FilePath())) << c.text;
    }
    // The last case left volumes of 0 and 1 in the file; without the removal Load would return
    // those and not the defaults.
    fs::remove(AudioSettings::FilePath());
    EXPECT_EQ(AudioSettings::Load(), AudioSettings{}) << "no file: the defaults";
}

TEST_F(AudioTest, AFileThatIsNoJsonObjectIsSetAsideWithOneWarningAndTheDefaultsAreUsed) {
    // An empty file, text that does not parse, and three valid JSON values that are not objects
    // all get the same treatment.
    const char* bad[] = {"", "not json", "[true]", "0.5", R"("sound")"};
    int n = 0;
    for (const char* text : bad) {
        WriteFile(AudioSettings::FilePath(), text);
        engine::LogCapture log;
        EXPECT_EQ(AudioSettings::Load(), AudioSettings{}) << text;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << text;
        EXPECT_FALSE(fs::exists(AudioSettings::FilePath())) << text;
        // The number goes up with each file set aside: the second bad text lands in corrupt-2 and
        // leaves corrupt-1 alone.
        const fs::path aside = data.path / ("settings.json.corrupt-" + std::to_string(++n));
        // Existence is checked first because ReadFile gives an empty string for a missing file
        // too, which would pass for the first case.
        ASSERT_TRUE(fs::exists(aside)) << text;
        EXPECT_EQ(ReadFile(aside), text) << "kept as it was";
    }
}

TEST_F(AudioTest, AWrongValueIsClampedOrTakesItsDefaultAndTheRestOfTheFileIsKept) {
    struct Case {
        const char* text;
        AudioSettings expected;
        int warnings;
    };
    // A number out of range goes to the nearer end, so 5 becomes 1 and -0.1 becomes 0, while a
    // value of the wrong type takes its default. Each wrong key gives one warning: "loud" and
    // 1e300 make two, and the last case has four.
    const Case cases[] = {
        {R"({"sound": false, "musicVolume": 5})", {false, true, 1.0f, 1.0f}, 1},
        {R"({"music": false, "soundVolume": -0.1})", {true, false, 0.0f, 0.7f}, 1},
        {R"({"sound": "yes", "music": false})", {true, false, 1.0f, 0.7f}, 1},
        {R"({"music": 1, "sound": false, "soundVolume": 0.3})", {false, true, 0.3f, 0.7f}, 1},
        {R"({"soundVolume": "loud", "musicVolume": 1e300, "sound": false})", {false, true, 1.0f, 1.0f}, 2},
        {R"({"sound": null, "music": [false], "soundVolume": {}, "musicVolume": true})", {}, 4},
    };
    for (const Case& c : cases) {
        WriteFile(AudioSettings::FilePath(), c.text);
        engine::LogCapture log;
        EXPECT_EQ(AudioSettings::Load(), c.expected) << c.text;
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings) << c.text;
        EXPECT_EQ(ReadFile(AudioSettings::FilePath()), c.text) << "the player's file stays as it is";
    }
    // Wrong values inside a valid object never cause the file to be set aside, unlike the texts of
    // the test before.
    EXPECT_FALSE(fs::exists(data.path / "settings.json.corrupt-1"));
}

TEST_F(AudioTest, SettingsAreSavedWholeAndReadBack) {
    // 0.5 and 0.25 are exact in binary, so they survive the trip through text and can be compared
    // for equality.
    AudioSettings s{false, true, 0.5f, 0.25f};
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(AudioSettings::Load(), s);
    for (const auto& entry : fs::directory_iterator(data.path))
        EXPECT_EQ(entry.path().filename(), "settings.json") << "no temporary file is left behind";
}

TEST_F(AudioTest, HeadlessIsSilentWithOneLineAndStillCountsRequests) {
    engine::LogCapture log;
    Audio::Start(true, Catalogue());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Sound is off"));
    EXPECT_FALSE(Audio::HasDevice());
    Audio::Play("shot");
    Audio::PlayMusic("menu");
    Audio::Duck(true);
    // Requests are counted even when nothing can sound, so code that asks for a sound can be
    // tested without a device.
    EXPECT_EQ(Audio::CountsOf("shot").requested, 1);
    EXPECT_EQ(Audio::CountsOf("shot").played, 0);
    EXPECT_FALSE(Audio::IsMusicSounding());
}

TEST_F(AudioTest, WithoutASoundDeviceTheGameRunsSilentWithOneLine) {
    // Copied into a string, because the pointer from getenv may no longer be valid after setenv.
    const std::string driver = getenv("SDL_AUDIODRIVER") ? getenv("SDL_AUDIODRIVER") : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    engine::LogCapture log;
    Audio::Start(false, Catalogue());
    // Put back before the first check. Def does not overwrite a driver that is set, so the bad
    // name would otherwise stay for every later test in this process.
    setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    EXPECT_FALSE(Audio::HasDevice());
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Sound is off: no audio device"));
    Audio::Play("shot");
    Audio::PlayMusic("battle");
    EXPECT_EQ(Audio::CountsOf("shot").requested, 1);
    EXPECT_FALSE(Audio::IsMusicSounding());
}

TEST_F(AudioTest, AMissingCatalogueLeavesTheGameSilentNotBroken) {
    engine::LogCapture log;
    Audio::Start(false, data.path / "nowhere.json");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
    Audio::Play("shot");
    Audio::PlayMusic("menu");
    EXPECT_EQ(Audio::CountsOf("shot").played, 0);
}

TEST_F(AudioTest, ABurstIsHeldToTheSoundsVoiceLimit) {
    StartWithDevice();
    // The calls follow each other with no Update between them, and the 8 requests split into 3
    // played and 5 dropped.
    for (int i = 0; i < 8; ++i) Audio::Play("coin");  // "coin" has 3 voices
    EXPECT_EQ(Audio::CountsOf("coin").requested, 8);
    EXPECT_EQ(Audio::CountsOf("coin").played, 3);
    EXPECT_EQ(Audio::CountsOf("coin").dropped, 5);
    Audio::Play("shot");
    EXPECT_EQ(Audio::CountsOf("shot").played, 1) << "another sound has voices of its own";
}

TEST_F(AudioTest, UnknownNamesWarnOnceAndPlayNothing) {
    StartWithDevice();
    // Capture begins after the start, so only lines caused by the calls below are counted.
    engine::LogCapture log;
    Audio::Play("trumpet");
    Audio::Play("trumpet");
    Audio::PlayMusic("polka");
    EXPECT_EQ(log.Count("no sound named \"trumpet\""), 1);
    EXPECT_EQ(log.Count("no music named \"polka\""), 1);
    EXPECT_FALSE(Audio::IsMusicSounding());
}

TEST_F(AudioTest, SwitchedOffSoundAndMusicAreSilentAndComeBackWhenSwitchedOn) {
    StartWithDevice();
    Audio::PlayMusic("menu");
    EXPECT_TRUE(Audio::IsMusicSounding());
    // Starts from a copy of the current settings, so the volumes stay as they are and only the two
    // switches change.
    AudioSettings off = Audio::Settings();
    off.sound = false;
    off.music = false;
    Audio::ApplySettings(off);
    Audio::Play("shot");
    EXPECT_EQ(Audio::CountsOf("shot").played, 0);
    EXPECT_FALSE(Audio::IsMusicSounding());
    Audio::PlayMusic("battle");  // a scene change while the music is off
    EXPECT_FALSE(Audio::IsMusicSounding());
    Audio::ApplySettings(AudioSettings{});
    EXPECT_TRUE(Audio::IsMusicSounding()) << "the theme asked for last starts";
    EXPECT_EQ(Audio::CurrentMusic(), "battle");
    // The count reaches 1 and not 2: the shot asked for while the sound was off is not played
    // later.
    Audio::Play("shot");
    EXPECT_EQ(Audio::CountsOf("shot").played, 1);
}

TEST_F(AudioTest, SettingsFromTheFileApplyAtStart) {
    // The file has to be there before Start, which is where the settings are picked up.
    WriteFile(AudioSettings::FilePath(), R"({"sound": false, "music": false})");
    StartWithDevice();
    Audio::PlayMusic("menu");
    Audio::Play("tap");
    EXPECT_FALSE(Audio::IsMusicSounding());
    EXPECT_EQ(Audio::CountsOf("tap").played, 0);
}

TEST_F(AudioTest, LosingTheFocusPausesUntilItComesBackUnlessHeld) {
    StartWithDevice();
    Audio::PlayMusic("menu");
    engine::AppFocus::Set(false);
    EXPECT_TRUE(Audio::IsPaused());
    EXPECT_FALSE(Audio::IsMusicSounding());
    Audio::Play("tap");
    EXPECT_EQ(Audio::CountsOf("tap").played, 0) << "nothing starts while paused";
    engine::AppFocus::Set(true);
    EXPECT_FALSE(Audio::IsPaused());
    EXPECT_TRUE(Audio::IsMusicSounding());

    engine::AppFocus::Set(false);
    // Focus and hold are two separate reasons to be paused. The hold begins while the focus is
    // away, so the returning focus clears one reason and the release below clears the other.
    Audio::Hold(true);
    engine::AppFocus::Set(true);
    EXPECT_TRUE(Audio::IsPaused()) << "held: the focus alone does not bring it back";
    // Ends with the focus back and the hold released, so no pause is carried into another test.
    Audio::Hold(false);
    EXPECT_FALSE(Audio::IsPaused());
    EXPECT_TRUE(Audio::IsMusicSounding());
}

TEST_F(AudioTest, DuckingHoldsWhileAnyPanelHoldsIt) {
    StartWithDevice();
    // Holds are counted: two holds less one release leave one, so the music stays ducked until the
    // second release.
    Audio::Duck(true);
    Audio::Duck(true);
    Audio::Duck(false);
    EXPECT_TRUE(Audio::IsDucked());
    Audio::Duck(false);
    Audio::Duck(false);  // an extra release does not leave a debt
    EXPECT_FALSE(Audio::IsDucked());
    // If the extra release had taken the count to -1, this hold would only bring it back to 0 and
    // nothing would be ducked.
    Audio::Duck(true);
    EXPECT_TRUE(Audio::IsDucked());
}

TEST_F(AudioTest, ANewThemeTakesOverAndTheSameThemePlaysOn) {
    StartWithDevice();
    Audio::PlayMusic("menu");
    Audio::PlayMusic("battle");
    EXPECT_EQ(Audio::CurrentMusic(), "battle");
    EXPECT_TRUE(Audio::IsMusicSounding());
    // Asking again for the theme that is playing must not silence it.
    Audio::PlayMusic("battle");
    EXPECT_TRUE(Audio::IsMusicSounding());
    Audio::PlayMusic("");
    // The answer turns false with the request itself, with no Update run in between.
    EXPECT_FALSE(Audio::IsMusicSounding()) << "fading out";
}

}  // namespace
