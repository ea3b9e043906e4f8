#include "engine/ui/UITree.h"

namespace engine {

UIVisit UITree::Inherited(Entity& entity) {
    UIVisit v{entity, 1.0f, true, true};
    for (Entity* e = &entity; e; e = e->Parent()) {
        for (const auto& c : e->Components()) {
            if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && g->IsEnabled()) {
                v.alpha *= g->alpha;
                v.blocksRaycasts = v.blocksRaycasts && g->blocksRaycasts;
                v.interactable = v.interactable && g->interactable;
            }
        }
    }
    return v;
}

}  // namespace engine
