#pragma once
#include <bit>
#include <cmath>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>

namespace engine {

// The turn of a rotation about the z axis, in radians: a body's angle in Box2D.
inline float ZAngle(const glm::quat& q) {
    const glm::vec3 right = q * glm::vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(right.y, right.x);
}

// ZAngle with the last rotation and its angle kept. Most bodies keep their turn from step to step
// while they move, and the arc tangent is the dear part of a body's pose. The rotation is compared
// bit for bit (a -0 can change the angle's sign), so the answer is always ZAngle's own.
class ZAngleMemo {
public:
    float Of(const glm::quat& q) {
        if (!SameBits(q, rotation)) {
            rotation = q;
            angle = ZAngle(q);
        }
        return angle;
    }

private:
    static bool SameBits(const glm::quat& a, const glm::quat& b) {
        return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
               std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
               std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z) &&
               std::bit_cast<std::uint32_t>(a.w) == std::bit_cast<std::uint32_t>(b.w);
    }
    glm::quat rotation{0.0f, 0.0f, 0.0f, 0.0f};  // whose angle, 0, is ZAngle's too
    float angle = 0.0f;
};

}  // namespace engine
