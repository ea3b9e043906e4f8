#pragma once
#include "engine/core/Component.h"

namespace engine {
class EdgeCollider2D;
}

namespace game {

// Turns the top edge of the visible screen into one physics segment, built once on creation.
// The entity stands at the world origin, unrotated and unscaled, so that its local points are world points.
class ScreenTopCollider : public engine::Component {
public:
    engine::EdgeCollider2D* edgeCollder = nullptr;

    void Awake() override;

private:
    void CreateEdgeCollider();
};

}  // namespace game
