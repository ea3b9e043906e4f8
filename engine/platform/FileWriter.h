#pragma once
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

// Writes whole files on a thread of its own, each as Storage::WriteText does (temporary file, flushed,
// renamed over the old one, folder flushed), so a frame never waits for the disk. Handing over a
// newer text for a file whose older text is not written yet replaces that text: only the latest is
// written. A write that fails is tried again later, with growing pauses (1 s, 2 s, 4 s ... 30 s), and
// a newer text waits out the pause too; a data folder that vanished is made again. How the writes go
// is passed on to Storage::NoteWrite (one warning per file until it is written again) by Poll, Queue
// and Wait, on the calling thread.
class FileWriter {
public:
    static void Queue(const std::filesystem::path& file, std::string text);
    // The text is made on the writer's thread, just before it is written, and only if no newer one
    // replaced it by then: `makeText` must own what it reads. An exception it throws fails the write.
    static void Queue(const std::filesystem::path& file, std::function<std::string()> makeText);
    // Returns once everything handed over is written, failed, or waiting to be tried again; false
    // when a write failed since the last call or one is waiting to be tried again.
    static bool Wait();
    // Passes on how the writes went so far, without waiting (once a frame).
    static void Poll();
    // Tries every write waiting out its pause now, then waits as Wait does.
    static bool RetryNow();
};

}  // namespace engine
