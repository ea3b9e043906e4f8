#pragma once
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace game {

// A fresh, empty data folder, removed with everything in it when this goes. Every autoplay run gets
// its own, so no two running games ever share one. Nothing in it outlives the run, so it goes to
// memory (/dev/shm) when there is no TMPDIR asking for a place: the saves' flushes to disk, a good
// part of a headless battle's time, buy nothing here.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* tmpdir = std::getenv("TMPDIR");
        if (!tmpdir || !*tmpdir) Make("/dev/shm");
        if (path.empty()) {
            std::error_code ec;
            const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
            if (!ec) Make(temp);
        }
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path path;

private:
    void Make(const std::filesystem::path& under) {
        std::string pattern = (under / "bubble-autoplay-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
};

}  // namespace game
