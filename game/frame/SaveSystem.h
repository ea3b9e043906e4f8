#pragma once
#include <filesystem>
#include <string>

#include "game/frame/SaveData.h"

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
    static bool Save();

    static std::filesystem::path SavePath();
    // The starting record: the template asset over the built-in defaults.
    static SaveData LoadTemplate();
    // The save file's text for a record.
    static std::string ToJson(const SaveData& data);
};
