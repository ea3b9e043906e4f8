#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/UIText.h"
#include "game/frame/GameTypes.h"
#include "game/frame/Subscriptions.h"

namespace game {

class BubbleController;
class UIManager;

// Supply coins: a player who has spent everything is never left watching a battle. While the battle
// goes on with the launcher empty, no shot in flight and no slot of a fighting kind affordable (the
// money unit cannot fight), after `delaySeconds` a coin flies from the launcher to the money counter
// every `periodSeconds`, each worth `percentOfCheapest` percent of the cheapest fighting slot's price,
// until one is affordable. The `hint` text shows while they come. `percentOfCheapest` 0 pays nothing.
class IdleIncomeController : public engine::Component {
public:
    UIManager* hud = nullptr;  // the HUD whose slots and money are watched
    float delaySeconds = 3.0f;
    float periodSeconds = 1.0f;
    std::int32_t percentOfCheapest = 0;
    engine::UIText* hint = nullptr;

    static void Describe(engine::TypeBuilder<IdleIncomeController>& t) {
        t.Field("hud", &IdleIncomeController::hud)
            .Field("delaySeconds", &IdleIncomeController::delaySeconds)
            .Field("periodSeconds", &IdleIncomeController::periodSeconds)
            .Field("percentOfCheapest", &IdleIncomeController::percentOfCheapest)
            .Field("hint", &IdleIncomeController::hint);
    }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Hook handlers: anything the player does starts the wait again; the battle's end stops the coins.
    void OnBuy(BubbleType bubbleType, engine::Node* startPos);
    void OnShot(BubbleController* unit);
    void OnGameOver(bool win, BubbleController* bubble);

    // The price of the cheapest shown slot of a fighting kind, or 0 when none shows.
    std::int32_t CheapestFighter() const;
    // One payment towards it: percentOfCheapest percent of `cheapest`, at least one coin.
    static std::int32_t Payment(std::int32_t cheapest, std::int32_t percent);
    // Seconds of the current idle stretch (0 while the player has something to do).
    float IdleSeconds() const { return idleFor; }

private:
    static const Subscriptions<IdleIncomeController> kSubscriptions;
    bool Idle() const;
    void ShowHint(bool show);

    float idleFor = 0.0f;
    float paidAt = 0.0f;  // idleFor at the last payment
    bool battleOver = false;
    BubbleController* lastShot = nullptr;
};

}  // namespace game
