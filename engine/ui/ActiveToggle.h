#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {

class Entity;

// Shows, hides or flips another entity from a button press ("toggle/ActiveToggle.Show"): the pause
// button opens the pause panel, its resume button closes it again.
class ActiveToggle : public Component {
public:
    Entity* target = nullptr;

    void Show();
    void Hide();
    void Toggle();

    static void Describe(TypeBuilder<ActiveToggle>& t) {
        t.Field("target", &ActiveToggle::target).Required()
            .Method("Show", &ActiveToggle::Show)
            .Method("Hide", &ActiveToggle::Hide)
            .Method("Toggle", &ActiveToggle::Toggle);
    }
};

}  // namespace engine
