#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// Writes whole files on a thread of its own, each as Storage::WriteText does (temporary file, flushed,
// renamed over the old one, folder flushed), so a frame never waits for the disk. Handing over a
// newer text for a file whose older text is not written yet replaces that text: only the latest is
// written. A failure is logged as a warning by a later call to Queue or Wait (on the calling thread).
class FileWriter {
public:
    static void Queue(const std::filesystem::path& file, std::string text);
    // The text is made on the writer's thread, just before it is written, and only if no newer one
    // replaced it by then: `makeText` must own what it reads. An exception it throws fails the write.
    static void Queue(const std::filesystem::path& file, std::function<std::string()> makeText);
    // Returns once everything handed over is written (or failed); false when a write failed since
    // the last call.
    static bool Wait();
};

}  // namespace engine
