// The save file: read over the template as at every launch, then every value the game derives from it.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/platform/RecordJson.h"
#include "engine/platform/Storage.h"
#include "FuzzFolder.h"
#include "game/frame/SaveSystem.h"

using namespace game;

namespace fs = std::filesystem;

namespace {

// Each input becomes the save file in a folder named after the process, is loaded over a copy of
// the template record, and then goes through the upgrade, price and enemy power calculations.
// Last, the record is serialised, parsed and laid over another template copy, which must come out
// equal. The template and the folder are function statics, made once on the first input, after the
// initialiser has set the content root.
const SaveData& Template() {
    static const SaveData data = [] {
        engine::LogCapture quiet;
        return SaveSystem::LoadTemplate();
    }();
    return data;
}

const fs::path& Folder() { return fuzz::FuzzFolder::Get("save_fuzz"); }

void Touch(float value) {
    // The volatile store keeps the compiler from dropping a rounding whose result nothing reads.
    volatile int label = game::RoundHalfEven(value);
    (void)label;
}

}  // namespace

// The game's own templates and save template, from this source tree.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Content::SetRoot(BUBBLE_SOURCE_ASSETS);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Comes before the file is written, because the first call also sets the storage data folder.
    const fs::path& folder = Folder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove(entry.path(), ec);
    std::ofstream(SaveSystem::SavePath(), std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                 static_cast<std::streamsize>(size));

    engine::LogCapture log;
    // The record is static and outlives one input, so it is reset here; otherwise values from the
    // previous input would still be there.
    SaveSystem::saveData = Template();
    SaveSystem::Load();
    for (const auto& line : log.Lines())
        for (char c : line.text)
            if (static_cast<unsigned char>(c) < 0x20) std::abort();  // a message must stay printable

    const SaveData& save = SaveSystem::saveData;
    for (const UnitSaveData& unit : save.playerData.unitsList) {
        for (const UnitUpgradeSaveData* track : {&unit.damageUpgrade, &unit.healthUpgrade, &unit.attackRateUpgrade}) {
            Touch(track->Value());
            volatile int price = track->Price();
            (void)price;
        }
    }
    Touch(save.EnemyPowerUp(100.0f));

    // What is loaded is written back the same way.
    SaveData again = Template();
    nlohmann::json doc;
    std::string error;
    std::vector<std::string> problems;
    if (!engine::RecordJson::Parse(SaveSystem::ToJson(save), doc, error)) std::abort();
    engine::RecordJson::Overwrite(again, doc, problems);
    // A clean parse is not enough: a value lost or changed on the way out shows only in this
    // comparison.
    if (!problems.empty() || !(again == save)) std::abort();
    return 0;
}
