#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/ActiveToggle.h"
#include "game/frame/Subscriptions.h"

namespace game {

class BubbleController;

// Pauses a running battle when the window loses the focus or is minimised: the pause panel shows
// and all sound stops, and both stay so, even with the focus back, until the player taps Resume.
class FocusPauseController : public engine::Component {
public:
    engine::ActiveToggle* pauseToggle = nullptr;  // the toggle that shows the pause panel

    static void Describe(engine::TypeBuilder<FocusPauseController>& t) {
        t.Field("pauseToggle", &FocusPauseController::pauseToggle);
    }

    void OnEnable() override;
    void OnDisable() override;

    void OnFocus(bool focused);
    void OnGameOver(bool win, BubbleController* bubble);

private:
    static const Subscriptions<FocusPauseController> kSubscriptions;
    int focusListener = 0;
    bool battleOver = false;
};

}  // namespace game
