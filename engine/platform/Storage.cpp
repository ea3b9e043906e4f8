/*
 * Keeps the game's files on disk: it finds and locks the data folder, then reads, replaces,
 * appends to and moves files there. The folder, its lock and the list of failing writes live in
 * one shared Storage::State; DataFolder fills in the folder on first use, so a name or folder of
 * the caller's choice has to be set before that. Whole-file writes go through a temporary file
 * beside the target and a rename, so a failed write leaves the old file as it was. Results of
 * WriteText and AppendLine end in NoteWrite, which turns repeated failures into one warning. Opens
 * for locking and appending refuse a link in the file's place and move it aside first.
 */
#include "engine/platform/Storage.h"

#include <SDL.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/platform/BrowserFrame.h"
#include "engine/platform/BrowserStorage.h"
#include "engine/core/Log.h"
#include "engine/core/Service.h"
#include "engine/platform/AssetFolders.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// MakeTemporary builds names with this marker and RemoveStaleTemporaries finds leftovers by it, so
// both must keep using the same text.
constexpr const char* kTempMarker = ".tmp-";

// Empty until SetDataFolder succeeds or DataFolder is first called; InDataFolder reads it directly
// so that a mere question does not choose a folder.
std::optional<fs::path>& Folder() { return Service<Storage::State>::Get().folder; }

bool& NoDataFolder() { return Service<Storage::State>::Get().noDataFolder; }

// When no folder could be made, DataFolder has already warned that nothing is saved, so messages
// about files directly in that folder are held back. Files in deeper folders do not match.
bool QuietFailure(const fs::path& file) { return NoDataFolder() && file.parent_path() == Storage::DataFolder(); }

std::string Reason(int err) { return std::strerror(err); }

// An empty or relative HOME (or XDG_DATA_HOME) would put the data folder under "/" or wherever the
// game happens to be started: it is treated as unset, with a warning.
[[maybe_unused]] void IgnoreUnusableHomeVariables() {  // not in a browser, which has no HOME of the player
    for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
        const char* value = ::getenv(name);
        // An empty value has '\0' as its first character, so this one test catches both the empty
        // and the relative case.
        if (!value || value[0] == '/') continue;
        // The value is logged before unsetenv, because the pointer from getenv may not outlive the
        // change to the environment.
        Log::Warning(std::string(name) + " is " + (value[0] ? "a relative path (\"" + Log::Printable(value) + "\")" : std::string("empty")) +
                     "; ignoring it");
        ::unsetenv(name);
    }
}

// The pseudo-filesystems of the kernel: files there are not files, and nothing written lasts.
const char* PseudoFilesystem([[maybe_unused]] const fs::path& folder) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The nearest part of the path that exists tells where the folder would be made.
    std::error_code ec;
    fs::path probe = fs::absolute(folder, ec);
    while (!probe.empty() && !fs::exists(probe, ec) && probe != probe.parent_path()) probe = probe.parent_path();
    struct statfs st {};
    // Null means "nothing known against it": a path that cannot be examined is let through here
    // and fails later, when it is used.
    if (probe.empty() || ::statfs(probe.c_str(), &st) != 0) return nullptr;
    static constexpr std::pair<unsigned long, const char*> kPseudo[] = {
        {PROC_SUPER_MAGIC, "proc"},   {SYSFS_MAGIC, "sysfs"},       {DEVPTS_SUPER_MAGIC, "devpts"},
        {CGROUP_SUPER_MAGIC, "cgroup"}, {CGROUP2_SUPER_MAGIC, "cgroup2"}, {DEBUGFS_MAGIC, "debugfs"},
        {SECURITYFS_MAGIC, "securityfs"}, {TRACEFS_MAGIC, "tracefs"},
    };
    for (const auto& [magic, name] : kPseudo)
        if (static_cast<unsigned long>(st.f_type) == magic) return name;
#endif
    return nullptr;
}

// Compares the paths as text, without looking at the disk. With root "/a/b", "/a/b/c" gives "c"
// and is inside, "/a/bc" gives "../bc" and is not; the root itself gives "." and counts as inside.
// A relative path against an absolute one gives an empty result, hence false.
bool Inside(const fs::path& folder, const fs::path& root) {
    const fs::path rel = folder.lexically_relative(root);
    return !rel.empty() && *rel.begin() != "..";
}

// Makes paths comparable even when their last parts do not exist yet: links in the existing part
// are followed and the rest is tidied as text. Each failure falls back to a purely textual form,
// so there is always a path to compare.
fs::path Resolved(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    if (ec) return p.lexically_normal();
    fs::path resolved = fs::weakly_canonical(abs, ec);
    return ec ? abs.lexically_normal() : resolved;
}

bool FolderWritable(const fs::path& folder) { return ::access(folder.c_str(), W_OK) == 0; }

// Opens without following a link in place of the file; such a link is moved aside (never written
// through) and the open tried once more.
int OpenNoFollow(const fs::path& file, int flags, std::string& error) {
    // The first attempt may find a link and move it; the second opens what is there then. With
    // O_CREAT that makes a new file, without it the open fails with "no such file".
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd = ::open(file.c_str(), flags | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
        if (fd >= 0) return fd;
        const int err = errno;
        struct stat st {};
        // ELOOP also comes from a circle of links among the parent folders, so lstat confirms that
        // the last part itself is a link before anything is moved.
        if (err != ELOOP || ::lstat(file.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || attempt > 0) {
            error = Reason(err);
            return -1;
        }
        auto moved = Storage::MoveAside(file, ".link-");
        if (!moved) {
            error = "a link is in the place of the file and could not be moved aside";
            return -1;
        }
        Log::Warning("\"" + file.string() + "\" was a link; moved it to \"" + moved->string() +
                     "\" and made a file of its own in its place");
    }
    error = Reason(ELOOP);
    return -1;
}

// write may take fewer bytes than asked, so the loop goes on from where it stopped, and a signal
// merely repeats the call. On false, errno still holds the reason and part of the text may be in
// the file.
bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Flushes a file's bytes to the disk. A browser has no disk: the files are in memory, and the page
// copies them to IndexedDB after the write (BrowserStorage::Flush); emscripten's fsync would instead
// wait for that copy in the middle of a frame.
bool SyncFile(int fd) {
#ifdef __EMSCRIPTEN__
    (void)fd;
    return true;
#else
    return ::fsync(fd) == 0;
#endif
}

// Makes a finished rename survive a power loss as well; a failure here is not worth a warning.
void SyncFolder(const fs::path& folder) {
    if (BrowserFrame::kDrivesLoop) return;  // no disk (see SyncFile)
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Success is judged by whether a folder is there afterwards, so an existing one is fine. On
// failure the earlier choice stays. The lock is not taken here: LockDataFolder has to be called
// after a change of folder.
bool Storage::SetDataFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (!fs::is_directory(folder, ec)) {
        Log::Warning("cannot use \"" + folder.string() + "\" as the data folder" + (ec ? ": " + ec.message() : ""));
        return false;
    }
    Folder() = folder;
    return true;
}

// Takes effect only before the first DataFolder call without a set folder, since that call stores
// the path it derives from the name.
void Storage::SetFolderName(std::string name) { Service<Storage::State>::Get().folderName = std::move(name); }

const fs::path& Storage::DataFolder() {
    auto& folder = Folder();
    if (!folder) {
#ifndef __EMSCRIPTEN__
        // Has to come before SDL_GetPrefPath, which reads these variables; with a bad
        // XDG_DATA_HOME gone it can still fall back to HOME.
        IgnoreUnusableHomeVariables();
#endif
        const std::string& name = Service<Storage::State>::Get().folderName;
        if (char* pref = name.empty() ? nullptr : SDL_GetPrefPath(name.c_str(), name.c_str())) {
            // SDL allocated the text, so it is copied and given back with SDL_free. The slash SDL
            // puts at the end is then cut, because "/x/y/" would not equal the parent_path "/x/y"
            // of a file in it; a lone "/" is kept.
            std::string path = pref;
            SDL_free(pref);
            while (path.size() > 1 && path.back() == '/') path.pop_back();
            folder = fs::path(path);
        } else {  // (after the home variables were found unusable, or there are none)
            // A relative path, so it lies in the current working directory: the name "Foo" gives
            // "FooData". It is stored even when it cannot be made, and NoDataFolder then marks the
            // run as one without saving.
            folder = fs::path(name + "Data");
            const std::string why = name.empty() ? "the program gave it no name" : SDL_GetError();
            std::error_code ec;
            fs::create_directories(*folder, ec);
            NoDataFolder() = !fs::is_directory(*folder, ec);
            Log::Warning("no per-user data folder (" + why + "); " +
                         (NoDataFolder() ? "progress is not saved this time (--data-dir DIR chooses a folder)"
                                         : "using \"" + folder->string() + "\""));
        }
    }
    return *folder;
}

// Returns an empty text when the folder may be used, otherwise the message for the player. Nothing
// is created or changed.
std::string Storage::CheckDataFolder(const fs::path& folder, const fs::path& contentRoot) {
    if (const char* pseudo = PseudoFilesystem(folder))
        return "\"" + folder.string() + "\" is on the kernel's " + pseudo +
               " pseudo-filesystem, where nothing can be kept; choose a folder on a disk";
    // Both paths are resolved first, so a link leading into the content folder is noticed as well.
    // An empty contentRoot skips the test.
    if (!contentRoot.empty() && Inside(Resolved(folder), Resolved(contentRoot)))
        return "\"" + folder.string() + "\" is inside the game's content folder \"" + contentRoot.string() +
               "\"; choose a folder of its own";
    return {};
}

// True means the game may go on, not that a lock is held: a run that saves nothing, or a folder
// that cannot be written to, also gives true. False comes with a message in `error`.
bool Storage::LockDataFolder(std::string& error) {
    int& lockFd = Service<Storage::State>::Get().lockFd;  // open for the whole run: closing it would drop the lock
    fs::path& locked = Service<Storage::State>::Get().locked;
    const fs::path& folder = DataFolder();
    if (NoDataFolder()) return true;  // nothing is saved this run: nothing to share, already warned
    // A flock belongs to the open descriptor, so opening .lock again in this process would collide
    // with our own lock and look like another instance.
    if (lockFd >= 0 && locked == folder) return true;
    // Without a lock two instances would share the folder; only one that cannot be written to (and so
    // cannot be saved into either) is used unlocked.
    auto cannotLock = [&](const std::string& why) {
        if (!FolderWritable(folder)) {
            Log::Warning("the data folder \"" + folder.string() + "\" is read-only (" + why +
                         "); playing on without a lock, and nothing is saved");
            return true;
        }
        error = "cannot lock the data folder \"" + folder.string() + "\" (.lock: " + why +
                "); remove what is in the way or give another --data-dir";
        return false;
    };
    std::string why;
    int fd = OpenNoFollow(folder / ".lock", O_RDWR | O_CREAT, why);
    if (fd < 0) return cannotLock(why);
    // LOCK_NB makes a taken lock fail at once with EWOULDBLOCK instead of waiting for the other
    // game to end. That case is always an error, while other failures go through cannotLock, which
    // may allow a read-only folder.
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            error = "the data folder \"" + folder.string() +
                    "\" is in use by another instance of the game (give each one its own --data-dir)";
            return false;
        }
        return cannotLock(Reason(err));
    }
    // The old folder's lock is given up only once the new one is held, so a failed change leaves
    // the earlier lock in force.
    if (lockFd >= 0) ::close(lockFd);
    lockFd = fd;
    locked = folder;
    return true;
}

// Equal resolved paths settle it even for files that do not exist yet. Otherwise device and inode
// numbers are compared, which also finds two hard links to one file.
bool Storage::SameFile(const fs::path& a, const fs::path& b) {
    if (Resolved(a) == Resolved(b)) return true;
    struct stat sa {}, sb {};
    return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// Joining with "/" lets an absolute name replace the folder altogether, so callers pass a relative
// one. May choose and create the data folder, as DataFolder does.
fs::path Storage::DataPath(std::string_view fileName) { return DataFolder() / fs::path(fileName); }

fs::path Storage::ResourcePath(std::string_view resource) {
    return AssetFolders::Source() / fs::path(std::string(resource) + ".json");
}

// Looks at the name itself and not through a link, so a link to nothing counts as existing;
// MoveAside relies on this to avoid renaming over one. An error while looking gives false.
bool Storage::Exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec)) && !ec;
}

bool Storage::ReadText(const fs::path& file, std::string& out, std::string& error, std::size_t maxBytes,
                       int* errorCode) {
    // On failure `out` is empty and `error` says why. The error code is the errno of a failed open
    // or read, and stays 0 when the file is refused for its kind or size, so callers can tell a
    // missing file from an unsuitable one.
    out.clear();
    int unused = 0;
    int& code = errorCode ? *errorCode : unused;
    code = 0;
    // Non-blocking, so that a FIFO or a device cannot hold the open; only a regular file is read.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        code = errno;
        error = Reason(code);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "not a regular file";
        ::close(fd);
        return false;
    }
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        error = "larger than " + std::to_string(maxBytes) + " bytes";
        ::close(fd);
        return false;
    }
    out.reserve(static_cast<size_t>(st.st_size));
    char buffer[16384];
    // Reads until the end of the file rather than for st_size bytes, since the size may have
    // changed since fstat; the size served just for the early refusal and the reservation.
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            code = errno;
            error = Reason(code);
            ::close(fd);
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<size_t>(n));
        if (out.size() > maxBytes) {  // the file grew while we read it
            error = "larger than " + std::to_string(maxBytes) + " bytes";
            ::close(fd);
            out.clear();
            return false;
        }
    }
    ::close(fd);
    return true;
}

// A missing folder is made again only for files in the data folder; elsewhere it is a plain
// failure.
bool Storage::WriteText(const fs::path& file, std::string_view text) {
    std::string error;
    const bool ok = TryWriteText(file, text, error, InDataFolder(file));
    NoteWrite(file, ok, error);
    return ok;
}

// Judges by the text of the paths and does not follow links; OpenInDataFolder checks for those.
// False while no data folder has been chosen.
bool Storage::InDataFolder(const fs::path& file) {
    if (!Folder()) return false;
    return Inside(file.parent_path(), *Folder()) || file.parent_path() == *Folder();
}

// Logs changes of state, not each result: fail, fail, success gives one warning and one "written
// again". A success for a file not in the list is silent. The list is changed here without a lock.
void Storage::NoteWrite(const fs::path& file, bool ok, const std::string& why) {
    auto& failing = Service<Storage::State>::Get().failing;
    auto it = std::find_if(failing.begin(), failing.end(), [&](const auto& f) { return f.first == file; });
    if (ok) {
        if (it == failing.end()) return;
        failing.erase(it);
        if (!QuietFailure(file)) Log::Info("\"" + file.string() + "\" is written again");
        return;
    }
    // Still failing: the newest reason replaces the old one for WriteFailure, without another
    // message.
    if (it != failing.end()) {
        it->second = why;
        return;
    }
    failing.emplace_back(file, why);
    if (!QuietFailure(file))
        Log::Warning("could not write \"" + file.string() + "\": " + why + " (trying again later; not warned again)");
}

bool Storage::AnyWriteFailing() { return !Service<Storage::State>::Get().failing.empty(); }

// The pointer leads into the list of failures, so it holds only until the next NoteWrite; null
// means the file is not failing.
const std::string* Storage::WriteFailure(const fs::path& file) {
    for (const auto& [path, why] : Service<Storage::State>::Get().failing)
        if (path == file) return &why;
    return nullptr;
}

namespace {

// A new, empty temporary file beside `file`: its descriptor, or -1 with errno set.
int MakeTemporary(const fs::path& file, std::vector<char>& name, bool remakeFolder) {
    const fs::path folder = file.parent_path();
    // For "save.json" this gives "save.json.tmp-XXXXXX" in the same folder. Being beside the
    // target keeps the later rename within one filesystem, where it replaces the old file in one
    // step.
    const std::string pattern = (folder / (file.filename().string() + kTempMarker + "XXXXXX")).string();
    name.assign(pattern.begin(), pattern.end());
    name.push_back('\0');
    int fd = ::mkstemp(name.data());
    if (fd < 0 && errno == ENOENT && remakeFolder && !folder.empty()) {  // the folder was removed under us
        std::error_code ec;
        fs::create_directories(folder, ec);
        // mkstemp writes its choice over the X's and may have done so before failing, so the
        // pattern is restored for the second try.
        name.assign(pattern.begin(), pattern.end());
        name.push_back('\0');
        fd = ::mkstemp(name.data());
    }
    return fd;
}

}  // namespace

// Order matters: bytes written and flushed, file closed, then renamed, then the folder flushed.
// Renaming before the flush could leave the final name on incomplete contents after a power loss.
// The outcome is only returned; telling NoteWrite is up to the caller.
bool Storage::TryWriteText(const fs::path& file, std::string_view text, std::string& error, bool remakeFolder) {
    const fs::path folder = file.parent_path();
    std::vector<char> temp;

    auto fail = [&error](const std::string& why) {
        error = why;
        return false;
    };

    int fd = MakeTemporary(file, temp, remakeFolder);
    if (fd < 0) return fail(Reason(errno));
    bool ok = WriteAll(fd, text) && SyncFile(fd);
    // Saved now because close may overwrite errno. It has a meaning only when `ok` is false.
    int err = errno;
    // Some filesystems report a failed write only at close, so that counts as a failure too,
    // unless an earlier reason is already known.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(temp.data(), file.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(temp.data());
        return fail(Reason(err));
    }
    SyncFolder(folder);
    BrowserStorage::Flush();
    return true;
}

// For content that another function writes by path: `write` gets the name of an empty file already
// made, and the rename follows if it returns true. Flushing the bytes to the disk is left to
// `write`, and a missing folder is not made again.
bool Storage::ReplaceFile(const fs::path& file, const std::function<bool(const fs::path&, std::string&)>& write,
                          std::string& error) {
    std::vector<char> temp;
    int fd = MakeTemporary(file, temp, false);
    if (fd < 0) {
        error = Reason(errno);
        return false;
    }
    ::close(fd);
    const fs::path tempPath(temp.data());
    if (!write(tempPath, error) || ::rename(temp.data(), file.c_str()) != 0) {
        // A reason given by `write` is kept; otherwise errno explains the failed rename. `error`
        // should therefore be empty on entry, or its old text would hide that reason.
        if (error.empty()) error = Reason(errno);
        ::unlink(temp.data());
        return false;
    }
    SyncFolder(file.parent_path());
    return true;
}

int Storage::OpenInDataFolder(const fs::path& file, int flags, std::string& error) {
    // A linked folder between the data folder and the file would lead the write elsewhere.
    if (InDataFolder(file)) {
        // Walks down from the data folder to the file's parent: for "a/b/x.txt" it checks "a",
        // then "a/b". Parts that do not exist pass, as they can still be made below. The data
        // folder itself may be a link.
        fs::path at = DataFolder();
        for (const fs::path& part : file.parent_path().lexically_relative(DataFolder())) {
            if (part == ".") continue;
            at /= part;
            struct stat st {};
            if (::lstat(at.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
                error = "\"" + at.string() + "\" is not a folder of its own";
                return -1;
            }
        }
    }
    int fd = OpenNoFollow(file, flags, error);
    // OpenNoFollow reports its reason as text, so the text is compared. With O_CREAT, "no such
    // file" points to a missing folder rather than a missing file; without O_CREAT nothing is
    // created.
    if (fd < 0 && error == Reason(ENOENT) && (flags & O_CREAT) && InDataFolder(file)) {
        std::error_code ec;  // the data folder was removed under us
        fs::create_directories(file.parent_path(), ec);
        fd = OpenNoFollow(file, flags, error);
    }
    return fd;
}

bool Storage::MakeRealFolder(const fs::path& folder, std::string& error) {
    struct stat st {};
    if (::lstat(folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) {
        // The suffix records what was moved: "saves" becomes "saves.link-1" or "saves.file-1".
        // Renaming a link moves the link and leaves its target alone.
        auto moved = MoveAside(folder, S_ISLNK(st.st_mode) ? ".link-" : ".file-");
        if (!moved) {
            error = "\"" + folder.string() + "\" is in the way and could not be moved aside";
            return false;
        }
        Log::Warning("\"" + folder.string() + "\" was not a folder of its own; moved it to \"" + moved->string() + "\"");
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    // lstat has the last word, since create_directories is also content with a link to a folder.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        error = "cannot make the folder \"" + folder.string() + "\"" + (ec ? ": " + ec.message() : "");
        return false;
    }
    return true;
}

bool Storage::AppendLine(const fs::path& file, std::string_view line) {
    std::string why;
    // O_RDWR because the last byte is read back below; O_APPEND puts each write at the end of the
    // file, whatever its size by then.
    int fd = OpenInDataFolder(file, O_RDWR | O_CREAT | O_APPEND, why);
    if (fd < 0) {
        NoteWrite(file, false, why);
        return false;
    }
    std::string text;
    text.reserve(line.size() + 2);
    struct stat st {};
    // If an earlier write stopped in mid-line, a newline goes first, so the broken line does not
    // swallow this one: after "abc" without an ending, appending "de" writes "\nde\n". An empty
    // file needs none.
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') text.push_back('\n');
    }
    text.append(line);
    text.push_back('\n');
    bool ok = WriteAll(fd, text);
    int err = errno;
    ::close(fd);
    NoteWrite(file, ok, ok ? std::string() : Reason(err));
    return ok;
}

// Takes the first free number: with "a.link-1" present, "a" moves to "a.link-2". Works for files,
// folders and links alike, and never leaves the folder. Returns the new path, or nothing after
// logging the reason.
std::optional<fs::path> Storage::MoveAside(const fs::path& file, std::string_view suffix) {
    for (int n = 1; n < 100000; ++n) {
        fs::path target = file;
        target += std::string(suffix) + std::to_string(n);
        if (Exists(target)) continue;
        // Checked just above; the game is the only writer of its data folder.
        if (::rename(file.c_str(), target.c_str()) != 0) {
            Log::Warning("could not move \"" + file.string() + "\" aside: " + Reason(errno));
            return std::nullopt;
        }
        return target;
    }
    Log::Warning("could not move \"" + file.string() + "\" aside: too many earlier copies");
    return std::nullopt;
}

// Clears up after runs that ended between making a temporary file and renaming it. It cannot tell
// those from one in use, so it must not run while the same file is being written.
void Storage::RemoveStaleTemporaries(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = file.filename().string() + kTempMarker;
    std::error_code ec;
    std::vector<fs::path> stale;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        // The length must fit exactly the six characters mkstemp fills in, so
        // "save.json.tmp-a1B2c3" matches and "save.json.tmp-old" is kept.
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) stale.push_back(it->path());
    }
    // Removed after the listing is finished, so the folder does not change under the iterator.
    // Failures are ignored; a file that stays is found again by the next call.
    for (const fs::path& p : stale) fs::remove(p, ec);
}

}  // namespace engine
