/*
 * Draws random numbers from the one generator held by the State service, so every value depends on
 * the seed and on how many draws came before it. An added or dropped draw shifts all later
 * results.
 */
#include "engine/core/Random.h"

#include "engine/core/Service.h"

namespace engine {

void Random::Seed(std::uint32_t seed) {
    Service<Random::State>::Get().lastSeed = seed;
    Generator().seed(seed);
}
std::uint32_t Random::CurrentSeed() { return Service<Random::State>::Get().lastSeed; }
std::mt19937& Random::Generator() { return Service<Random::State>::Get().generator; }

// An empty range returns without a draw. Otherwise the upper bound becomes inclusive: Range(0, 3)
// draws from 0 to 2.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    return minInclusive + (maxInclusive - minInclusive) * d(Generator());
}

// Rejection sampling: draws points in the cube from -1 to 1 until one falls within the sphere, so
// the number of draws varies.
glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

}  // namespace engine
