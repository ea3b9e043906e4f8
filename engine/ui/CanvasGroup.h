#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

// Groups a UI subtree: `alpha` multiplies the alpha of everything under it; with `blocksRaycasts`
// false the pointer passes through the subtree (no hits, no presses, not "over UI"); with
// `interactable` false no button under it can be pressed. An alpha of 0 alone still blocks.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;
    bool blocksRaycasts = true;
    bool interactable = true;

    static void Describe(TypeBuilder<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Field("interactable", &CanvasGroup::interactable);
    }
};

}  // namespace engine
