#pragma once
#include <string>

#include "engine/core/Fields.h"
#include "engine/render/ParticleEffect.h"
#include "engine/ui/UIText.h"

namespace engine {

// Counts presses of a button bound to Bump and shows the count (the demo scene's button).
class ClickCounter : public Component {
public:
    UIText* label = nullptr;
    std::string prefix = "Pressed ";
    ParticleEffect* effect = nullptr;   // played on every press, if set
    int count = 0;

    void Start() override;
    void Bump();

    static void Describe(TypeBuilder<ClickCounter>& t) {
        t.Field("label", &ClickCounter::label).Required()
            .Field("prefix", &ClickCounter::prefix)
            .Field("effect", &ClickCounter::effect)
            .Field("count", &ClickCounter::count)
            .Method("Bump", &ClickCounter::Bump);
    }

private:
    void Show();
};

}  // namespace engine
