#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/Window.h"

namespace engine {

class EngineModule;

// What a world is made from: where its data lives, its seed, whether it has a window, and the
// program's own modules.
struct WorldDef {
    // The per-user data folder's name (SDL's preference path), used when no `dataFolder` is given.
    std::string dataFolderName;
    std::optional<std::filesystem::path> dataFolder;
    std::optional<std::uint32_t> seed;  // none: the generator's default seed
    bool headless = true;
    // False when nobody will see the frames (a headless run of the built-in player): see Audience.
    bool watched = true;
    Window::Options window;  // title, size, screenshots, pointer input; used when not headless
    bool frameStats = false;  // time every frame (see World::Stats)
    // The program's modules (scripted input, the built-in player, ...), not owned; they take their turn
    // ahead of the platform's, in this order.
    std::vector<EngineModule*> modules;
};

}  // namespace engine
