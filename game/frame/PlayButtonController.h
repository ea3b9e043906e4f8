#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

// The main menu's play button: the next battle, "Level " + levelIndex.
class PlayButtonController : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<PlayButtonController>& t) {
        t.Method("Play", &PlayButtonController::Play);
    }
    void Play();
};

}  // namespace game
