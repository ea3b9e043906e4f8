#pragma once
#include "engine/physics/Collider2D.h"

namespace engine {

// A box of `size` centred on `offset`, turned and scaled with its node.
class BoxCollider2D : public Collider2D {
public:
    static void Describe(TypeBuilder<BoxCollider2D>& t);

    glm::vec2 size{1.0f, 1.0f};

    ShapeKind Kind() const override { return ShapeKind::Polygon; }
    int ShapeCount() const override { return 1; }
    bool FillShape(int index, const glm::mat3& toBody, float radiusScale, b2Shape& shape) const override;
    bool ShapeChanged() const override { return size != builtSize; }
    void PrepareShape() override { builtSize = size; }

private:
    glm::vec2 builtSize{-1.0f};
};

}  // namespace engine
