/*
 * Turns enum values into display names and does the number work other code leans on: rounding to
 * int, repeated percentage or division steps, and normalising a direction. The functions keep no
 * state, and each one settles odd input such as NaN, infinity or an unknown enum value with a
 * defined result.
 */
#include "game/frame/GameTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

const char* BubbleTypeName(BubbleType type) {
    // A negative value becomes a huge size_t, so the single upper-bound test below rejects it too.
    auto i = static_cast<size_t>(type);
    return i < engine::EnumNames<BubbleType>::names.size() ? engine::EnumNames<BubbleType>::names[i] : "Unknown";
}

const char* ProjectileTypeName(ProjectileType type) {
    auto i = static_cast<size_t>(type);
    return i < engine::EnumNames<ProjectileType>::names.size() ? engine::EnumNames<ProjectileType>::names[i]
                                                                : "Unknown";
}

int RoundHalfEven(float value) {
    if (std::isnan(value)) return 0;
    // 2^31 is exactly a float; every float below it converts without overflow.
    constexpr float kLimit = 2147483648.0f;
    if (value >= kLimit) return std::numeric_limits<int>::max();
    // Strictly below, because -2^31 is itself a valid int.
    if (value < -kLimit) return std::numeric_limits<int>::min();
    return static_cast<int>(std::nearbyint(value));
}

float CompoundSteps(float x, float percent, int times) {
    constexpr float kMax = std::numeric_limits<float>::max();
    for (int i = 0; i < times; ++i) {
        // With times = 5000, 4096 steps have run and the power covers the remaining 904, in double
        // to limit rounding error.
        if (i == kExactSteps) {
            const double rest = std::pow(1.0 + static_cast<double>(percent) / 100.0, times - i);
            const double v = static_cast<double>(x) * rest;
            if (std::isnan(v)) return x;
            return static_cast<float>(std::clamp(v, -static_cast<double>(kMax), static_cast<double>(kMax)));
        }
        const float next = x + x * percent / 100.0f;
        if (std::isnan(next)) return x;
        if (std::isinf(next)) return std::copysign(kMax, next);
        // No later step could differ, for example at 0 percent or when the increase is lost in
        // rounding.
        if (next == x) break;
        x = next;
    }
    return x;
}

float DivideSteps(float x, float divisor, int times) {
    constexpr float kMax = std::numeric_limits<float>::max();
    for (int i = 0; i < times; ++i) {
        if (i == kExactSteps) {
            const double v = static_cast<double>(x) / std::pow(static_cast<double>(divisor), times - i);
            if (std::isnan(v)) return x;
            return static_cast<float>(std::clamp(v, -static_cast<double>(kMax), static_cast<double>(kMax)));
        }
        const float next = x / divisor;
        // 0 / 0 leaves x at 0, whereas 5 / 0 is infinite and yields the largest float.
        if (std::isnan(next)) return x;
        if (std::isinf(next)) return std::copysign(kMax, next);
        if (next == x) break;
        x = next;
    }
    return x;
}

glm::vec3 SafeNormalize(const glm::vec3& v) {
    float len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // A NaN length fails this comparison as well and gives the zero vector.
    return len > 0.00001f ? v / len : glm::vec3(0.0f);
}

}  // namespace game
