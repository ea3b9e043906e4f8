/*
 * Spaces the shown children evenly along local x, centred on zero, at enable and every update.
 */
#include "engine/ui/RowLayout.h"

#include "engine/core/Entity.h"
#include "engine/core/Node.h"

namespace engine {

void RowLayout::OnEnable() { Arrange(); }

void RowLayout::Update() { Arrange(); }

void RowLayout::Arrange() {
    const auto& children = GetNode().Children();
    int shown = 0;
    for (const Node* child : children)
        if (child->GetEntity().ActiveSelf() && !child->GetEntity().IsDestroyed()) ++shown;
    // Three children at spacing 100 start at -100 and land on -100, 0 and 100.
    float x = -0.5f * spacing * static_cast<float>(shown - 1);
    for (Node* child : children) {
        // Must match the filter of the count above, or the row drifts off centre.
        if (!child->GetEntity().ActiveSelf() || child->GetEntity().IsDestroyed()) continue;
        child->SetLocalX(x);
        x += spacing;
    }
}

ENGINE_REGISTER_COMPONENT(RowLayout)

}  // namespace engine
