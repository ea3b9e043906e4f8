#include "engine/platform/Storage.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/content/Content.h"
#include "engine/platform/BrowserFrame.h"
#include "engine/platform/BrowserStorage.h"
#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char* kTempMarker = ".tmp-";

std::optional<fs::path>& Folder() { return Services::Get().storage.folder; }

bool& NoDataFolder() { return Services::Get().storage.noDataFolder; }

bool QuietFailure(const fs::path& file) { return NoDataFolder() && file.parent_path() == Storage::DataFolder(); }

std::string Reason(int err) { return std::strerror(err); }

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

const fs::path& Storage::DataFolder() {
    auto& folder = Folder();
    if (!folder) {
        if (char* pref = SDL_GetPrefPath("BubbleSiege", "BubbleSiege")) {
            std::string path = pref;
            SDL_free(pref);
            while (path.size() > 1 && path.back() == '/') path.pop_back();
            folder = fs::path(path);
        } else {
            folder = fs::path("BubbleSiegeData");
            const std::string why = SDL_GetError();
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

bool Storage::LockDataFolder(std::string& error) {
    int& lockFd = Services::Get().storage.lockFd;  // open for the whole run: closing it would drop the lock
    fs::path& locked = Services::Get().storage.locked;
    const fs::path& folder = DataFolder();
    if (NoDataFolder()) return true;  // nothing is saved this run: nothing to share, already warned
    if (lockFd >= 0 && locked == folder) return true;
    const fs::path file = folder / ".lock";
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        Log::Warning("could not lock the data folder \"" + folder.string() + "\" (" + Reason(errno) +
                     "); another instance could use it at the same time");
        return true;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        const int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) {
            error = "the data folder \"" + folder.string() +
                    "\" is in use by another instance of the game (give each one its own --data-dir)";
            return false;
        }
        Log::Warning("could not lock the data folder \"" + folder.string() + "\" (" + Reason(err) +
                     "); another instance could use it at the same time");
        return true;
    }
    if (lockFd >= 0) ::close(lockFd);
    lockFd = fd;
    locked = folder;
    return true;
}

fs::path Storage::DataPath(std::string_view fileName) { return DataFolder() / fs::path(fileName); }

fs::path Storage::ResourcePath(std::string_view resource) {
    return Content::Root() / fs::path(std::string(resource) + ".json");
}

bool Storage::Exists(const fs::path& file) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(file, ec)) && !ec;
}

bool Storage::ReadText(const fs::path& file, std::string& out, std::string& error, std::size_t maxBytes) {
    out.clear();
    // Non-blocking, so that a FIFO or a device cannot hold the open; only a regular file is read.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        error = Reason(errno);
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
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = Reason(errno);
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

bool Storage::WriteText(const fs::path& file, std::string_view text) {
    std::string error;
    if (TryWriteText(file, text, error)) return true;
    WarnWriteFailed(file, error);
    return false;
}

void Storage::WarnWriteFailed(const fs::path& file, const std::string& why) {
    if (!QuietFailure(file)) Log::Warning("could not write \"" + file.string() + "\": " + why);
}

bool Storage::TryWriteText(const fs::path& file, std::string_view text, std::string& error) {
    const fs::path folder = file.parent_path();
    std::string pattern = (folder / (file.filename().string() + kTempMarker + "XXXXXX")).string();
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');

    auto fail = [&error](const std::string& why) {
        error = why;
        return false;
    };

    int fd = ::mkstemp(temp.data());
    if (fd < 0) return fail(Reason(errno));
    bool ok = WriteAll(fd, text) && SyncFile(fd);
    int err = errno;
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

bool Storage::AppendLine(const fs::path& file, std::string_view line) {
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        if (!QuietFailure(file)) Log::Warning("could not append to \"" + file.string() + "\": " + Reason(errno));
        return false;
    }
    std::string text;
    text.reserve(line.size() + 2);
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        char last = '\n';
        if (::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n') text.push_back('\n');
    }
    text.append(line);
    text.push_back('\n');
    bool ok = WriteAll(fd, text);
    int err = errno;
    ::close(fd);
    if (!ok) Log::Warning("could not append to \"" + file.string() + "\": " + Reason(err));
    return ok;
}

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

void Storage::RemoveStaleTemporaries(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    const std::string prefix = file.filename().string() + kTempMarker;
    std::error_code ec;
    std::vector<fs::path> stale;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) stale.push_back(it->path());
    }
    for (const fs::path& p : stale) fs::remove(p, ec);
}

}  // namespace engine
