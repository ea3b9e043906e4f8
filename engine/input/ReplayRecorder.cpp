/*
 * Turns a running game into a replay file, one frame at a time. Open writes the header and an
 * empty progress block, OnInputFrame then appends a record when a frame brings something new and
 * rewrites the progress block in place. The member counters mirror the stream written so far, so
 * the next record and the running checksum go on from them. A null `out` means that nothing is
 * being recorded, and frames are then ignored.
 */
#include "engine/input/ReplayRecorder.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

ReplayRecorder::~ReplayRecorder() { Close(); }

bool ReplayRecorder::Open(const std::filesystem::path& file, const ReplayFile::Header& header, std::string& error) {
    Close();
    const std::string head = ReplayFile::EncodeHeader(header);
    // A new file beside the old one, put in its place once it holds the header: an existing file is
    // replaced whole, and a link in the way is replaced, never written through. It then grows in place.
    std::string temp = file.string() + ".tmp-XXXXXX";
    int fd = ::mkstemp(temp.data());
    // mkstemp makes a file that its owner alone can read and write, so the usual permissions are
    // set here.
    if (fd >= 0) ::fchmod(fd, 0644);
    out = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!out) {
        error = file.string() + ": cannot write the replay (" + std::strerror(errno) + ")";
        if (fd >= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
        }
        return false;
    }
    path = file;
    frames = streamBytes = 0;
    // The checksum of no bytes, from which OnInputFrame chains each record's bytes.
    streamCrc = ReplayFile::Crc32({});
    anyRecord = false;
    headerBytes = head.size() + ReplayFile::kProgressBytes;
    progressAt = static_cast<long>(head.size());
    const auto progress = ReplayFile::EncodeProgress(0, 0, streamCrc);
    // The flush comes before the rename, so the name never points at a file without its header.
    // The open stream follows the file through the rename and goes on writing to it.
    if (std::fwrite(head.data(), 1, head.size(), out) != head.size() ||
        std::fwrite(progress.data(), 1, progress.size(), out) != progress.size() || std::fflush(out) != 0 ||
        ::rename(temp.c_str(), file.c_str()) != 0) {
        error = file.string() + ": cannot write the replay (" + std::strerror(errno) + ")";
        std::fclose(out);
        ::unlink(temp.c_str());
        out = nullptr;
        return false;
    }
    record.reserve(256);
    return true;
}

void ReplayRecorder::Close() {
    if (!out) return;
    std::fclose(out);
    out = nullptr;
}

void ReplayRecorder::Stop(const std::string& why) {
    Log::Warning("replay " + path.string() + ": " + why + "; it stops at frame " + std::to_string(frames));
    Close();
}

void ReplayRecorder::OnInputFrame(const std::vector<PointerEvent>& events) {
    if (!out) return;
    if (frames >= ReplayFile::kMaxFrames) return Stop("it holds as many frames as a replay can");
    const float delta = Time::UnscaledDelta();
    // Compares bits, not values: 0 and -0 count as different, and a NaN equals itself.
    const bool newDelta = !anyRecord || std::bit_cast<std::uint32_t>(delta) != std::bit_cast<std::uint32_t>(lastDelta);
    if (newDelta || !events.empty()) {
        record.clear();
        // The quiet frames lie strictly between two records: with the last one at frame 4 and this
        // one at frame 7, 7 - 4 - 1 = 2.
        ReplayFile::EncodeRecord(record, anyRecord ? frames - lastRecordFrame - 1 : frames, newDelta ? &delta : nullptr,
                                 events);
        if (headerBytes + streamBytes + record.size() > ReplayFile::kMaxFileBytes)
            return Stop("it reached the largest size a replay can have");
        // The record goes out before the progress block that counts it. If the run ends between
        // the two, the old block still describes the earlier frames correctly.
        if (std::fseek(out, 0, SEEK_END) != 0 || std::fwrite(record.data(), 1, record.size(), out) != record.size())
            return Stop(std::string("cannot write (") + std::strerror(errno) + ")");
        streamBytes += static_cast<std::uint32_t>(record.size());
        streamCrc = ReplayFile::Crc32(record, streamCrc);
        lastRecordFrame = frames;
        lastDelta = delta;
        anyRecord = true;
    }
    ++frames;
    const auto progress = ReplayFile::EncodeProgress(frames, streamBytes, streamCrc);
    if (std::fseek(out, progressAt, SEEK_SET) != 0 ||
        std::fwrite(progress.data(), 1, progress.size(), out) != progress.size() || std::fflush(out) != 0)
        return Stop(std::string("cannot write (") + std::strerror(errno) + ")");
}

}  // namespace engine
