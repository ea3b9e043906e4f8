/*
 * Encodes and reads replays: a checksummed header, a fixed-size progress block with the frame and
 * byte counts, then a stream of records. A record is written only for a frame whose delta time
 * changes or that has pointer events, and the quiet frames between records are merely counted.
 * Load checks the file and its size and passes the bytes to Parse, which verifies each checksum
 * before it decodes the part it covers. The encoders and Parse must agree on field order and
 * widths, so a change to one needs the same change in the other.
 */
#include "engine/input/ReplayFile.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <system_error>

namespace engine {
namespace {

constexpr std::string_view kMagic = "BSREPLAY";
// Bits of a record's first byte. A record carries at least one of them, so the valid values are 1
// to 3.
constexpr std::uint8_t kHasDelta = 1;
constexpr std::uint8_t kHasEvents = 2;

// Writes the lowest byte first whatever the machine's own byte order: 0x0102 becomes 02 01 00 00.
void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutF32(std::string& out, float v) { PutU32(out, std::bit_cast<std::uint32_t>(v)); }
// Seven bits per byte, lowest group first, with the top bit set while more follow: 300 becomes AC
// 02, and values below 128 take one byte.
void PutVarint(std::string& out, std::uint32_t v) {
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}
void PutText(std::string& out, std::string_view text) {
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}
// The leading byte keeps an absent text apart from one that is present but empty.
void PutOptionalText(std::string& out, const std::optional<std::string>& text) {
    out.push_back(text ? 1 : 0);
    if (text) PutText(out, *text);
}

// Reads from a byte range; every read checks that the bytes are there.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes(bytes) {}
    std::size_t Left() const { return bytes.size() - at; }
    bool U8(std::uint8_t& v) {
        if (Left() < 1) return false;
        v = static_cast<std::uint8_t>(bytes[at++]);
        return true;
    }
    bool U32(std::uint32_t& v) {
        if (Left() < 4) return false;
        v = 0;
        // The inner cast to an unsigned byte stops a negative char from spreading its sign over
        // the higher bits.
        for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
        at += 4;
        return true;
    }
    bool F32(float& v) {
        std::uint32_t bits = 0;
        if (!U32(bits)) return false;
        v = std::bit_cast<float>(bits);
        return true;
    }
    bool Varint(std::uint32_t& v) {
        v = 0;
        for (int shift = 0; shift < 35; shift += 7) {
            std::uint8_t b = 0;
            if (!U8(b)) return false;
            // Four groups of seven fill 28 bits, so the fifth byte may add only four more and may
            // not ask for a sixth.
            if (shift == 28 && b > 0x0F) return false;  // more than 32 bits
            v |= static_cast<std::uint32_t>(b & 0x7F) << shift;
            if ((b & 0x80) == 0) return true;
        }
        return false;
    }
    bool Text(std::string& out, std::size_t max) {
        std::uint32_t size = 0;
        // The size is checked against the remaining bytes before anything is copied, so a damaged
        // length cannot cause a huge allocation.
        if (!U32(size) || size > max || size > Left()) return false;
        out.assign(bytes.substr(at, size));
        at += size;
        return true;
    }
    bool OptionalText(std::optional<std::string>& out, std::size_t max) {
        std::uint8_t present = 0;
        if (!U8(present) || present > 1) return false;
        out.reset();
        if (present == 0) return true;
        std::string text;
        if (!Text(text, max)) return false;
        out = std::move(text);
        return true;
    }
    // Hands out at most what is left, without reporting a shortfall, so callers compare Left()
    // with the size first.
    std::string_view Take(std::size_t n) {
        std::string_view s = bytes.substr(at, n);
        at += s.size();
        return s;
    }

private:
    std::string_view bytes;
    std::size_t at = 0;
};

const std::array<std::uint32_t, 256>& CrcTable() {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            // One step per bit of the index: shift right, and fold in the reflected CRC-32
            // polynomial when the bit shifted out was 1.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    return table;
}

}  // namespace

std::uint32_t ReplayFile::Crc32(std::string_view bytes, std::uint32_t previous) {
    const auto& table = CrcTable();
    // Inverting the previous result undoes its final inversion, so Crc32(b, Crc32(a)) equals the
    // checksum of a followed by b. A previous value of 0 starts afresh.
    std::uint32_t c = ~previous;
    for (char ch : bytes) c = table[(c ^ static_cast<std::uint8_t>(ch)) & 0xFF] ^ (c >> 8);
    return ~c;
}

std::string ReplayFile::EncodeHeader(const Header& h) {
    std::string body;
    PutText(body, h.gameVersion);
    PutU32(body, h.seed);
    PutText(body, h.scene);
    PutOptionalText(body, h.save);
    PutOptionalText(body, h.settings);
    std::string out(kMagic);
    PutU32(out, kFormatVersion);
    // The body size comes before the body so that Parse can check that all of it is there; the
    // checksum covers the body alone.
    PutU32(out, static_cast<std::uint32_t>(body.size()));
    out += body;
    PutU32(out, Crc32(body));
    return out;
}

std::array<char, ReplayFile::kProgressBytes> ReplayFile::EncodeProgress(std::uint32_t frames, std::uint32_t streamBytes,
                                                                        std::uint32_t streamCrc) {
    std::array<char, kProgressBytes> out{};
    auto put = [&out](int at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    put(0, frames);
    put(4, streamBytes);
    put(8, streamCrc);
    // The last four bytes cover the first twelve, so damaged counts are found before they are
    // used.
    put(12, Crc32(std::string_view(out.data(), 12)));
    return out;
}

// The caller passes a delta or at least one event, since Parse rejects a record with no flag set.
// A null delta means that the previous one still holds.
void ReplayFile::EncodeRecord(std::string& out, std::uint32_t quietFrames, const float* delta,
                              const std::vector<PointerEvent>& frameEvents) {
    std::uint8_t flags = 0;
    if (delta) flags |= kHasDelta;
    if (!frameEvents.empty()) flags |= kHasEvents;
    out.push_back(static_cast<char>(flags));
    PutVarint(out, quietFrames);
    if (delta) PutF32(out, *delta);
    if (frameEvents.empty()) return;
    PutVarint(out, static_cast<std::uint32_t>(frameEvents.size()));
    for (const PointerEvent& e : frameEvents) {
        out.push_back(static_cast<char>(e.kind));
        PutF32(out, e.position.x);
        PutF32(out, e.position.y);
    }
}

bool ReplayFile::Load(const std::filesystem::path& file, std::string& error) {
    const std::string name = file.string();
    std::error_code ec;
    // With the error code overload a missing file does not throw, and the status then picks the
    // most fitting message.
    const auto status = std::filesystem::status(file, ec);
    if (!std::filesystem::is_regular_file(status)) {
        if (std::filesystem::is_directory(status))
            error = name + ": is a folder, not a replay file";
        else if (std::filesystem::exists(status))
            error = name + ": not a regular file";
        else if (ec && ec != std::errc::no_such_file_or_directory)
            error = name + ": cannot read the replay (" + ec.message() + ")";
        else
            error = name + ": no such replay file";
        return false;
    }
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = name + ": cannot read the replay (" + ec.message() + ")";
        return false;
    }
    // Checked before the buffer below is allocated at this size.
    if (size > kMaxFileBytes) {
        error = name + ": the replay is too large (" + std::to_string(size) + " bytes, at most " +
                std::to_string(kMaxFileBytes) + ")";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A file that became shorter since its size was taken fails here. An empty file passes and is
    // reported by Parse as truncated.
    if (!in || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        error = name + ": cannot read the replay";
        return false;
    }
    if (!Parse(bytes, error)) {
        error = name + ": " + error;
        return false;
    }
    return true;
}

bool ReplayFile::Parse(std::string_view bytes, std::string& error) {
    *this = ReplayFile{};
    // Each failure clears the object again, so header fields, records or events decoded before the
    // error do not remain.
    auto fail = [&](std::string message) {
        *this = ReplayFile{};
        error = std::move(message);
        return false;
    };
    if (bytes.size() > kMaxFileBytes) return fail("the replay is too large");
    if (bytes.size() < kMagic.size() || bytes.substr(0, kMagic.size()) != kMagic) {
        // Bytes that match the start of the magic but end too early are a cut-off replay; anything
        // else is another kind of file.
        if (bytes.size() < kMagic.size() && kMagic.substr(0, bytes.size()) == bytes)
            return fail("the replay is truncated (it ends inside its header)");
        return fail("not a replay file");
    }
    Reader r(bytes.substr(kMagic.size()));
    std::uint32_t version = 0, headerSize = 0, headerCrc = 0;
    if (!r.U32(version)) return fail("the replay is truncated (it ends inside its header)");
    if (version != kFormatVersion)
        return fail("the replay has format version " + std::to_string(version) + "; this game reads version " +
                    std::to_string(kFormatVersion));
    if (!r.U32(headerSize)) return fail("the replay is truncated (it ends inside its header)");
    // Room for the two large optional texts, plus 4096 bytes that amply cover the version, seed,
    // scene name and length fields.
    if (headerSize > 2 * kMaxTextBytes + 4096) return fail("the replay is damaged (its header size is impossible)");
    // Counts the header, its 4-byte checksum and the progress block together, so the reads up to
    // the stream cannot run short and their results need no check. The size_t keeps the sum from
    // wrapping at 32 bits.
    if (r.Left() < std::size_t{headerSize} + 4 + kProgressBytes)
        return fail("the replay is truncated (it ends inside its header)");
    const std::string_view body = r.Take(headerSize);
    r.U32(headerCrc);
    if (Crc32(body) != headerCrc) return fail("the replay is damaged (its header does not match its checksum)");
    Reader h(body);
    // The fields are read in the order EncodeHeader wrote them and must use up the body exactly.
    if (!h.Text(header.gameVersion, 256) || !h.U32(header.seed) || !h.Text(header.scene, 1024) ||
        !h.OptionalText(header.save, kMaxTextBytes) || !h.OptionalText(header.settings, kMaxTextBytes) ||
        h.Left() != 0)
        return fail("the replay is damaged (its header cannot be read)");

    const std::string_view progress = r.Take(kProgressBytes);
    Reader p(progress);
    std::uint32_t frames = 0, streamBytes = 0, streamCrc = 0, progressCrc = 0;
    p.U32(frames);
    p.U32(streamBytes);
    p.U32(streamCrc);
    p.U32(progressCrc);
    if (Crc32(progress.substr(0, 12)) != progressCrc)
        return fail("the replay is damaged (its frame count does not match its checksum)");
    if (frames > kMaxFrames)
        return fail("the replay is too large (" + std::to_string(frames) + " frames, at most " +
                    std::to_string(kMaxFrames) + ")");
    if (r.Left() < streamBytes)
        return fail("the replay is truncated (" + std::to_string(r.Left()) + " of its " + std::to_string(streamBytes) +
                    " bytes of frames are there)");
    // Bytes after the counted stream are a frame that was being written when the recording stopped.
    const std::string_view stream = r.Take(streamBytes);
    if (Crc32(stream) != streamCrc) return fail("the replay is damaged (its frames do not match their checksum)");

    Reader s(stream);
    // 64 bits wide, so adding a quiet count near the 32-bit limit cannot wrap round and slip past
    // the frame check.
    std::uint64_t frame = 0;  // the frame the next record can be for
    bool haveDelta = false;
    float delta = 0.0f;
    while (s.Left() > 0) {
        std::uint8_t flags = 0;
        std::uint32_t quiet = 0;
        s.U8(flags);
        if (flags == 0 || flags > (kHasDelta | kHasEvents) || !s.Varint(quiet))
            return fail("the replay is damaged (frame " + std::to_string(frame) + " cannot be read)");
        // After a record for frame 9 the next possible frame is 10, so a quiet count of 5 places
        // this record at frame 15.
        frame += quiet;
        const std::string where = "the replay is damaged (frame " + std::to_string(frame);
        if (frame >= frames) return fail(where + " is past its last frame)");
        if (flags & kHasDelta) {
            // Accepts 0 to 1 second; the value carries over to later records that have none. The
            // isfinite test is needed because NaN would pass both comparisons.
            if (!s.F32(delta) || !std::isfinite(delta) || delta < 0.0f || delta > 1.0f)
                return fail(where + " has no usable delta time)");
            haveDelta = true;
        }
        if (!haveDelta) return fail(where + " has no delta time)");
        Record rec;
        rec.frame = static_cast<std::uint32_t>(frame);
        rec.delta = delta;
        // All events share one list; a record marks its own by the first index and a count.
        rec.firstEvent = static_cast<std::uint32_t>(events.size());
        if (flags & kHasEvents) {
            if (!s.Varint(rec.eventCount) || rec.eventCount == 0 || rec.eventCount > kMaxEventsPerFrame)
                return fail(where + " has an impossible number of events)");
            for (std::uint32_t i = 0; i < rec.eventCount; ++i) {
                std::uint8_t kind = 0;
                PointerEvent e;
                // The edges belong to the canvas, so x = 1080 and y = 1920 are accepted.
                if (!s.U8(kind) || kind > 2 || !s.F32(e.position.x) || !s.F32(e.position.y) ||
                    !std::isfinite(e.position.x) || !std::isfinite(e.position.y) || e.position.x < 0.0f ||
                    e.position.y < 0.0f || e.position.x > Input::kScreenWidth || e.position.y > Input::kScreenHeight)
                    return fail(where + " has an event that cannot be read)");
                e.kind = static_cast<PointerEvent::Kind>(kind);
                events.push_back(e);
            }
        }
        records.push_back(rec);
        // The next record is for a later frame at the earliest, which keeps the records in
        // strictly ascending frame order.
        ++frame;
    }
    // Frame 0 must have a record, since later frames take their delta from it. With a frame count
    // of 0 the stream must be empty, as any record would have failed the last-frame check.
    if (frames > 0 && (records.empty() || records.front().frame != 0))
        return fail("the replay is damaged (its first frame has no delta time)");
    frameCount = frames;
    error.clear();
    return true;
}

}  // namespace engine
