#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

// The pause panel: game time stops and the music is low while it is shown. Its buttons go to the
// menu or quit.
class PauseMenuController : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PauseMenuController>& t) {
        t.Method("ReturnToMainMenu", &PauseMenuController::ReturnToMainMenu).Method("Quit", &PauseMenuController::Quit);
    }
    void OnEnable() override;
    void OnDisable() override;

    void ReturnToMainMenu();
    void Quit();
};

}  // namespace game
