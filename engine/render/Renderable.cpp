#include "engine/render/Renderable.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<Renderable*>& Registry() {
    static std::vector<Renderable*> all;
    return all;
}
std::uint64_t nextOrder = 0;
}  // namespace

Renderable::Renderable() : Drawable(true), creationOrder(nextOrder++) {}

Renderable::~Renderable() {
    if (registered) OnDisable();
}

const std::vector<Renderable*>& Renderable::Active() { return Registry(); }

void Renderable::OnEnable() {
    if (registered) return;
    Registry().push_back(this);
    registered = true;
}

void Renderable::OnDisable() {
    if (!registered) return;
    auto& all = Registry();
    auto it = std::find(all.begin(), all.end(), this);
    if (it != all.end()) {
        *it = all.back();
        all.pop_back();
    }
    registered = false;
}

}  // namespace engine
