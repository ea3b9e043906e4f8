#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The player's sound settings, kept in settings.json in the data folder (apart from the save):
// {"sound": true, "music": true, "soundVolume": 1.0, "musicVolume": 0.7}.
struct AudioSettings {
    bool sound = true;
    bool music = true;
    float soundVolume = 1.0f;  // 0..1
    float musicVolume = 0.7f;  // 0..1

    static std::filesystem::path FilePath();  // settings.json in the data folder
    // Reads the file. No file: the defaults. A missing key or a value of the wrong type takes its
    // default, a volume out of range is brought into it, each wrong value with one warning, and the
    // rest of the file is kept. Only a file that cannot be read or is not a JSON object is moved aside
    // as settings.json.corrupt-N with one warning, and the defaults are used.
    static AudioSettings Load();
    // Writes the file atomically; false (with a warning from Storage) when it cannot.
    bool Save() const;

    std::string ToJson() const;
    // Fills `out` from a JSON text; false with the reason in `error` when it is not a JSON object.
    // What was wrong with single values (taken as their defaults or brought into range) goes to `problems`.
    static bool FromJson(const std::string& text, AudioSettings& out, std::string& error,
                         std::vector<std::string>* problems = nullptr);

    bool operator==(const AudioSettings&) const = default;
};

}  // namespace engine
