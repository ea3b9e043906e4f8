#pragma once
#include <filesystem>
#include <string>

#include "game/frame/SaveData.h"
#include "game/frame/SaveStatus.h"

namespace game {

// The one live save record and its file, "save.json" in the persistent data folder.
// The file is compact JSON, keys in field order; see docs/save.md.
class SaveSystem {
public:
    static constexpr const char* kTemplateResource = "_SaveSystem/SaveData";

    static inline SaveData saveData;

    // Once per run, right after the first scene has loaded: the template, then the file over it.
    static void LoadSaveData();
    // Overwrites saveData from the save file when there is one. A file that is not a regular file,
    // too large or not JSON is moved aside (save.json.corrupt-N) and saveData stays as it was; a value
    // of the wrong type leaves its field as it was. A file that cannot be opened or read (no
    // permission, an I/O error) is left where it is, and nothing is saved over it this run. Each
    // problem is logged as a warning naming the file.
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

    // Whether progress is being saved, and what became of an old save that could not be read.
    static SaveStatus Status();

    static std::filesystem::path SavePath();
    // The starting record: the template asset over the built-in defaults.
    static SaveData LoadTemplate();
    // The save file's text for a record.
    static std::string ToJson(const SaveData& data);

private:
    static inline bool backgroundWrites = false;
    // Set by Load: an old save that could not be read, and whether saving over it is held back.
    static inline std::filesystem::path oldSave;
    static inline std::string heldBack;
};

}  // namespace game
