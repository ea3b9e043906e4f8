/*
 * Builds a circle collider's Box2D shape in body space from its offset and scaled radius, and
 * registers the component with its fields.
 */
#include "engine/physics/CircleCollider2D.h"

#include <box2d/box2d.h>
#include <glm/mat3x3.hpp>

namespace engine {

void CircleCollider2D::Describe(TypeBuilder<CircleCollider2D>& t) {
    t.Base<Collider2D>().Field("radius", &CircleCollider2D::radius);
}
ENGINE_REGISTER_COMPONENT(CircleCollider2D)

bool CircleCollider2D::FillShape(int, const glm::mat3& toBody, float radiusScale, b2Shape& shape) const {
    const float r = radius * radiusScale;
    // Written as a negation so that a NaN radius is refused too.
    if (!(r > 0.0001f)) return false;
    const glm::vec3 c = toBody * glm::vec3(offset, 1.0f);
    auto& circle = static_cast<b2CircleShape&>(shape);
    circle.m_p.Set(c.x, c.y);
    circle.m_radius = r;
    return true;
}

}  // namespace engine
