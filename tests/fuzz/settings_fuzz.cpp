// settings.json: read as at every launch; whatever it holds, the result is in range and writes back
// the same, and only a file that is no JSON object is set aside.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/AudioSettings.h"
#include "engine/core/Log.h"
#include "engine/platform/Storage.h"
#include "FuzzFolder.h"

namespace fs = std::filesystem;

namespace {

const fs::path& Folder() { return fuzz::FuzzFolder::Get("settings_fuzz"); }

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

    // Only a file that is no JSON object is set aside (never left to be refused again at the next
    // launch); an object with wrong values is kept as it is.
    engine::AudioSettings parsed;
    std::string why;
    const bool isObject = engine::AudioSettings::FromJson(std::string(reinterpret_cast<const char*>(data), size), parsed, why);
    const bool kept = isObject && size <= 64 * 1024;
    if (kept != fs::exists(engine::AudioSettings::FilePath())) std::abort();
    if (kept && !(parsed == settings)) std::abort();

    engine::AudioSettings again;
    std::string error;
    if (!engine::AudioSettings::FromJson(settings.ToJson(), again, error) || !(again == settings)) std::abort();
    return 0;
}
