#pragma once
#include <filesystem>
#include <string>
#include <unordered_map>

#include <glm/vec2.hpp>

namespace engine {

// Sprite lookup. A sprite is named by its path under art/ without the extension
// ("units/dagger_player_1"); its PNG is rasterised at build time into
// Content::GeneratedRoot()/art/NAME.png. World sprites are drawn at 200 pixels per world unit,
// UI sprites at their own pixel size.
class Sprites {
public:
    static constexpr float kPixelsPerUnit = 200.0f;

    // What is known of each sprite asked for, one of the engine's services.
    struct State {
        struct Info {
            bool found = false;
            glm::vec2 pixels{0.0f};
        };
        std::unordered_map<std::string, Info> cache;
    };

    static std::filesystem::path PathOf(const std::string& name);
    // The PNG's size in pixels, read from its header once and cached. A missing or broken file
    // logs one warning per name and gives false.
    static bool PixelSize(const std::string& name, glm::vec2& out);
    static bool Exists(const std::string& name);
    // Size of a world sprite in world units ((0,0) when missing).
    static glm::vec2 WorldSize(const std::string& name);
};

}  // namespace engine
