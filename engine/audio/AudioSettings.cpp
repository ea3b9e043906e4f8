/*
 * Turns the sound settings into JSON text and back, and keeps them in a file through Storage. Load
 * hands the file's text to FromJson, which starts from the defaults and lets ReadBool and
 * ReadVolume replace single values, collecting a message for each bad one. Load logs those
 * messages.
 */
#include "engine/audio/AudioSettings.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Storage.h"

namespace engine {
namespace {

// A value of the wrong type takes its default, one out of range is brought into it; each says so.
void ReadBool(const nlohmann::json& doc, const char* key, bool& out, std::vector<std::string>& problems) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_boolean()) {
        // `out` still holds the default on this path, so the message names the value that stays in
        // force.
        problems.push_back(std::string("\"") + key + "\" must be true or false; using " + (out ? "true" : "false"));
        return;
    }
    out = it->get<bool>();
}

void ReadVolume(const nlohmann::json& doc, const char* key, float& out, std::vector<std::string>& problems) {
    auto it = doc.find(key);
    if (it == doc.end()) return;
    if (!it->is_number()) {
        problems.push_back(std::string("\"") + key + "\" must be a number from 0 to 1; using " + nlohmann::json(out).dump());
        return;
    }
    // Compared as a double, before narrowing to float: 1.5 becomes 1 with a message, while 0.7
    // passes without one.
    const double value = it->get<double>();
    const double clamped = std::clamp(value, 0.0, 1.0);  // (a JSON number is never NaN)
    if (clamped != value)
        problems.push_back(std::string("\"") + key + "\" is " + it->dump() + ", outside 0 to 1; using " +
                           nlohmann::json(clamped).dump());
    out = static_cast<float>(clamped);
}

}  // namespace

std::filesystem::path AudioSettings::FilePath() { return Storage::DataPath("settings.json"); }

std::string AudioSettings::ToJson() const {
    nlohmann::json doc = {{"sound", sound}, {"music", music}, {"soundVolume", soundVolume}, {"musicVolume", musicVolume}};
    return doc.dump(2) + "\n";
}

bool AudioSettings::FromJson(const std::string& text, AudioSettings& out, std::string& error,
                             std::vector<std::string>* problems) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        error = "not JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "not a JSON object";
        return false;
    }
    // A rejected text has returned by now with `out` and `problems` untouched. From here on the
    // call succeeds, and `problems` is replaced, not added to.
    std::vector<std::string> found;
    AudioSettings s;
    ReadBool(doc, "sound", s.sound, found);
    ReadBool(doc, "music", s.music, found);
    ReadVolume(doc, "soundVolume", s.soundVolume, found);
    ReadVolume(doc, "musicVolume", s.musicVolume, found);
    if (problems) *problems = std::move(found);
    out = s;
    return true;
}

AudioSettings AudioSettings::Load() {
    const std::filesystem::path file = FilePath();
    Storage::RemoveStaleTemporaries(file);
    AudioSettings settings;
    if (!Storage::Exists(file)) return settings;
    std::string text, error;
    std::vector<std::string> problems;
    // FromJson is not reached when reading fails, so `error` keeps the reason of the step that
    // failed.
    if (Storage::ReadText(file, text, error, 64 * 1024) && FromJson(text, settings, error, &problems)) {
        for (const std::string& p : problems) Log::Warning("the settings file \"" + file.string() + "\": " + p);
        return settings;
    }
    // If the move succeeds, the next Load finds no file and takes the defaults without a warning.
    auto moved = Storage::MoveAside(file, ".corrupt-");
    Log::Warning("the settings file \"" + file.string() + "\" could not be used (" + error + "); " +
                 (moved ? "moved it to \"" + moved->string() + "\"" : std::string("left it where it is")) +
                 " and took the default settings");
    return AudioSettings{};
}

bool AudioSettings::Save() const { return Storage::WriteText(FilePath(), ToJson()); }

}  // namespace engine
