#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A circle; its radius grows with the larger of the node's lossy x and y scales.
class CircleCollider2D : public Collider2D {
public:
    static void Describe(TypeBuilder<CircleCollider2D>& t);

    float radius = 0.5f;

    ShapeKind Kind() const override { return ShapeKind::Circle; }
    int ShapeCount() const override { return 1; }
    bool FillShape(int index, const glm::mat3& toBody, float radiusScale, b2Shape& shape) const override;
    bool ShapeChanged() const override { return radius != builtRadius; }
    void PrepareShape() override { builtRadius = radius; }

private:
    float builtRadius = -1.0f;
};

}  // namespace engine
