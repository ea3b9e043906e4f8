#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

// A restart button outside the end panel: time runs again and the battle starts afresh.
class RestartButtonController : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<RestartButtonController>& t) {
        t.Method("Restart", &RestartButtonController::Restart);
    }
    void Restart();
};

}  // namespace game
