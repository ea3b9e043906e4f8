#pragma once
#include <filesystem>
#include <optional>
#include <string>

#include "game/frame/SaveData.h"

namespace game {

// The one live save record and its file, "save.json" in the persistent data folder.
// The file is compact JSON, keys in field order; see docs/save.md.
class SaveSystem {
public:
    static constexpr const char* kTemplateResource = "_SaveSystem/SaveData";

    static inline SaveData saveData;

    // Once per run, right after the first scene has loaded: the template, then the file over it.
    static void LoadSaveData();
    // Overwrites saveData from the save file when there is one. A file that cannot be read or is
    // not JSON is moved aside (save.json.corrupt-N) and saveData stays as it was; a value of the
    // wrong type leaves its field as it was. Each problem is logged as a warning naming the file.
    static void Load();
    // Writes saveData to the save file, atomically. On failure it logs a warning and returns false;
    // the record in memory stays as it is and the game goes on.
    // With background writes on, a copy of the record is handed to the writer thread
    // (engine::FileWriter), which writes the latest one handed over; Save then returns true, and a
    // failed write is logged at a later Save or WaitForWrites.
    static bool Save();
    // Off by default (each Save writes before it returns); the game and the built-in player turn it on.
    static void SetBackgroundWrites(bool on);
    // Returns once every record handed over is on disk; false when one could not be written.
    // Scene loads and quitting wait here.
    static bool WaitForWrites();

    // Where this run's unreadable save file was moved to; none when it was read, or there was none.
    static const std::optional<std::filesystem::path>& SetAsideFile() { return setAsideFile; }

    static std::filesystem::path SavePath();
    // The starting record: the template asset over the built-in defaults.
    static SaveData LoadTemplate();
    // The save file's text for a record.
    static std::string ToJson(const SaveData& data);

private:
    static inline bool backgroundWrites = false;
    static inline std::optional<std::filesystem::path> setAsideFile;
};

}  // namespace game
