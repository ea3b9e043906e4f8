#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/LiveInstances.h"

namespace engine {

// The root of a UI tree, laid out in canvas pixels (1080 x 1920, origin bottom left, y up).
// A UI entity's local position is in pixels relative to its parent, so its world position is its
// place on the screen (keep the canvas node at (0,0) with scale 1). UI is drawn after the world,
// canvases by `sortingOrder` then creation order, each in hierarchy order (later children on top).
class Canvas : public Component {
public:
    Canvas();
    ~Canvas() override;

    int sortingOrder = 0;

    std::uint64_t CreationOrder() const { return creationOrder; }
    // Active canvases in drawing order (bottom first).
    static const std::vector<Canvas*>& Active();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<Canvas>& t) { t.Field("sortingOrder", &Canvas::sortingOrder); }

private:
    std::uint64_t creationOrder;
    LiveSlot registered;
};

}  // namespace engine
