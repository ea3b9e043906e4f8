#pragma once
#include <string>

#include "engine/core/Fields.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/UIText.h"

// Counts presses of a button bound to Bump and shows the count (the button of the Demo sample scene).
class ClickCounter : public engine::Component {
public:
    engine::UIText* label = nullptr;
    std::string prefix = "Pressed ";
    engine::ParticleEffect* effect = nullptr;   // played on every press, if set
    int count = 0;

    void Start() override;
    void Bump();

    static void Describe(engine::TypeBuilder<ClickCounter>& t) {
        t.Field("label", &ClickCounter::label).Required()
            .Field("prefix", &ClickCounter::prefix)
            .Field("effect", &ClickCounter::effect)
            .Field("count", &ClickCounter::count)
            .Method("Bump", &ClickCounter::Bump);
    }

private:
    void Show();
};
