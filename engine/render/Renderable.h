#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/LiveInstances.h"
#include "engine/render/Drawable.h"

namespace engine {

// Base of the world's drawable components (sprites, labels, particles, trails). Active ones are
// drawn every rendered frame ordered by `sortingOrder`, then by creation order.
// Subclasses that override OnEnable/OnDisable call the base first.
class Renderable : public Component, public Drawable {
public:
    ~Renderable() override;

    int sortingOrder = 0;

    std::uint64_t CreationOrder() const { return creationOrder; }

    // The active and enabled renderables, in no particular order.
    static const std::vector<Renderable*>& Active();

    void OnEnable() override;
    void OnDisable() override;

protected:
    Renderable();

private:
    std::uint64_t creationOrder;
    LiveSlot registered;
};

}  // namespace engine
