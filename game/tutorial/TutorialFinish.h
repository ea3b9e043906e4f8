#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace game {

// Ends the tutorial for good: later runs start in the main menu and skip its tutorial.
class TutorialFinish : public engine::Component {
public:
    static void Describe(engine::TypeBuilder<TutorialFinish>& t);

    void FinishTutorial();
};

}  // namespace game
