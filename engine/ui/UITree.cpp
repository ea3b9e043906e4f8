/*
 * Draws the UI through the tree walk and works out, for a single entity, the group settings it
 * inherits by climbing its parents.
 */
#include "engine/ui/UITree.h"

#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// Initialising this constant installs Draw as the renderer's UI walker; the comma expression then
// yields true.
const bool installed = (Renderer::SetUiWalker(&UITree::Draw), true);
}  // namespace

void UITree::Draw(Renderer& renderer) {
    (void)installed;
    Walk([&](const UIVisit& v) {
        if (v.alpha <= 0.0f) return;
        for (const auto& c : v.entity.Components())
            if (c->IsEnabled())
                if (auto* d = dynamic_cast<Drawable*>(c.get()); d && !d->InWorld()) d->Draw(renderer, v.alpha);
    });
}

UIVisit UITree::Inherited(Entity& entity) {
    UIVisit v{entity, 1.0f, true, true};
    for (Entity* e = &entity; e; e = e->Parent()) {
        for (const auto& c : e->Components()) {
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->IsEnabled()) {
                // Alphas multiply, so two nested groups at 0.5 give 0.25, while one group
                // switching a flag off is enough to keep it off.
                v.alpha *= g->alpha;
                v.blocksRaycasts = v.blocksRaycasts && g->blocksRaycasts;
                v.interactable = v.interactable && g->interactable;
            }
        }
    }
    return v;
}

}  // namespace engine
