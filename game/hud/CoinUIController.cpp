/*
 * Flies one currency icon in two legs chained by tween callbacks: MoveToUITarget pops it up,
 * FlyToTarget carries it to the counter and Arrive hands it back and credits it. The value travels
 * in the callbacks, the destination in `target`.
 */
#include "game/hud/CoinUIController.h"

#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "game/hud/UIManager.h"

namespace game {

ENGINE_REGISTER_COMPONENT(CoinUIController)

void CoinUIController::MoveToUITarget(int value, engine::Node* uiTarget) {
    target = uiTarget;
    engine::Node& node = GetNode();
    // A reused icon still has the scale its last flight ended with.
    node.SetLocalScale(glm::vec3(startScale));

    const glm::vec3 here = node.Position();
    engine::Tweens::Scale(node, startScale + (scaleUI - startScale) * 0.5f, 0.2f);
    engine::Tweens::MoveX(node, here.x + static_cast<float>(engine::Random::Range(-50, 50)), 0.2f);
    // Three tweens share the 0.2 seconds, but only this one has the callback, so the second leg
    // starts once.
    engine::Tweens::MoveY(node, here.y + 80.0f, 0.2f).OnComplete([this, value] { FlyToTarget(value); });
}

void CoinUIController::FlyToTarget(int value) {
    engine::Node& node = GetNode();
    // A missing counter leaves the icon where it popped; it still lands and credits.
    const glm::vec3 destination = target ? target->Position() : node.Position();
    engine::Tweens::Scale(node, scaleUI, VFXDuration);
    engine::Tweens::Move(node, destination, VFXDuration)
        .SetEase(engine::Ease::InOutQuad)
        .SetDelay(0.15f)
        .OnComplete([this, value] { Arrive(value); });
}

void CoinUIController::Arrive(int value) {
    if (sender)
        sender->ReturnIcon(*this);
    else
        GetScene().Destroy(GetEntity());
    UIManager::e_UpdateCurrency.InvokeIfServed(isMoney, value);
}

}  // namespace game
