#pragma once
// Kinds and small helpers shared by every subsystem of the game.
#include <array>
#include <cmath>
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Fields.h"

namespace game {

enum class BubbleType { Money = 0, Dagger = 1, Spear = 2, Sword = 3, Ranger = 4, Shield = 5, Ultra = 6 };
enum class ProjectileType { ArrowPlayer = 0, ArrowEnemy = 1 };
enum class UpgradeType { DamageUpgrade = 0, HealthUpgrade = 1, AttackRateUpgrade = 2 };
enum class PriceUpgradeType { Inflation = 0, Recovery = 1 };

constexpr int kBubbleTypeCount = 7;
const char* BubbleTypeName(BubbleType type);
const char* ProjectileTypeName(ProjectileType type);

}  // namespace game

template <>
struct engine::EnumNames<game::BubbleType> {
    static constexpr std::array<const char*, 7> names{"Money", "Dagger", "Spear", "Sword", "Ranger", "Shield", "Ultra"};
};
template <>
struct engine::EnumNames<game::ProjectileType> {
    static constexpr std::array<const char*, 2> names{"ArrowPlayer", "ArrowEnemy"};
};
template <>
struct engine::EnumNames<game::UpgradeType> {
    static constexpr std::array<const char*, 3> names{"DamageUpgrade", "HealthUpgrade", "AttackRateUpgrade"};
};
template <>
struct engine::EnumNames<game::PriceUpgradeType> {
    static constexpr std::array<const char*, 2> names{"Inflation", "Recovery"};
};

namespace game {

// To the nearest whole number, an exact half to the even neighbour (2.5 -> 2, 3.5 -> 4). A value beyond
// the int range gives the nearest end of it; NaN gives 0.
int RoundHalfEven(float value);

// x <- x + x * percent / 100 in 32-bit floats, `times` times, step by step. It costs O(1) for any
// `times`: stepping ends once a step changes nothing, a value that leaves the float range stops at the
// largest float of its sign, and past kExactSteps steps the rest is done as one power.
constexpr int kExactSteps = 4096;
float CompoundSteps(float x, float percent, int times);
// x <- x / divisor, `times` times, bounded in the same way as CompoundSteps.
float DivideSteps(float x, float divisor, int times);

// A direction of length 0.00001 or less normalises to the zero vector.
glm::vec3 SafeNormalize(const glm::vec3& v);

// Squared distance over three axes, as every nearest search compares.
inline float SqrDistance(const glm::vec3& a, const glm::vec3& b) {
    glm::vec3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

}  // namespace game
