/*
 * Fetches the edge collider of its own entity and shapes it from the screen corners in Awake. The
 * corners are not taken again afterwards, so a later camera move or resize leaves the edges where
 * they were.
 */
#include "game/shooting/ScreenCollider.h"

#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/physics/EdgeCollider2D.h"
#include "game/shooting/ScreenCorners.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ScreenCollider)

void ScreenCollider::Awake() {
    edgeCollder = GetComponent<engine::EdgeCollider2D>();
    CreateEdgeCollider();
}

void ScreenCollider::CreateEdgeCollider() {
    if (!edgeCollder) {
        engine::Log::Error("ScreenCollider on '" + GetEntity().name + "' needs an EdgeCollider2D on the same entity");
        return;
    }
    const ScreenCorners corners = ScreenCorners::Take();
    // Five points make four edges; repeating bottomLeft adds the left side that closes the
    // outline.
    edgeCollder->SetPoints({corners.bottomLeft, corners.bottomRight, corners.topRight, corners.topLeft,
                            corners.bottomLeft});
}

}  // namespace game
