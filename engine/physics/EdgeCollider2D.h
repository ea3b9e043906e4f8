#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/physics/Collider2D.h"

namespace engine {

// A chain of line segments through `points` (in the node's local frame, plus `offset`).
// Segments collide from both sides. A closed outline repeats its first point at the end.
// Consecutive points closer than Box2D's slop are merged; fewer than two distinct points
// make no segment at all.
class EdgeCollider2D : public Collider2D {
public:
    static void Describe(TypeBuilder<EdgeCollider2D>& t);

    std::vector<glm::vec2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};

    // Replaces the points; the segments are rebuilt before the next step or query.
    void SetPoints(const std::vector<glm::vec2>& newPoints);
    int PointCount() const { return static_cast<int>(points.size()); }

    ShapeKind Kind() const override { return ShapeKind::Edge; }
    int ShapeCount() const override;
    bool FillShape(int index, const glm::mat3& toBody, float radiusScale, b2Shape& shape) const override;
    bool ShapeChanged() const override { return points != builtPoints; }
    void PrepareShape() override;

private:
    std::vector<glm::vec2> builtPoints;
    std::vector<int> kept;  // indices of the points that make segments (repeats of a point skipped)
};

}  // namespace engine
