#pragma once
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
        // Files whose last write failed, with the reason: each was warned about once, and is not
        // again until a write of it succeeds.
        std::vector<std::pair<std::filesystem::path, std::string>> failing;
    };

    // Uses `folder` (created when missing) as the data folder. Returns false, with a warning, when
    // it cannot be created.
    static bool SetDataFolder(const std::filesystem::path& folder);
    // Names the per-user preference folder that serves when no data folder is set.
    static void SetFolderName(std::string name);
    // The data folder: the one set, or the per-user preference folder of that name.
    static const std::filesystem::path& DataFolder();
    // What is wrong with `folder` as a data folder ("" when nothing): a folder inside the game's
    // content folder or on a kernel pseudo-filesystem (/proc, /sys) is refused.
    static std::string CheckDataFolder(const std::filesystem::path& folder, const std::filesystem::path& contentRoot);
    // Holds an advisory lock (flock) on "<data folder>/.lock" for the rest of the run, so that two
    // instances never share the folder's files. False, with the reason, when another process holds
    // it or the lock cannot be taken in a folder the game can write to. Only a read-only folder (it
    // cannot be saved into anyway) is used unlocked, with a warning; a run without any data folder
    // saves nothing and takes no lock.
    static bool LockDataFolder(std::string& error);
    // True when `a` and `b` name the same file: the same path once links and "." or ".." are
    // resolved, or the same file on disk (a hard link).
    static bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);
    static std::filesystem::path DataPath(std::string_view fileName);
    // Shipped asset records by resource path ("_SaveSystem/SaveData" -> assets/_SaveSystem/SaveData.json).
    static std::filesystem::path ResourcePath(std::string_view resource);

    static bool Exists(const std::filesystem::path& file);
    // Reads a whole regular file of at most `maxBytes`. On failure `error` says why, and `errorCode`
    // (when given) is the errno of a file that could not be opened or read, 0 for one of the wrong
    // kind or size.
    static bool ReadText(const std::filesystem::path& file, std::string& out, std::string& error,
                         std::size_t maxBytes = kMaxReadBytes, int* errorCode = nullptr);
    // Replaces the file atomically. On failure it logs a warning (once, until a write of the file
    // succeeds again), leaves the old file as it was and returns false. A data folder that has
    // vanished is made again.
    static bool WriteText(const std::filesystem::path& file, std::string_view text);
    // The same without the warning: on failure `error` says why (safe on any thread). With
    // `remakeFolder`, a missing folder of the file is made again first.
    static bool TryWriteText(const std::filesystem::path& file, std::string_view text, std::string& error,
                             bool remakeFolder = false);
    // Replaces `file` atomically with what `write` puts into the temporary file it is given (a new,
    // empty file in the same folder); false with the reason in `error`, the old file as it was.
    static bool ReplaceFile(const std::filesystem::path& file,
                            const std::function<bool(const std::filesystem::path& temp, std::string& error)>& write,
                            std::string& error);
    // Records how a write of `file` went: its first failure is warned about, later ones are not until
    // it is written again.
    static void NoteWrite(const std::filesystem::path& file, bool ok, const std::string& why = {});
    // Why the last write of `file` failed; nullptr when it did not.
    static const std::string* WriteFailure(const std::filesystem::path& file);
    static bool AnyWriteFailing();  // whether any file's last write failed (no path made to ask)
    // True when `file` lies in the data folder (or a folder of it).
    static bool InDataFolder(const std::filesystem::path& file);
    // Appends one line (a newline is added). A line torn by an earlier crash is closed first, so every
    // new line starts on a line of its own. A link in place of the file is set aside, never written
    // through.
    static bool AppendLine(const std::filesystem::path& file, std::string_view line);
    // Opens a file of the data folder for writing without following a link in its place (such a link
    // is moved aside with a warning) and without following a linked folder between it and the data
    // folder. -1 with the reason in `error` when it cannot.
    static int OpenInDataFolder(const std::filesystem::path& file, int flags, std::string& error);
    // Makes sure `folder` is a real folder: a link or a file in its place is moved aside first.
    static bool MakeRealFolder(const std::filesystem::path& folder, std::string& error);
    // Renames a bad file to "<name><suffix>N" with the smallest N from 1 not yet taken.
    static std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string_view suffix);
    // Removes temporary files that an interrupted write of `file` left behind.
    static void RemoveStaleTemporaries(const std::filesystem::path& file);
};

}  // namespace engine
