#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

// Keeps the active children of its node in one row centred on the node, `spacing` canvas pixels
// apart (centre to centre), in hierarchy order. Hidden children leave no gap: the battle's purchase
// slots of locked kinds are switched off on the first frame, and the shown ones close up. Only the
// children's x changes. It arranges every frame, before anything is drawn.
class RowLayout : public Component {
public:
    float spacing = 150.0f;

    void OnEnable() override;
    void Update() override;
    void Arrange();

    static void Describe(TypeBuilder<RowLayout>& t) {
        t.Field("spacing", &RowLayout::spacing).Method("Arrange", &RowLayout::Arrange);
    }
};

}  // namespace engine
