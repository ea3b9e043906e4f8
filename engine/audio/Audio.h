#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioSettings.h"

struct Mix_Chunk;

namespace engine {

// Sound effects and music on SDL2_mixer. Every sound of the catalogue (assets/sound/sounds.json,
// the files made at build time in the build's assets/sound) is loaded once at start; playing is by
// name, with no file access and no allocation.
//  - An effect has one or more variants (name.wav, or name_1.wav ... name_N.wav), picked at random,
//    a volume with a random spread, and a limit of simultaneous voices: a request while that many
//    voices of it still sound is dropped.
//  - Music loops; a new theme crossfades from the old one, the same theme goes on undisturbed.
//  - Ducking lowers the music while a panel is in front of the game.
//  - Losing the window's focus pauses all sound; it comes back with the focus unless held.
// Without a device (a headless run, or no sound on the machine) everything still answers, nothing
// sounds, and one line says so. Every request is counted for tests and diagnostics.
class Audio {
public:
    struct Counts {
        int requested = 0;  // Play calls for the name
        int played = 0;     // voices started
        int dropped = 0;    // requests refused because all its voices were busy
    };

    // The catalogue, the decoded sounds and what is playing: one of the engine's services. The
    // sounds are freed by Stop, not by the state.
    struct State {
        static constexpr int kChannels = 24;
        struct Effect {
            std::string name;
            int variants = 1;
            int voices = 4;
            float volume = 1.0f;
            float volumeSpread = 0.1f;
            std::vector<Mix_Chunk*> chunks;
            Counts counts;
        };
        // A theme is decoded when it is first asked for and let go once it has faded out: a few
        // minutes of music decoded is megabytes that a scene without it does not need.
        struct Theme {
            std::string name;
            Mix_Chunk* chunk = nullptr;
            bool unreadable = false;  // its decoding failed once (warned): not tried again
        };
        bool started = false;
        bool device = false;
        AudioSettings settings;
        std::vector<Effect> effects;
        std::map<std::string, int, std::less<>> index;
        std::vector<Theme> themes;
        std::string wantedMusic;
        int wantedTheme = -1;
        int soundingTheme = -1;
        int musicChannel = -1;
        int ducks = 0;
        bool held = false;
        bool paused = false;
        int focusListener = 0;
        float crossfadeSeconds = 1.0f;
        float duckedMusic = 0.35f;
        std::array<int, kChannels> channelEffect{};
        std::minstd_rand rng{20261224u};  // apart from the game's generator: sound never changes a battle
        std::set<std::string, std::less<>> warned;
    };

    // Reads the settings and the catalogue; unless `silent`, opens the audio device and loads every
    // sound. Never fails: without a device the game runs silent. Call again after Stop only.
    static void Start(bool silent, const std::filesystem::path& catalogue = {});
    static void Stop();
    static bool IsStarted();
    static bool HasDevice();

    static void Play(std::string_view name);
    static void PlayMusic(std::string_view name);  // "" stops the music (with a fade)
    static std::string_view CurrentMusic();         // the theme asked for last ("" for none)
    static bool IsMusicSounding();                  // a theme is playing on the device now

    // Ducking: each Duck(true) is matched by one Duck(false); the music is low while any is held.
    static void Duck(bool on);
    static bool IsDucked();
    // Held: all sound stays paused, even with the focus back, until released.
    static void Hold(bool on);
    static bool IsPaused();

    static const AudioSettings& Settings();
    // Takes new settings at once (a switched-off sound or music stops; volumes change).
    static void ApplySettings(const AudioSettings& settings);

    static Counts CountsOf(std::string_view name);
    static void ResetCounts();
    // Re-applies the music volume once a fade has ended (the audio module calls it every frame).
    static void Update();
};

}  // namespace engine
