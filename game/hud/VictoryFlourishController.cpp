/*
 * Plays a celebration for a won battle. Between OnEnable and OnDisable the game-over signal
 * reaches OnGameOver, which acts on the first one and, for a win, starts the Flourish routine.
 * Flourish pops the banner in, plays the bursts in turn and fades the banner out; its tweens run
 * beside the routine's own waits.
 */
#include "game/hud/VictoryFlourishController.h"

#include "engine/core/Entity.h"
#include "engine/render/ParticleEffect.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/frame/GameManager.h"

namespace game {

ENGINE_REGISTER_COMPONENT(VictoryFlourishController)

using engine::Tweens;

void VictoryFlourishController::Describe(engine::TypeBuilder<VictoryFlourishController>& t) {
    t.Field("banner", &VictoryFlourishController::banner)
        .Field("bursts", &VictoryFlourishController::bursts)
        .Field("burstInterval", &VictoryFlourishController::burstInterval)
        .Field("showFor", &VictoryFlourishController::showFor)
        .Field("fadeDuration", &VictoryFlourishController::fadeDuration);
}

constinit const Subscriptions<VictoryFlourishController> VictoryFlourishController::kSubscriptions{
    Serve<GameManager::e_GameOver, &VictoryFlourishController::OnGameOver>{},
};

void VictoryFlourishController::OnEnable() { kSubscriptions.Apply(this); }

void VictoryFlourishController::OnDisable() { kSubscriptions.Undo(this); }

void VictoryFlourishController::OnGameOver(bool win, BubbleController*) {
    // The end signal can come more than once; the battle ends at the first.
    if (played) return;
    // Set before win is tested, so a loss uses up the one chance as well.
    played = true;
    if (win && IsActiveAndEnabled()) StartRoutine(Flourish());
}

engine::Routine VictoryFlourishController::Flourish() {
    float elapsed = 0.0f;
    if (banner) {
        engine::Entity& entity = banner->GetEntity();
        entity.SetActive(true);
        banner->alpha = 1.0f;
        entity.GetNode().SetLocalScale(glm::vec3(0.2f));
        // Overshoots to 1.15, then settles at 1.0 after 0.4 s in total.
        Tweens::Scale(entity.GetNode(), 1.15f, 0.25f).OnComplete([&entity] {
            Tweens::Scale(entity.GetNode(), 1.0f, 0.15f).SetEase(engine::Ease::InOutQuad);
        });
    }
    for (engine::ParticleEffect* burst : bursts) {
        // An empty entry still takes up its interval, so the later bursts keep their timing.
        if (burst) burst->Play();
        co_await engine::WaitSeconds(burstInterval);
        elapsed += burstInterval;
    }
    // Waiting for the bursts counts towards showFor: four bursts at 0.35 s use 1.4 s, leaving 0.9
    // s of 2.3 s. If the bursts take longer, the fade starts right after the last interval.
    if (elapsed < showFor) co_await engine::WaitSeconds(showFor - elapsed);
    if (banner) {
        engine::CanvasGroup* group = banner;
        Tweens::Fade(group->GetEntity(), group->alpha, 0.0f, fadeDuration).OnComplete([group] {
            group->GetEntity().SetActive(false);
        });
    }
}

}  // namespace game
