#pragma once
// The data folder of one fuzzing process: made on first use, removed with everything in it when the
// process ends, so runs leave no folders behind.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/Storage.h"

namespace fuzz {

class FuzzFolder {
public:
    // The folder, set as the data folder; `name` starts its name ("save_fuzz").
    static const std::filesystem::path& Get(const std::string& name) {
        static FuzzFolder folder(name);
        return folder.path;
    }

private:
    explicit FuzzFolder(const std::string& name) {
        std::string pattern = (std::filesystem::temp_directory_path() / (name + ".XXXXXX")).string();
        if (::mkdtemp(pattern.data())) path = pattern;
        engine::Storage::SetDataFolder(path);
    }
    ~FuzzFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }

    std::filesystem::path path;
};

}  // namespace fuzz
