#include "game/frame/SaveSystem.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/RunState.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/RecordJson.h"
#include "engine/platform/Storage.h"
#include "game/frame/SaveUpdate.h"

namespace game {

namespace fs = std::filesystem;
using engine::Log;
using engine::RecordJson;
using engine::Storage;

namespace {
// Every run starts from an empty record, which the first scene's load fills (see Startup).
[[maybe_unused]] const bool kSaveReset = engine::RunState::Register([] { SaveSystem::saveData = SaveData{}; });

// Reads and parses a JSON object file; false with the reason when it is anything else. `cannotRead`
// tells a file that could not be opened or read (its content unknown) from one that is bad.
bool ReadObject(const fs::path& file, nlohmann::json& doc, std::string& error, bool* cannotRead = nullptr) {
    std::string text;
    int err = 0;
    if (!Storage::ReadText(file, text, error, Storage::kMaxReadBytes, &err)) {
        if (cannotRead) *cannotRead = err == EACCES || err == EPERM || err == EIO || err == EMFILE || err == ENFILE ||
                                      err == ENOMEM || err == EAGAIN;
        return false;
    }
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

// The battles of the build list are "Level 1" to "Level N" without a gap; 0 when there is none.
int BattleCount() {
    int n = 0;
    while (engine::SceneManager::IndexOf("Level " + std::to_string(n + 1)) >= 0) ++n;
    return n;
}

// A battle number that names no battle would leave Play with nothing to load: it is brought to the
// nearest battle there is.
void ClampLevelIndex(LevelSaveData& level, const fs::path& file) {
    const int count = BattleCount();
    if (count == 0 || (level.levelIndex >= 1 && level.levelIndex <= count)) return;
    const int clamped = level.levelIndex < 1 ? 1 : count;
    Log::Warning("the save file \"" + file.string() + "\": playerData.levelSaveData.levelIndex " +
                 std::to_string(level.levelIndex) + " names no battle (1 to " + std::to_string(count) + "); using " +
                 std::to_string(clamped));
    level.levelIndex = clamped;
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
    oldSave.clear();
    heldBack.clear();
    const fs::path file = SavePath();
    Storage::RemoveStaleTemporaries(file);
    if (!Storage::Exists(file)) return;

    nlohmann::json doc;
    std::string error;
    bool cannotRead = false;
    if (!ReadObject(file, doc, error, &cannotRead)) {
        if (cannotRead) {  // the progress in it may be fine: never set it aside or save over it
            oldSave = file;
            heldBack = "the save file could not be read (" + error + ")";
            Log::Warning("the save file \"" + file.string() + "\" could not be read (" + error +
                         "); left it where it is, playing from the starting values, and nothing is saved this time");
            return;
        }
        auto moved = Storage::MoveAside(file, ".corrupt-");
        if (moved) oldSave = *moved;
        Log::Warning("the save file \"" + file.string() + "\" could not be read (" + error + "); " +
                     (moved ? "moved it to \"" + moved->string() + "\"" : std::string("left it where it is")) +
                     " and kept the starting values");
        return;
    }
    const SaveData tuning = saveData;
    saveData.saveVersion = 0;  // a file without the key predates save versions
    std::vector<std::string> problems;
    RecordJson::Overwrite(saveData, doc, problems);
    LogProblems(engine::LogLevel::Warning, "the save file \"" + file.string() + "\"", problems);
    if (SaveUpdate::Needed(tuning, saveData)) {
        Log::Info("the save file \"" + file.string() + "\" (version " + std::to_string(saveData.saveVersion) +
                  ") takes the game's tuning of version " + std::to_string(tuning.saveVersion) +
                  "; its progress is kept");
        saveData = SaveUpdate::Apply(tuning, saveData);
        Save();
    }
    ClampLevelIndex(saveData.playerData.levelSaveData, file);
}

SaveStatus SaveSystem::Status() {
    SaveStatus status;
    status.oldSave = oldSave;
    if (!heldBack.empty()) {
        status.saving = false;
        status.reason = heldBack;
    } else if (const std::string* why = Storage::AnyWriteFailing() ? Storage::WriteFailure(SavePath()) : nullptr) {
        status.saving = false;
        status.reason = *why;
    }
    return status;
}

bool SaveSystem::Save() {
    if (!heldBack.empty()) return false;  // said at load
    // Through the writer even when waiting for it: an older record still queued must not land last.
    // The writer makes the text from a copy, so records replaced before the disk is free cost no JSON.
    engine::FileWriter::Queue(SavePath(), [record = saveData] { return ToJson(record); });
    return backgroundWrites || engine::FileWriter::Wait();
}

void SaveSystem::SetBackgroundWrites(bool on) {
    if (!on) WaitForWrites();
    backgroundWrites = on;
}

bool SaveSystem::WaitForWrites() { return engine::FileWriter::Wait(); }

}  // namespace game
