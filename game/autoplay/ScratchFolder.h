#pragma once
#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace game {

// A fresh, empty data folder under the temporary directory, removed with everything in it when this
// goes. Every autoplay run gets its own, so no two running games ever share one.
class ScratchFolder {
public:
    ScratchFolder() {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "bubble-autoplay-XXXXXX").string();
        if (!ec && mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path path;
};

}  // namespace game
