#pragma once
#include "engine/core/Entity.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

class Renderer;

// What a UI entity inherits from the CanvasGroups above it (and its own).
struct UIVisit {
    Entity& entity;
    float alpha;
    bool blocksRaycasts;
    bool interactable;
};

// Walks the UI in drawing order: every active canvas (Canvas::Active()), each depth first, parents
// before children. Inactive entities and their subtrees are skipped; a nested canvas is left to its
// own turn.
class UITree {
public:
    template <class F>
    static void Walk(F&& visit) {
        for (Canvas* c : Canvas::Active()) WalkNode(c->GetEntity(), 1.0f, true, true, visit);
    }

    // What the groups above an entity (and its own) give it, walking up to its canvas.
    static UIVisit Inherited(Entity& entity);
    // Draws the UI: on every visible entity, its enabled drawables in component order, with the
    // alpha of its groups. Installed as the renderer's UI walker.
    static void Draw(Renderer& renderer);

private:
    template <class F>
    static void WalkNode(Entity& e, float alpha, bool blocks, bool interactable, F& visit) {
        for (const auto& c : e.Components()) {
            if (auto* g = Entity::As<CanvasGroup>(c.get()); g && g->IsEnabled()) {
                alpha *= g->alpha;
                blocks = blocks && g->blocksRaycasts;
                interactable = interactable && g->interactable;
            }
        }
        visit(UIVisit{e, alpha, blocks, interactable});
        for (Node* child : e.GetNode().Children()) {
            Entity& ce = child->GetEntity();
            if (!ce.ActiveSelf() || ce.IsDestroyed()) continue;
            if (auto* nested = ce.GetComponent<Canvas>(); nested && nested->IsEnabled()) continue;
            WalkNode(ce, alpha, blocks, interactable, visit);
        }
    }
};

}  // namespace engine
