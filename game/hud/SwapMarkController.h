#pragma once
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/Subscriptions.h"

namespace engine {
class Entity;
}

namespace game {

class BubbleController;
class UnitUIGamePlaySlotController;

// A purchase slot's swap mark: shown while a unit is loaded in the launcher and the slot is
// affordable, because buying then replaces the loaded unit (it pops, and its price is not returned).
class SwapMarkController : public engine::Component {
public:
    UnitUIGamePlaySlotController* slot = nullptr;
    engine::Entity* mark = nullptr;

    static void Describe(engine::TypeBuilder<SwapMarkController>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnChangeShooter(BubbleController* bubble);

private:
    static const Subscriptions<SwapMarkController> kSubscriptions;
    bool loaded = false;
};

}  // namespace game
