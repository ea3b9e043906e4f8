#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The persistent data folder and whole-file text access.
// Writes are atomic: the text goes to a temporary file in the same folder, is flushed to disk and
// then renamed over the old file, so a crash mid-write leaves either the old or the new file whole.
class Storage {
public:
    static constexpr std::size_t kMaxReadBytes = 4u << 20;  // 4 MiB

    // The data folder and its lock, one of the engine's services. The lock's file stays open until
    // the process ends (the kernel then drops the lock), even when the service is replaced.
    struct State {
        std::string folderName;  // the per-user folder's name
        std::optional<std::filesystem::path> folder;
        // Set when neither the preference folder nor the fallback could be made: that was warned
        // about once, and writes into it fail without a warning each.
        bool noDataFolder = false;
        int lockFd = -1;
        std::filesystem::path locked;
    };

    // Uses `folder` (created when missing) as the data folder. Returns false, with a warning, when
    // it cannot be created.
    static bool SetDataFolder(const std::filesystem::path& folder);
    // Names the per-user preference folder that serves when no data folder is set.
    static void SetFolderName(std::string name);
    // The data folder: the one set, or the per-user preference folder of that name.
    static const std::filesystem::path& DataFolder();
    // Holds an advisory lock (flock) on "<data folder>/.lock" for the rest of the run, so that two
    // instances never share the folder's files. False, with the reason, when another process holds
    // it. A folder that cannot take a lock at all (read-only, no flock) is used with a warning; a run
    // without any data folder saves nothing and takes no lock.
    static bool LockDataFolder(std::string& error);
    static std::filesystem::path DataPath(std::string_view fileName);
    // Shipped asset records by resource path ("_SaveSystem/SaveData" -> assets/_SaveSystem/SaveData.json).
    static std::filesystem::path ResourcePath(std::string_view resource);

    static bool Exists(const std::filesystem::path& file);
    // Reads a whole regular file of at most `maxBytes`. On failure `error` says why.
    static bool ReadText(const std::filesystem::path& file, std::string& out, std::string& error,
                         std::size_t maxBytes = kMaxReadBytes);
    // Replaces the file atomically. On failure it logs a warning, leaves the old file as it was and
    // returns false.
    static bool WriteText(const std::filesystem::path& file, std::string_view text);
    // The same without the warning: on failure `error` says why (safe on any thread).
    static bool TryWriteText(const std::filesystem::path& file, std::string_view text, std::string& error);
    // The warning WriteText gives for a failed write.
    static void WarnWriteFailed(const std::filesystem::path& file, const std::string& why);
    // Appends one line (a newline is added). A line torn by an earlier crash is closed first, so every
    // new line starts on a line of its own.
    static bool AppendLine(const std::filesystem::path& file, std::string_view line);
    // Renames a bad file to "<name><suffix>N" with the smallest N from 1 not yet taken.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view suffix);
    // Removes temporary files that an interrupted write of `file` left behind.
    static void RemoveStaleTemporaries(const std::filesystem::path& file);
};

}  // namespace engine
