#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/Hook.h"
#include "game/frame/Subscriptions.h"

namespace engine {
class Collider2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class BubbleController;

// The band at the bottom: an enemy or the wall reaching it loses the battle. While the closest
// enemy is near, its colour fades to a warning colour, a gradient pulses and the wall goes at half
// speed. Falling units drop to its height.
class DangerZoneController : public engine::Component {
public:
    static inline Hook<DangerZoneController*()> e_GetDangerZoneController{"DangerZoneController.e_GetDangerZoneController"};
    static inline Hook<void(bool inDanger)> e_OnDangerZoneStateChange{"DangerZoneController.e_OnDangerZoneStateChange"};

    engine::SpriteRenderer* spriteView = nullptr;
    glm::vec4 originalColor{1.0f};
    glm::vec4 flashColor{1.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 currentColor{1.0f};
    BubbleController* closestEnemyBubble = nullptr;
    float flashActivationDistance = 0.0f;  // vertical distance within which the warning is on
    float flashSpeed = 0.0f;               // share of the colour difference closed per second
    float yDistance = 0.0f;
    engine::Node* gradientTransform = nullptr;  // shown only during a warning
    glm::vec3 gradientOriginalScale{1.0f};
    glm::vec2 gradientSize{0.0f, 1.0f};    // the gradient's y scale range: x low end, y high end
    float gradientSpeed = 0.0f;
    float currentValue = 0.0f;

    static void Describe(engine::TypeBuilder<DangerZoneController>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;

    DangerZoneController* ReturnDangerZoneController() { return this; }

    // The triangle wave: rises from 0 to `length` and falls back over a period of 2 `length` in `t`.
    static float Triangle(float t, float length);

private:
    static const Subscriptions<DangerZoneController> kSubscriptions;
    void FadeTowards(const glm::vec4& color);
    void GradientOff();
    void Report(bool warning);
};

}  // namespace game
