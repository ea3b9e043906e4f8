/*
 * Sets the finished flag in the shared save data and saves at once, so that it outlasts this run.
 */
#include "game/tutorial/TutorialFinish.h"

#include "game/frame/SaveSystem.h"

namespace game {

void TutorialFinish::Describe(engine::TypeBuilder<TutorialFinish>& t) {
    t.Method("FinishTutorial", &TutorialFinish::FinishTutorial);
}

void TutorialFinish::FinishTutorial() {
    SaveSystem::saveData.finishedTutorial = true;
    SaveSystem::Save();
}

ENGINE_REGISTER_COMPONENT(TutorialFinish)

}  // namespace game
