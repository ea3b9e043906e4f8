#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// A recorded run: what it started from, and every frame's delta time and pointer events.
//
// The file, little-endian throughout:
//   "BSREPLAY", u32 format version, u32 header size, the header, u32 CRC-32 of the header;
//   progress: u32 frames, u32 stream size, u32 CRC-32 of the stream, u32 CRC-32 of these three;
//   the stream.
// The header holds the game's version, the seed, the starting scene's name and the bytes of the data
// folder's save and settings files (each with a byte saying whether there was one); a string is a
// u32 size and its bytes. The stream holds a record only for a frame with pointer events or a delta
// time unlike the frame before: a flags byte (1: a delta follows, 2: events follow), the number of
// quiet frames since the previous record (LEB128), the delta (f32), the events (LEB128 count, then
// a kind byte and x, y as f32 each). The progress block is rewritten in place after every frame, so
// a recording cut short by a crash holds every frame up to the last one.
class ReplayFile {
public:
    static constexpr std::uint32_t kFormatVersion = 1;
    static constexpr std::size_t kMaxFileBytes = 64u << 20;  // 64 MiB
    static constexpr std::size_t kMaxTextBytes = 4u << 20;   // the save or the settings
    static constexpr std::uint32_t kMaxFrames = 100000000;
    static constexpr std::uint32_t kMaxEventsPerFrame = 4096;

    struct Header {
        std::string gameVersion;
        std::uint32_t seed = 0;
        std::string scene;                    // the scene the run started in
        std::optional<std::string> save;      // save.json as it was, when there was one
        std::optional<std::string> settings;  // settings.json as it was, when there was one
    };
    // A frame with events or a new delta time; quiet frames in between take the last delta.
    struct Record {
        std::uint32_t frame = 0;
        float delta = 0.0f;
        std::uint32_t firstEvent = 0;
        std::uint32_t eventCount = 0;
    };

    Header header;
    std::uint32_t frameCount = 0;
    std::vector<Record> records;  // by frame
    std::vector<PointerEvent> events;

    // Reads a replay. On any problem returns false with a message that names the file and says what
    // is wrong (another format version, damaged, truncated, too large); nothing is kept then.
    bool Load(const std::filesystem::path& file, std::string& error);
    bool Parse(std::string_view bytes, std::string& error);

    // The pieces a recorder writes.
    static std::string EncodeHeader(const Header& header);  // from the magic to the header's CRC
    static constexpr std::size_t kProgressBytes = 16;
    static std::array<char, kProgressBytes> EncodeProgress(std::uint32_t frames, std::uint32_t streamBytes,
                                                           std::uint32_t streamCrc);
    static void EncodeRecord(std::string& out, std::uint32_t quietFrames, const float* delta,
                             const std::vector<PointerEvent>& events);
    // CRC-32 (the zlib one); pass the previous result to go on over more bytes.
    static std::uint32_t Crc32(std::string_view bytes, std::uint32_t previous = 0);
};

}  // namespace engine
