/*
 * Looks up an enemy target each frame, compares its height with the zone's, and from that drives
 * the sprite's colour, the gradient's pulse and the warning hook, which the wall answers by
 * changing its speed. Contact with the trigger is a separate path that ends the game or pops a
 * money unit. Start has to come before Update, because it captures the colour and scale that the
 * effects return to.
 */
#include "game/front/DangerZoneController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/frame/GameManager.h"
#include "game/grid/BubblesManager.h"
#include "game/units/BubbleController.h"

namespace game {

void DangerZoneController::Describe(engine::TypeBuilder<DangerZoneController>& t) {
    t.Needs<engine::Collider2D>();
    t.Field("spriteView", &DangerZoneController::spriteView)
        .Field("flashColor", &DangerZoneController::flashColor)
        .Field("flashActivationDistance", &DangerZoneController::flashActivationDistance)
        .Field("flashSpeed", &DangerZoneController::flashSpeed)
        .Field("gradientTransform", &DangerZoneController::gradientTransform)
        .Field("gradientSize", &DangerZoneController::gradientSize)
        .Field("gradientSpeed", &DangerZoneController::gradientSpeed);
}

constinit const Subscriptions<DangerZoneController> DangerZoneController::kSubscriptions{
    Serve<e_GetDangerZoneController, &DangerZoneController::ReturnDangerZoneController>{},
};

void DangerZoneController::OnEnable() {
    kSubscriptions.Apply(this);
}

void DangerZoneController::OnDisable() {
    kSubscriptions.Undo(this);
}

void DangerZoneController::Start() {
    if (spriteView) originalColor = spriteView->color;
    currentColor = originalColor;
    if (gradientTransform) gradientOriginalScale = gradientTransform->LocalScale();
}

// With length 2 the period is 4: t = 1 gives 1, t = 2 gives the peak 2, and t = 5 wraps to 1 and
// gives 1. Because floor rounds down, a negative t wraps into the period too: -1 becomes 3 and
// gives 1.
float DangerZoneController::Triangle(float t, float length) {
    if (!(length > 0.0f)) return 0.0f;  // no height to swing over
    const float period = 2.0f * length;
    const float r = std::clamp(t - period * std::floor(t / period), 0.0f, period);
    return length - std::fabs(r - length);
}

// Closes a share of the remaining gap, so the change slows as it nears the goal: flashSpeed 5 at
// 0.02 seconds a frame moves a tenth of what is left. The clamp keeps a long frame from
// overshooting.
void DangerZoneController::FadeTowards(const glm::vec4& color) {
    const glm::vec4 d = currentColor - color;
    if (d.x * d.x + d.y * d.y + d.z * d.z + d.w * d.w < 9.9999994e-11f) return;
    const float k = std::clamp(flashSpeed * engine::Time::Delta(), 0.0f, 1.0f);
    currentColor = currentColor + (color - currentColor) * k;
    if (spriteView) spriteView->color = currentColor;
}

void DangerZoneController::GradientOff() {
    if (!gradientTransform) return;
    gradientTransform->GetEntity().SetActive(false);
    gradientTransform->SetLocalScale(glm::vec3(gradientOriginalScale.x, gradientSize.x, gradientOriginalScale.z));
}

void DangerZoneController::Report(bool warning) { e_OnDangerZoneStateChange.InvokeIfServed(warning); }

void DangerZoneController::Update() {
    const glm::vec3 position = GetNode().Position();
    closestEnemyBubble = BubblesManager::e_GetAttackTarget.InvokeIfServed(position, true);
    if (!closestEnemyBubble) {
        GradientOff();
        FadeTowards(originalColor);
        // currentColor keeps its partly faded value, so a warning that starts soon after fades on
        // from there.
        if (spriteView) spriteView->color = originalColor;  // no enemy left: back at once
        Report(false);
        return;
    }
    yDistance = std::fabs(closestEnemyBubble->GetNode().Position().y - position.y);
    if (yDistance <= flashActivationDistance) {
        FadeTowards(flashColor);
        // With gradientSize (1, 3), gradientSpeed 2 and 1.5 seconds elapsed, Triangle(3, 2) is 1
        // and the height is 2. If the high end isn't above the low end, the height stays at
        // gradientSize.x.
        currentValue = gradientSize.x + Triangle(engine::Time::Elapsed() * gradientSpeed, gradientSize.y - gradientSize.x);
        if (gradientTransform) {
            gradientTransform->GetEntity().SetActive(true);
            gradientTransform->SetLocalScale(glm::vec3(gradientOriginalScale.x, currentValue, gradientOriginalScale.z));
        }
        // Sent every frame, not just on a change, so a wall that has just been given a new base
        // speed is halved again at the next report.
        Report(true);
    } else {
        GradientOff();
        FadeTowards(originalColor);
        Report(false);
    }
}

void DangerZoneController::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Entity& entity = other.GetEntity();
    if (BubbleController* unit = entity.GetComponent<BubbleController>(); unit && !unit->isPlayer) {
        if (unit->bubbleType != BubbleType::Money)
            GameManager::e_GameOver.InvokeIfServed(false, unit);
        else
            unit->Death(true, false);  // a money unit simply pops, paying nothing
    }
    // Tested apart from the unit check because the wall carries the tag; the null tells the
    // handler that no unit caused the loss.
    if (entity.CompareTag("Gate")) GameManager::e_GameOver.InvokeIfServed(false, nullptr);
}

ENGINE_REGISTER_COMPONENT(DangerZoneController)

}  // namespace game
