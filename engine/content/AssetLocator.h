#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// Finds the data folder (scenes, templates, asset records, the built PNG art) at run time and makes
// it Content's root. The places, in order:
//   1. the folder given on the command line (`--assets DIR`), and then no other;
//   2. ../share/NAME beside the executable (an installed, possibly moved, prefix);
//   3. the build tree: the build writes NAME.assets beside the executable it links, naming the
//      source data folder and the generated art folder (lines "data=DIR" and "generated=DIR").
// The program itself holds no path of the source or build tree. See docs/install.md.
class AssetLocator {
public:
    struct Place {
        std::string how;  // "--assets", "beside the executable", "build tree"
        std::filesystem::path data;
        std::filesystem::path generated;
        std::string problem;  // why it cannot be used; empty for a complete place
    };

    struct Options {
        std::string name;                                  // share/NAME and NAME.assets
        std::optional<std::filesystem::path> given;        // --assets
        std::optional<std::filesystem::path> executableFolder;
        std::vector<std::filesystem::path> requiredFiles;  // in the data folder, beyond scenes/build.json
    };

    // The places to look, in order, each checked for completeness.
    static std::vector<Place> Places(const Options& options);
    // Makes the first complete place Content's root. Otherwise returns false and `error` names every
    // place looked at and what it lacks.
    static bool Locate(const Options& options, std::string& error);
    // The folder of the running executable (SDL_GetBasePath), if SDL knows it.
    static std::optional<std::filesystem::path> ExecutableFolder();
    // What a data folder lacks (empty when it is complete).
    static std::string Problem(const std::filesystem::path& data, const std::filesystem::path& generated,
                               const std::vector<std::filesystem::path>& requiredFiles);
};

}  // namespace engine
