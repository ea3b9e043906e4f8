/*
 * Keeps the shared list of renderables that the renderer copies and sorts each frame. Enabling
 * enters a component, disabling or destroying it leaves, and creation order is fixed at
 * construction, so re-enabling does not change it.
 */
#include "engine/render/Renderable.h"

#include "engine/core/LiveInstances.h"
#include "engine/core/Service.h"

namespace engine {
namespace {
LiveInstances<Renderable>& Registry() { return Service<LiveInstances<Renderable>>::Get(); }
}  // namespace

Renderable::Renderable() : Drawable(true), creationOrder(Registry().NextCreationOrder()) {}

Renderable::~Renderable() { Registry().Leave(this, registered); }

const std::vector<Renderable*>& Renderable::Active() { return Registry().All(); }

void Renderable::OnEnable() { Registry().Enter(this, registered); }

void Renderable::OnDisable() { Registry().Leave(this, registered); }

}  // namespace engine
