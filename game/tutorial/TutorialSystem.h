#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/Hook.h"
#include "game/frame/Subscriptions.h"
#include "game/tutorial/TutorialObjectController.h"

namespace game {

// The tutorial's step sequencer. Each advance opens the current step, or closes it, or moves past
// closed steps to the next unopened one and opens it. It starts on its first frame and ends silently
// after the last step.
class TutorialSystem : public engine::Component {
public:
    static inline Hook<void()> e_Advance{"TutorialSystem.e_Advance"};

    std::vector<TutorialObjectController*> tutorialObjectControllers;
    TutorialObjectController* currentTutorialObjectController = nullptr;
    int currentTutorialObjectIndex = 0;

    static void Describe(engine::TypeBuilder<TutorialSystem>& t);

    void Advance();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    static const Subscriptions<TutorialSystem> kSubscriptions;
    bool running = false;
};

}  // namespace game
