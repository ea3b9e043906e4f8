#include "game/frame/SaveSystem.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/RecordJson.h"
#include "engine/platform/Storage.h"

namespace fs = std::filesystem;
using engine::Log;
using engine::RecordJson;
using engine::Storage;

namespace {

// Reads and parses a JSON object file; false with the reason when it is anything else.
bool ReadObject(const fs::path& file, nlohmann::json& doc, std::string& error) {
    std::string text;
    if (!Storage::ReadText(file, text, error)) return false;
    if (!RecordJson::Parse(text, doc, error)) return false;
    if (!doc.is_object()) {
        error = "expected an object, found " + engine::JsonTypeName(doc);
        return false;
    }
    return true;
}

}  // namespace

fs::path SaveSystem::SavePath() { return Storage::DataPath("save.json"); }

std::string SaveSystem::ToJson(const SaveData& data) { return RecordJson::Write(data); }

SaveData SaveSystem::LoadTemplate() {
    SaveData data;
    const fs::path file = Storage::ResourcePath(kTemplateResource);
    nlohmann::json doc;
    std::string error;
    if (!ReadObject(file, doc, error)) {
        Log::Error("the save template \"" + file.string() + "\" could not be read (" + error +
                   "); starting from built-in values");
        return data;
    }
    std::vector<std::string> problems;
    RecordJson::Overwrite(data, doc, problems);
    for (const std::string& p : problems) Log::Error("the save template \"" + file.string() + "\": " + p);
    return data;
}

void SaveSystem::LoadSaveData() {
    saveData = LoadTemplate();
    Load();
}

void SaveSystem::Load() {
    const fs::path file = SavePath();
    Storage::RemoveStaleTemporaries(file);
    if (!Storage::Exists(file)) return;

    nlohmann::json doc;
    std::string error;
    if (!ReadObject(file, doc, error)) {
        auto moved = Storage::MoveAside(file, ".corrupt-");
        Log::Warning("the save file \"" + file.string() + "\" could not be read (" + error + "); " +
                     (moved ? "moved it to \"" + moved->string() + "\"" : std::string("left it where it is")) +
                     " and kept the starting values");
        return;
    }
    std::vector<std::string> problems;
    RecordJson::Overwrite(saveData, doc, problems);
    for (const std::string& p : problems)
        Log::Warning("the save file \"" + file.string() + "\": " + p);
}

bool SaveSystem::Save() { return Storage::WriteText(SavePath(), ToJson(saveData)); }
