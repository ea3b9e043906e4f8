#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/Subscriptions.h"

namespace game {

class BubbleController;

// One step of a tutorial sequence. It knows whether it has been opened and closed, can hold
// game time at 0 while it is open, and can ask the sequencer to move on some seconds after it closes.
// While active it closes itself, without advancing, when the battle ends.
class TutorialObjectController : public engine::Component {
public:
    bool isOpened = false;
    bool isClosed = false;
    bool advanceOnComplete = false;
    float closeAdvanceWait = 0.0f;

    static void Describe(engine::TypeBuilder<TutorialObjectController>& t);

    virtual void StartTutorialObject();
    virtual void CloseTutorialObject();
    // For the step's own controls: asks for an advance while the step is open.
    void AdvanceCondition();
    // The delayed call after a close with advanceOnComplete.
    void OnCloseAdvance();
    // The game-over handler; both arguments are ignored.
    void StopTutorial(bool b, BubbleController* bubbleController);

    void OnEnable() override;
    void OnDisable() override;

protected:
    TutorialObjectController() = default;
    // An open step that holds time and goes away (its scene unloads) gives time back, so the next
    // scene does not start frozen.
    void ReleaseTimeIfHeld();

    bool stopTimeOnOpen = false;

private:
    static const Subscriptions<TutorialObjectController> kSubscriptions;
    bool holdsTime = false;  // opened with stopTimeOnOpen and not closed since
};

}  // namespace game
