#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

// A home button: time runs again and the main menu loads.
class HomeButtonController : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<HomeButtonController>& t) {
        t.Method("ReturnToMainMenu", &HomeButtonController::ReturnToMainMenu);
    }
    void ReturnToMainMenu();
};

}  // namespace game
