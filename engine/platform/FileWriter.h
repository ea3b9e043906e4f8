#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Writes whole files on a thread of its own, each as Storage::WriteText does (temporary file, flushed,
// renamed over the old one, folder flushed), so a frame never waits for the disk. Handing over a
// newer text for a file whose older text is not written yet replaces that text: only the latest is
// written. A failure is logged as a warning by a later call to Queue or Wait (on the calling thread).
class FileWriter {
public:
    static void Queue(const std::filesystem::path& file, std::string text);
    // Returns once everything handed over is written (or failed); false when a write failed since
    // the last call.
    static bool Wait();
};

}  // namespace engine
