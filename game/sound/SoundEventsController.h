#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Subscriptions.h"

namespace engine {
class Node;
}

namespace game {

class BubbleController;

// Turns the game's events into sounds: it serves the notification hooks of the battle and the menu
// while active and plays the cue of each. One sits in the battle HUD and one in the main menu. It
// also lowers the music while an end panel shows.
class SoundEventsController : public engine::Component {
public:
    float dangerRepeat = 1.5f;  // seconds of game time between two warnings while a unit is in danger

    static void Describe(engine::TypeBuilder<SoundEventsController>& t) {
        t.Field("dangerRepeat", &SoundEventsController::dangerRepeat);
    }

    void OnEnable() override;
    void OnDisable() override;

    void OnBuyUnit(BubbleType bubbleType, engine::Node* startPos);
    void OnCurrency(bool isMoney, int amount);
    void OnStartAim();
    void OnChangeShooter(BubbleController* bubble);
    void OnRemoveUnit(BubbleController* unit);
    void OnDangerState(bool inDanger);
    void OnGameOver(bool win, BubbleController* bubble);
    void OnShowEndPanel(bool win);
    void OnStoreCurrency(int amount);
    void OnUnitPurchase(BubbleType bubbleType);

private:
    static const Subscriptions<SoundEventsController> kSubscriptions;
    bool ducked = false;
    bool inDanger = false;
    bool battleOver = false;  // the zone keeps reporting after the end; the alarm does not
    float lastWarning = 0.0f;
};

}  // namespace game
