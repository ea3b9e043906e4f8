#include "game/frame/GameTypes.h"

#include <cmath>

const char* BubbleTypeName(BubbleType type) {
    auto i = static_cast<size_t>(type);
    return i < engine::EnumNames<BubbleType>::names.size() ? engine::EnumNames<BubbleType>::names[i] : "Unknown";
}

const char* ProjectileTypeName(ProjectileType type) {
    auto i = static_cast<size_t>(type);
    return i < engine::EnumNames<ProjectileType>::names.size() ? engine::EnumNames<ProjectileType>::names[i]
                                                                : "Unknown";
}

namespace game {

int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

glm::vec3 SafeNormalize(const glm::vec3& v) {
    float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return len > 0.00001f ? v / len : glm::vec3(0.0f);
}

}  // namespace game
