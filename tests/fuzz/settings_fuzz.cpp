// settings.json: read as at every launch; whatever it holds, the result is in range and writes back the same.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioSettings.h"
#include "engine/core/Log.h"
#include "engine/platform/Storage.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path f = fs::temp_directory_path() / ("settings_fuzz." + std::to_string(::getpid()));
        fs::create_directories(f);
        engine::Storage::SetDataFolder(f);
        return f;
    }();
    return folder;
}

bool InRange(float v) { return v >= 0.0f && v <= 1.0f; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path& folder = Folder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) fs::remove(entry.path(), ec);
    std::ofstream(engine::AudioSettings::FilePath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    engine::LogCapture log;
    const engine::AudioSettings settings = engine::AudioSettings::Load();
    for (const auto& line : log.Lines())
        for (char c : line.text)
            if (static_cast<unsigned char>(c) < 0x20) std::abort();  // a message must stay printable
    if (!InRange(settings.soundVolume) || !InRange(settings.musicVolume)) std::abort();

    // A refused file is set aside, never left to be refused again at the next launch.
    if (!log.Lines().empty() && fs::exists(engine::AudioSettings::FilePath())) std::abort();

    engine::AudioSettings again;
    std::string error;
    if (!engine::AudioSettings::FromJson(settings.ToJson(), again, error) || !(again == settings)) std::abort();
    return 0;
}
