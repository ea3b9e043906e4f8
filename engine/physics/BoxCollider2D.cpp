#include "engine/physics/BoxCollider2D.h"

#include <cmath>

#include <box2d/box2d.h>
#include <glm/mat3x3.hpp>

namespace engine {

void BoxCollider2D::Describe(TypeBuilder<BoxCollider2D>& t) {
    t.Base<Collider2D>().Field("size", &BoxCollider2D::size);
}
ENGINE_REGISTER_COMPONENT(BoxCollider2D)

bool BoxCollider2D::FillShape(int, const glm::mat3& toBody, float, b2Shape& shape) const {
    const glm::vec2 h = size * 0.5f;
    const glm::vec2 local[4] = {offset + glm::vec2(-h.x, -h.y), offset + glm::vec2(h.x, -h.y),
                                offset + glm::vec2(h.x, h.y), offset + glm::vec2(-h.x, h.y)};
    b2Vec2 corners[4];
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p = toBody * glm::vec3(local[i], 1.0f);
        corners[i].Set(p.x, p.y);
    }
    // Box2D turns a box too thin to hold a hull into a 1 x 1 box; such a box gets no fixture instead.
    const b2Vec2 e1 = corners[1] - corners[0], e2 = corners[3] - corners[0];
    if (e1.Length() <= 2.0f * b2_linearSlop || e2.Length() <= 2.0f * b2_linearSlop) return false;
    if (std::fabs(b2Cross(e1, e2)) <= 4.0f * b2_linearSlop * b2_linearSlop) return false;
    static_cast<b2PolygonShape&>(shape).Set(corners, 4);
    return true;
}

}  // namespace engine
