// A replay file (--replay): parsed as it is, and its bytes once more as the frames of a file with a
// good header and good checksums (so the frame reader is reached, not only the checks in front of it).
// What is accepted plays back through the pointer input with usable delta times; what is refused
// leaves nothing behind and says why in printable text.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Service.h"
#include "engine/input/Input.h"
#include "engine/input/ReplayFile.h"
#include "engine/input/ReplayPlayer.h"

namespace {

void Check(std::string_view bytes) {
    engine::ReplayFile replay;
    std::string error;
    if (!replay.Parse(bytes, error)) {
        for (char c : error)
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) std::abort();
        if (replay.frameCount != 0 || !replay.records.empty() || !replay.events.empty()) std::abort();
        return;
    }
    if (replay.frameCount > 1000000) return;  // a long quiet stretch only costs time
    engine::ServiceInstance<engine::Input::State> input;  // pointer input of its own, gone after this replay
    engine::ReplayPlayer player(replay);
    while (!player.Finished()) {
        const float dt = player.Delta();
        if (!std::isfinite(dt) || dt < 0.0f || dt > 1.0f) std::abort();
        player.BeginFrame();
        engine::Input::BeginFrame();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Check(bytes);

    engine::ReplayFile::Header header;
    header.gameVersion = "fuzz";
    header.scene = "Level 1";
    std::string file = engine::ReplayFile::EncodeHeader(header);
    const std::uint32_t frames = size > 0 ? static_cast<std::uint8_t>(bytes[0]) * 16u : 0u;
    const std::string_view stream = size > 0 ? bytes.substr(1) : bytes;
    const auto progress = engine::ReplayFile::EncodeProgress(frames, static_cast<std::uint32_t>(stream.size()),
                                                             engine::ReplayFile::Crc32(stream));
    file.append(progress.data(), progress.size());
    file.append(stream);
    Check(file);
    return 0;
}
