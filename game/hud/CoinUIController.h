#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Node.h"

namespace game {

class UIManager;

// A coin or gem icon flying from where the reward was earned to its counter; the currency is
// credited when it arrives, then the icon is gone: back to the HUD that sent it, for the next
// reward, or destroyed when nobody sent it.
class CoinUIController : public engine::Component {
public:
    float VFXDuration = 0.5f;
    float scaleUI = 1.0f;
    float startScale = 1.0f;
    bool isMoney = true;

    static void Describe(engine::TypeBuilder<CoinUIController>& t) {
        t.Field("VFXDuration", &CoinUIController::VFXDuration)
            .Field("scaleUI", &CoinUIController::scaleUI)
            .Field("startScale", &CoinUIController::startScale)
            .Field("isMoney", &CoinUIController::isMoney);
    }

    // Starts the flight (a pop, then the move to the counter) and returns at once.
    void MoveToUITarget(int value, engine::Node* uiTarget);

private:
    void FlyToTarget(int value);
    void Arrive(int value);

    engine::Node* target = nullptr;  // where this flight ends

public:
    UIManager* sender = nullptr;  // the HUD that keeps landed icons for reuse
    bool sentAsMoney = true;      // which of its lists this icon goes back to
};

}  // namespace game
