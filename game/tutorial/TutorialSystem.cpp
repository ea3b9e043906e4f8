#include "game/tutorial/TutorialSystem.h"

namespace game {

void TutorialSystem::Describe(engine::TypeBuilder<TutorialSystem>& t) {
    t.Field("tutorialObjectControllers", &TutorialSystem::tutorialObjectControllers).Method("Advance", &TutorialSystem::Advance);
}

constinit const Subscriptions<TutorialSystem> TutorialSystem::kSubscriptions{
    Serve<e_Advance, &TutorialSystem::Advance>{},
};

void TutorialSystem::OnEnable() { kSubscriptions.Apply(this); }

void TutorialSystem::OnDisable() { kSubscriptions.Undo(this); }

void TutorialSystem::Start() {
    if (tutorialObjectControllers.empty()) return;
    currentTutorialObjectController = tutorialObjectControllers[static_cast<size_t>(currentTutorialObjectIndex)];
    running = true;
    Advance();
}

void TutorialSystem::Advance() {
    if (!running) return;  // an empty sequence, or its first frame has not come yet
    const int count = static_cast<int>(tutorialObjectControllers.size());
    while (true) {
        TutorialObjectController* step = currentTutorialObjectController;
        // An empty place in the list counts as a step that is done.
        if (step && !step->isOpened) {
            step->StartTutorialObject();
            return;
        }
        if (step && !step->isClosed) {
            step->CloseTutorialObject();
            return;
        }
        if (currentTutorialObjectIndex >= count - 1) {
            currentTutorialObjectIndex = count;  // the sequence is over; the last step stays current
            return;
        }
        ++currentTutorialObjectIndex;
        currentTutorialObjectController = tutorialObjectControllers[static_cast<size_t>(currentTutorialObjectIndex)];
    }
}

ENGINE_REGISTER_COMPONENT(TutorialSystem)

}  // namespace game
