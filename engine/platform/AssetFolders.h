#pragma once
#include <filesystem>

namespace engine {

// Where the program's read-only data lives: the assets folder (scenes, templates, the save template,
// the sound catalogue) and the folder of what the build made from them (art, sounds); the same folder
// when installed. The program sets both once at start (see AssetLocator); every part of the engine
// reads them here.
class AssetFolders {
public:
    static void SetSource(std::filesystem::path folder);
    static const std::filesystem::path& Source();
    static void SetGenerated(std::filesystem::path folder);
    static const std::filesystem::path& Generated();
};

}  // namespace engine
