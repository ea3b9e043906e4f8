#pragma once
#include "engine/core/Component.h"

namespace engine {
class EdgeCollider2D;
}

namespace game {

// Turns the outline of the visible screen into a closed chain of physics edges, built once on creation.
// The entity stands at the world origin, unrotated and unscaled, so that its local points are world points.
class ScreenCollider : public engine::Component {
public:
    engine::EdgeCollider2D* edgeCollder = nullptr;

    void Awake() override;

private:
    void CreateEdgeCollider();
};

}  // namespace game
