/*
 * Reads, checks and writes the player's sound settings as JSON. Load takes the file's text through
 * FromJson, which accepts a document as a whole or not at all, and Save writes what ToJson makes.
 * Unknown keys are ignored on reading, so the next Save drops them.
 */
#include "engine/audio/AudioSettings.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Storage.h"

namespace engine {
namespace {

// An absent key counts as success and leaves `out` as it was, which is how FromJson keeps the
// defaults.
bool ReadBool(const nlohmann::json& doc, const char* key, bool& out, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_boolean()) {
        error = std::string("\"") + key + "\" must be true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ReadVolume(const nlohmann::json& doc, const char* key, float& out, std::string& error) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    // The type is tested first, so get<double> runs on numbers only. Both ends are allowed: 0 and
    // 1 pass, 1.5 is refused.
    if (!it->is_number() || it->get<double>() < 0.0 || it->get<double>() > 1.0) {
        error = std::string("\"") + key + "\" must be a number from 0 to 1";
        return false;
    }
    out = static_cast<float>(it->get<double>());
    return true;
}

}  // namespace

std::filesystem::path AudioSettings::FilePath() { return Storage::DataPath("settings.json"); }

std::string AudioSettings::ToJson() const {
    nlohmann::json doc = {{"sound", sound}, {"music", music}, {"soundVolume", soundVolume}, {"musicVolume", musicVolume}};
    return doc.dump(2) + "\n";
}

bool AudioSettings::FromJson(const std::string& text, AudioSettings& out, std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // Filled apart from `out`, so a bad key leaves the caller's settings untouched; the checks
    // stop at the first bad key, and `error` names that one.
    AudioSettings s;
    if (!ReadBool(doc, "sound", s.sound, error) || !ReadBool(doc, "music", s.music, error) ||
        !ReadVolume(doc, "soundVolume", s.soundVolume, error) || !ReadVolume(doc, "musicVolume", s.musicVolume, error))
        return false;
    out = s;
    return true;
}

AudioSettings AudioSettings::Load() {
    const std::filesystem::path file = FilePath();
    Storage::RemoveStaleTemporaries(file);
    AudioSettings settings;
    if (!Storage::Exists(file)) return settings;
    std::string text, error;
    if (Storage::ReadText(file, text, error, 64 * 1024) && FromJson(text, settings, error)) return settings;
    // Moved away so that a later Save does not write over what the player had.
    auto moved = Storage::MoveAside(file, ".corrupt-");
    Log::Warning("the settings file \"" + file.string() + "\" could not be used (" + error + "); " +
                 (moved ? "moved it to \"" + moved->string() + "\"" : std::string("left it where it is")) +
                 " and took the default settings");
    return AudioSettings{};
}

bool AudioSettings::Save() const { return Storage::WriteText(FilePath(), ToJson()); }

}  // namespace engine
