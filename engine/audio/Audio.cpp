/*
 * Plays named effects and looping themes through SDL_mixer, with everything kept in the one State
 * that S() returns. Start reads the catalogue, then opens the device and loads the effects;
 * without a device, requests still update the state and its counters, but no channel plays. Play
 * starts a voice directly, while changes of theme, settings or pause are first written to the
 * state and then carried to the mixer by RefreshMusic, ApplyMusicVolume and RefreshPause. Update
 * has to run regularly: it corrects the music volume after a fade and frees themes that no longer
 * sound.
 */
#include "engine/audio/Audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/platform/AppFocus.h"
#include "engine/platform/AssetFolders.h"
#include "engine/platform/Storage.h"

namespace engine {
namespace {

constexpr int kChannels = Audio::State::kChannels;
constexpr int kMusicChannels = 2;  // channels 0 and 1: the two sides of a crossfade

using Effect = Audio::State::Effect;
using Theme = Audio::State::Theme;
using State = Audio::State;

State& S() { return Service<Audio::State>::Get(); }

// `warned` is one set for effects and themes alike, so a name is reported once until Stop clears
// the state, however often it is asked for.
void WarnOnce(std::string_view name, const std::string& message) {
    State& s = S();
    if (s.warned.find(name) != s.warned.end()) return;
    s.warned.emplace(name);
    Log::Warning(message);
}

int Volume128(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Ducking scales the player's volume instead of replacing it: 0.7 with a duckedMusic of 0.35 is
// 0.245, which Volume128 turns into 31.
int MusicVolume() {
    const State& s = S();
    return Volume128(s.settings.musicVolume * (s.ducks > 0 ? s.duckedMusic : 1.0f));
}

void ApplyMusicVolume() {
    const State& s = S();
    if (!s.device || s.soundingTheme < 0 || s.musicChannel < 0) return;
    // A running fade sets the channel's volume itself at each step and would overwrite a value set
    // here, so the change waits until the call from Update finds the fade over.
    if (Mix_FadingChannel(s.musicChannel) == MIX_NO_FADING) Mix_Volume(s.musicChannel, MusicVolume());
}

Mix_Chunk* LoadChunk(const std::string& file);

// Brings the device in line with the theme asked for and the music setting (decoding the theme
// the first time it sounds).
void RefreshMusic() {
    State& s = S();
    if (!s.device) return;
    // Switching music off acts as a wish for no theme. wantedTheme itself is kept, so switching it
    // on again starts that theme without a new PlayMusic.
    const int target = s.settings.music ? s.wantedTheme : -1;
    // Mix_Playing is also true for a paused channel, so a paused theme is not restarted. `target <
    // 0` is tested first because musicChannel may still be -1, which Mix_Playing takes to mean all
    // channels.
    if (target == s.soundingTheme && (target < 0 || Mix_Playing(s.musicChannel))) {
        ApplyMusicVolume();
        return;
    }
    const int fadeMs = static_cast<int>(s.crossfadeSeconds * 1000.0f);
    if (s.musicChannel >= 0 && Mix_Playing(s.musicChannel)) Mix_FadeOutChannel(s.musicChannel, fadeMs);
    s.soundingTheme = target;
    if (target < 0) return;
    Theme& theme = s.themes[static_cast<size_t>(target)];
    if (!theme.chunk && !theme.unreadable) {
        theme.chunk = LoadChunk(theme.name + ".ogg");
        theme.unreadable = !theme.chunk;
    }
    if (!theme.chunk) return;
    // The two music channels alternate (-1 or 1 leads to 0, 0 leads to 1), so the old theme keeps
    // its channel for the fade-out while the new one fades in on the other.
    s.musicChannel = s.musicChannel == 0 ? 1 : 0;
    // The order matters: halting ends a fade left from an earlier change, which would otherwise
    // still govern the volume, and Mix_FadeInChannel then rises to the volume set just before it.
    Mix_HaltChannel(s.musicChannel);
    Mix_Volume(s.musicChannel, MusicVolume());
    Mix_FadeInChannel(s.musicChannel, s.themes[static_cast<size_t>(target)].chunk, -1, fadeMs);
    // RefreshPause acts only when the pause state changes, so a theme started during a pause has
    // to be paused here.
    if (s.paused) Mix_Pause(s.musicChannel);
}

// A hold or a lost focus is enough to pause; both must be clear to resume. `paused` is updated
// before the device is checked, so IsPaused answers the same in a silent run.
void RefreshPause() {
    State& s = S();
    const bool pause = s.held || !AppFocus::Has();
    if (pause == s.paused) return;
    s.paused = pause;
    if (!s.device) return;
    if (pause)
        Mix_Pause(-1);
    else
        Mix_Resume(-1);
}

Mix_Chunk* LoadChunk(const std::string& file) {
    const std::filesystem::path path = AssetFolders::Generated() / "sound" / file;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) Log::Warning("sound \"" + path.string() + "\" could not be loaded: " + Mix_GetError());
    return chunk;
}

// Only "sounds" is required. A missing "sounds" or a value of the wrong type throws, and the catch
// empties effects, index and themes together, so that no index entry points past `effects`.
// Crossfade and ducking values read before the failure stay.
bool ReadCatalogue(const std::filesystem::path& file) {
    State& s = S();
    std::string text, error;
    if (!Storage::ReadText(file, text, error)) {
        Log::Warning("the sound catalogue \"" + file.string() + "\" could not be read (" + error + "); no sounds");
        return false;
    }
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    try {
        if (!doc.is_object()) throw std::runtime_error("not a JSON object");
        s.crossfadeSeconds = doc.value("crossfadeSeconds", s.crossfadeSeconds);
        s.duckedMusic = doc.value("duckedMusic", s.duckedMusic);
        for (const auto& [name, desc] : doc.at("sounds").items()) {
            Effect e;
            e.name = name;
            e.variants = std::max(1, desc.value("variants", 1));
            e.voices = std::max(1, desc.value("voices", e.voices));
            e.volume = desc.value("volume", e.volume);
            e.volumeSpread = desc.value("volumeSpread", e.volumeSpread);
            s.index.emplace(name, static_cast<int>(s.effects.size()));
            s.effects.push_back(std::move(e));
        }
        for (const auto& name : doc.value("music", nlohmann::json::array())) s.themes.push_back({name.get<std::string>()});
    } catch (const std::exception& ex) {
        Log::Warning("the sound catalogue \"" + file.string() + "\" is not usable (" + ex.what() + "); no sounds");
        s.effects.clear();
        s.index.clear();
        s.themes.clear();
        return false;
    }
    return true;
}

bool OpenDevice(std::string& why) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    Mix_Init(MIX_INIT_OGG);
    // A failure here undoes the steps before it, because Stop closes the audio only when `device`
    // is set.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    Mix_ReserveChannels(kMusicChannels);
    return true;
}

}  // namespace

void Audio::Start(bool silent, const std::filesystem::path& catalogue) {
    if (S().started) Stop();
    State& s = S();
    s.started = true;
    s.settings = AudioSettings::Load();
    // Read before the device is tried, so that names are known and requests counted in a silent
    // run too.
    ReadCatalogue(catalogue.empty() ? AssetFolders::Source() / "sound" / "sounds.json" : catalogue);
    s.channelEffect.fill(-1);
    s.focusListener = AppFocus::AddListener([](bool) { RefreshPause(); });
    s.paused = false;
    if (silent) {
        Log::Info("Sound is off: running headless");
        RefreshPause();
        return;
    }
    std::string why;
    if (!OpenDevice(why)) {
        Log::Info("Sound is off: no audio device (" + why + ")");
        RefreshPause();
        return;
    }
    s.device = true;
    for (Effect& e : s.effects) {
        for (int v = 1; v <= e.variants; ++v) {
            // A single variant uses the bare name; "hit" with 3 variants loads hit_1.wav to
            // hit_3.wav. A file that fails to load is left out, and Play picks among the rest.
            const std::string file = e.variants == 1 ? e.name + ".wav" : e.name + "_" + std::to_string(v) + ".wav";
            if (Mix_Chunk* c = LoadChunk(file)) e.chunks.push_back(c);
        }
    }
    int themes = 0;
    for (const Theme& t : s.themes) {
        std::error_code ec;
        themes += std::filesystem::is_regular_file(AssetFolders::Generated() / "sound" / (t.name + ".ogg"), ec) ? 1 : 0;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("Sound: " + std::to_string(s.effects.size()) + " effects and " + std::to_string(themes) +
              " themes on the \"" + (driver ? driver : "?") + "\" audio driver");
    RefreshPause();
    RefreshMusic();
}

void Audio::Stop() {
    State& s = S();
    if (!s.started) return;
    if (s.device) {
        // Channels are halted before their chunks are freed, and the chunks are freed while the
        // mixer is still open.
        Mix_HaltChannel(-1);
        for (Effect& e : s.effects)
            for (Mix_Chunk* c : e.chunks) Mix_FreeChunk(c);
        for (Theme& t : s.themes)
            if (t.chunk) Mix_FreeChunk(t.chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
    AppFocus::RemoveListener(s.focusListener);
    // This also clears ducks, hold, counts and the wanted music. The listener's id lives in this
    // state, so it has to be removed first.
    s = State{};
}

bool Audio::IsStarted() { return S().started; }
bool Audio::HasDevice() { return S().device; }

void Audio::Play(std::string_view name) {
    State& s = S();
    if (!s.started) return;
    auto it = s.index.find(name);
    if (it == s.index.end()) {
        WarnOnce(name, "no sound named \"" + std::string(name) + "\" in the catalogue");
        return;
    }
    Effect& e = s.effects[static_cast<size_t>(it->second)];
    ++e.counts.requested;
    // A request that ends here counts as requested, but neither as played nor as dropped. During a
    // pause an effect is lost, not queued.
    if (!s.device || !s.settings.sound || s.paused || e.chunks.empty()) return;
    int busy = 0, free = -1;
    // One pass finds the first free channel and counts this effect's voices. channelEffect is not
    // cleared when a voice ends, so an entry means something only while its channel plays.
    for (int ch = kMusicChannels; ch < kChannels; ++ch) {
        if (!Mix_Playing(ch)) {
            if (free < 0) free = ch;
        } else if (s.channelEffect[static_cast<size_t>(ch)] == it->second) {
            ++busy;
        }
    }
    if (busy >= e.voices || free < 0) {
        ++e.counts.dropped;
        return;
    }
    Mix_Chunk* chunk = e.chunks[s.rng() % e.chunks.size()];
    const float spread = std::uniform_real_distribution<float>(1.0f - e.volumeSpread, 1.0f)(s.rng);
    s.channelEffect[static_cast<size_t>(free)] = it->second;
    Mix_Volume(free, Volume128(e.volume * spread * s.settings.soundVolume));
    if (Mix_PlayChannel(free, chunk, 0) < 0) {
        ++e.counts.dropped;
        return;
    }
    ++e.counts.played;
}

void Audio::PlayMusic(std::string_view name) {
    State& s = S();
    if (!s.started || name == s.wantedMusic) return;
    s.wantedMusic = std::string(name);
    s.wantedTheme = -1;
    for (size_t i = 0; i < s.themes.size(); ++i)
        if (s.themes[i].name == name) s.wantedTheme = static_cast<int>(i);
    if (s.wantedTheme < 0 && !name.empty()) WarnOnce(name, "no music named \"" + std::string(name) + "\" in the catalogue");
    RefreshMusic();
}

std::string_view Audio::CurrentMusic() { return S().wantedMusic; }

bool Audio::IsMusicSounding() {
    const State& s = S();
    return s.device && !s.paused && s.soundingTheme >= 0 && Mix_Playing(s.musicChannel) &&
           Mix_FadingChannel(s.musicChannel) != MIX_FADING_OUT;
}

void Audio::Duck(bool on) {
    State& s = S();
    // An extra Duck(false) stays at 0; a negative count would swallow the next Duck(true).
    s.ducks = std::max(0, s.ducks + (on ? 1 : -1));
    ApplyMusicVolume();
}

bool Audio::IsDucked() { return S().ducks > 0; }

void Audio::Hold(bool on) {
    S().held = on;
    RefreshPause();
}

bool Audio::IsPaused() { return S().paused; }

const AudioSettings& Audio::Settings() { return S().settings; }

void Audio::ApplySettings(const AudioSettings& settings) {
    State& s = S();
    const bool soundOff = s.settings.sound && !settings.sound;
    s.settings = settings;
    if (!s.device) return;
    // Only voices already playing need halting, since Play checks the setting for new ones. Music
    // is left to RefreshMusic, which fades it out.
    if (soundOff)
        for (int ch = kMusicChannels; ch < kChannels; ++ch) Mix_HaltChannel(ch);
    RefreshMusic();
}

Audio::Counts Audio::CountsOf(std::string_view name) {
    const State& s = S();
    auto it = s.index.find(name);
    return it == s.index.end() ? Counts{} : s.effects[static_cast<size_t>(it->second)].counts;
}

void Audio::ResetCounts() {
    for (Effect& e : S().effects) e.counts = {};
}

void Audio::Update() {
    State& s = S();
    if (!s.device) return;
    ApplyMusicVolume();
    // A theme that has faded out is let go (decoded again if it is asked for again).
    for (size_t i = 0; i < s.themes.size(); ++i) {
        Theme& t = s.themes[i];
        if (!t.chunk || static_cast<int>(i) == s.soundingTheme) continue;
        bool playing = false;
        // Mix_GetChunk still returns the last chunk after a channel has stopped, so Mix_Playing is
        // asked as well. A theme that is fading out keeps its chunk, as freeing it would cut the
        // fade short.
        for (int ch = 0; ch < kMusicChannels; ++ch) playing = playing || (Mix_Playing(ch) && Mix_GetChunk(ch) == t.chunk);
        if (playing) continue;
        Mix_FreeChunk(t.chunk);
        t.chunk = nullptr;
    }
}

}  // namespace engine
