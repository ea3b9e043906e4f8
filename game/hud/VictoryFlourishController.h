#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"
#include "game/frame/Subscriptions.h"

namespace engine {
class CanvasGroup;
class ParticleEffect;
}  // namespace engine

namespace game {

class BubbleController;

// Fills the wait between the wall's collapse and the victory panel: a "VICTORY!" banner pops in and
// bursts of confetti go off over the field, all gone before the panel shows. It only looks: the
// battle's end and the panel keep their own timing.
class VictoryFlourishController : public engine::Component {
public:
    engine::CanvasGroup* banner = nullptr;
    std::vector<engine::ParticleEffect*> bursts;
    float burstInterval = 0.35f;  // seconds of game time between two bursts, in list order
    float showFor = 2.3f;         // seconds from the win to the banner's fade-out
    float fadeDuration = 0.3f;

    static void Describe(engine::TypeBuilder<VictoryFlourishController>& t);

    void OnEnable() override;
    void OnDisable() override;

    void OnGameOver(bool win, BubbleController* bubble);

private:
    engine::Routine Flourish();
    static const Subscriptions<VictoryFlourishController> kSubscriptions;
    bool played = false;
};

}  // namespace game
