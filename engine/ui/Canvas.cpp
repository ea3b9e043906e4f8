#include "engine/ui/Canvas.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
std::uint64_t nextOrder = 0;
}  // namespace

Canvas::Canvas() : creationOrder(nextOrder++) {}

Canvas::~Canvas() {
    if (registered) OnDisable();
}

const std::vector<Canvas*>& Canvas::Active() {
    auto& all = Registry();
    std::sort(all.begin(), all.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->creationOrder < b->creationOrder;
    });
    return all;
}

void Canvas::OnEnable() {
    if (registered) return;
    Registry().push_back(this);
    registered = true;
}

void Canvas::OnDisable() {
    if (!registered) return;
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    registered = false;
}

ENGINE_REGISTER_COMPONENT(Canvas)

}  // namespace engine
