#include "engine/core/Random.h"

namespace engine {
namespace {
std::mt19937& Engine() {
    static std::mt19937 generator(Random::kDefaultSeed);
    return generator;
}
std::uint32_t lastSeed = Random::kDefaultSeed;
}  // namespace

void Random::Seed(std::uint32_t seed) {
    lastSeed = seed;
    Engine().seed(seed);
}
std::uint32_t Random::CurrentSeed() { return lastSeed; }
std::mt19937& Random::Generator() { return Engine(); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> d(0.0f, 1.0f);
    return minInclusive + (maxInclusive - minInclusive) * d(Engine());
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        glm::vec3 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

}  // namespace engine
