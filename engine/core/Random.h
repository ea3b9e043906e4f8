#pragma once
#include <cstdint>
#include <random>

#include <glm/vec3.hpp>

namespace engine {

// The one shared, seedable generator of the game.
class Random {
public:
    static constexpr std::uint32_t kDefaultSeed = 12345u;

    // The generator and its last seed, one of the engine's services.
    struct State {
        std::mt19937 generator{kDefaultSeed};
        std::uint32_t lastSeed = kDefaultSeed;
    };

    static void Seed(std::uint32_t seed);
    static std::uint32_t CurrentSeed();  // the seed last given (kDefaultSeed before any)
    static int Range(int minInclusive, int maxExclusive);            // [min, max); min when max <= min
    static float Range(float minInclusive, float maxInclusive);     // [min, max]
    static glm::vec3 InsideUnitSphere();
    static std::mt19937& Generator();
};

}  // namespace engine
