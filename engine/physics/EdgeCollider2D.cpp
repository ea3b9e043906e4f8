/*
 * Turns a list of points into two-sided Box2D edges, one for each pair of neighbouring kept
 * points. PrepareShape must run first, since ShapeCount and FillShape work from the indices it
 * keeps.
 */
#include "engine/physics/EdgeCollider2D.h"

#include <box2d/box2d.h>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

namespace engine {

void EdgeCollider2D::Describe(TypeBuilder<EdgeCollider2D>& t) {
    t.Base<Collider2D>().Field("points", &EdgeCollider2D::points);
}
ENGINE_REGISTER_COMPONENT(EdgeCollider2D)

void EdgeCollider2D::SetPoints(const std::vector<glm::vec2>& newPoints) {
    points = newPoints;
    RequestRebuild();
}

int EdgeCollider2D::ShapeCount() const { return kept.size() < 2 ? 0 : static_cast<int>(kept.size()) - 1; }

void EdgeCollider2D::PrepareShape() {
    builtPoints = points;
    kept.clear();
    for (int i = 0; i < static_cast<int>(points.size()); ++i) {
        const glm::vec2 p = points[static_cast<size_t>(i)];
        // Compares with the last kept point, so (0,0), (0,0), (1,0) keeps indices 0 and 2 and
        // makes one segment.
        if (!kept.empty() && glm::distance(p, points[static_cast<size_t>(kept.back())]) <= 1e-5f) continue;
        kept.push_back(i);
    }
}

bool EdgeCollider2D::FillShape(int index, const glm::mat3& toBody, float, b2Shape& shape) const {
    const glm::vec3 a = toBody * glm::vec3(points[static_cast<size_t>(kept[static_cast<size_t>(index)])] + offset, 1.0f);
    const glm::vec3 b = toBody * glm::vec3(points[static_cast<size_t>(kept[static_cast<size_t>(index) + 1])] + offset, 1.0f);
    const b2Vec2 v1(a.x, a.y), v2(b.x, b.y);
    // Points that differ locally can still fall together once a small scale is applied.
    if ((v2 - v1).Length() <= b2_linearSlop) return false;
    static_cast<b2EdgeShape&>(shape).SetTwoSided(v1, v2);
    return true;
}

}  // namespace engine
