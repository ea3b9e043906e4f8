/*
 * Keeps the enabled canvases in a shared registry and hands them out in drawing order. A canvas
 * enters on enable and leaves on disable or destruction.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/LiveInstances.h"
#include "engine/core/Service.h"

namespace engine {
namespace {
LiveInstances<Canvas>& Registry() { return Service<LiveInstances<Canvas>>::Get(); }
}  // namespace

Canvas::Canvas() : creationOrder(Registry().NextCreationOrder()) {}

Canvas::~Canvas() { Registry().Leave(this, registered); }

// Sorts the shared list itself on each call, so a changed sortingOrder takes effect at the next
// call.
const std::vector<Canvas*>& Canvas::Active() {
    auto& all = Registry().List();
    std::sort(all.begin(), all.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationOrder < b->creationOrder;
    });
    return all;
}

void Canvas::OnEnable() { Registry().Enter(this, registered); }

void Canvas::OnDisable() { Registry().Leave(this, registered); }

ENGINE_REGISTER_COMPONENT(Canvas)

}  // namespace engine
