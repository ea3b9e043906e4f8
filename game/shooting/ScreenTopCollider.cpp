/*
 * Fetches the edge collider of its own entity in Awake and gives it the two upper screen corners,
 * leaving the sides and bottom without edges.
 */
#include "game/shooting/ScreenTopCollider.h"

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/physics/EdgeCollider2D.h"
#include "game/shooting/ScreenCorners.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ScreenTopCollider)

void ScreenTopCollider::Awake() {
    edgeCollder = GetComponent<engine::EdgeCollider2D>();
    CreateEdgeCollider();
}

void ScreenTopCollider::CreateEdgeCollider() {
    if (!edgeCollder) {
        engine::Log::Error("ScreenTopCollider on '" + GetEntity().name + "' needs an EdgeCollider2D on the same entity");
        return;
    }
    const ScreenCorners corners = ScreenCorners::Take();
    // Runs right to left, the same direction as the top edge in ScreenCollider's outline.
    edgeCollder->SetPoints({corners.topRight, corners.topLeft});
}

}  // namespace game
