#include "game/frame/SaveSystem.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/FileWriter.h"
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

// Logs each problem found in `file`; a file full of them gives a few lines and a count, not thousands.
void LogProblems(engine::LogLevel level, const std::string& what, const std::vector<std::string>& problems) {
    constexpr size_t kShown = 20;
    for (size_t i = 0; i < problems.size() && i < kShown; ++i) Log::Write(level, what + ": " + problems[i]);
    if (problems.size() > kShown)
        Log::Write(level, what + ": " + std::to_string(problems.size() - kShown) + " more problems");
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
    LogProblems(engine::LogLevel::Error, "the save template \"" + file.string() + "\"", problems);
    return data;
}

void SaveSystem::LoadSaveData() {
    saveData = LoadTemplate();
    Load();
}

void SaveSystem::Load() {
    WaitForWrites();  // the file as last saved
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
    LogProblems(engine::LogLevel::Warning, "the save file \"" + file.string() + "\"", problems);
}

bool SaveSystem::Save() {
    // Through the writer even when waiting for it: an older record still queued must not land last.
    engine::FileWriter::Queue(SavePath(), ToJson(saveData));
    return backgroundWrites || engine::FileWriter::Wait();
}

void SaveSystem::SetBackgroundWrites(bool on) {
    if (!on) WaitForWrites();
    backgroundWrites = on;
}

bool SaveSystem::WaitForWrites() { return engine::FileWriter::Wait(); }
