#pragma once
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "game/frame/Hook.h"
#include "game/frame/IDamageable.h"
#include "game/frame/Subscriptions.h"

namespace engine {
class Collider2D;
class ParticleEffect;
class SpriteRenderer;
class TextLabel;
}  // namespace engine

namespace game {

class BubbleController;

// The enemy wall that creeps down towards the player. Every point of damage pays a unit of money;
// when its hit points run out it collapses and the battle is won.
class PushingWallController : public engine::Component, public IDamageable {
public:
    static inline Hook<PushingWallController*()> e_GetPushingWall{"PushingWallController.e_GetPushingWall"};

    glm::vec3 direction{0.0f, -1.0f, 0.0f};  // travel per second at speed 1 (not normalised)
    float speed = 0.0f;                      // base speed; speed zones replace it
    float currentSpeed = 0.0f;               // speed, half of it, or 0
    float maxHitPoints = 0.0f;
    float currentHitPoints = 0.0f;           // may fall below 0
    engine::TextLabel* healthText = nullptr;
    engine::Collider2D* wallCollider = nullptr;  // tagged "Gate"; switched off at death
    engine::ParticleEffect* deathEffect = nullptr;
    engine::ParticleEffect* hitEffect = nullptr;
    engine::Node* modelHolder = nullptr;         // shrunk and hidden at death
    engine::Node* targetPoint = nullptr;         // what player weapons aim at and measure their reach to
    engine::SpriteRenderer* wallSpriteView = nullptr;
    std::vector<std::string> wallSprites;        // pictures from most damaged (0) to intact (last)

    static void Describe(engine::TypeBuilder<PushingWallController>& t);

    void OnEnable() override;
    void OnDisable() override;
    void Awake() override;
    void Start() override;
    void Update() override;

    void TakeDamage(float damage) override;
    // A speed zone's new speed.
    void ChangeSpeed(float newSpeed);
    // DangerZoneController.e_OnDangerZoneStateChange: half speed while an enemy is near the zone.
    void ChangeSpeed(bool slower);
    void Death();
    // GameManager.e_GameOver: the wall stops for good, whatever the outcome.
    void Stop(bool win, BubbleController* bubble);
    PushingWallController* ReturnPushingWall() { return this; }

    // The picture for the hit points left.
    void UpdateWallVisuals();
    // The index into wallSprites for `hitPoints` of `maxHitPoints` with `count` pictures.
    static int WallSpriteIndex(float hitPoints, float maxHitPoints, int count);

private:
    static const Subscriptions<PushingWallController> kSubscriptions;
    void ShowHitPoints();
    void ShakeLabel();

    bool stopped = false;
    bool collapsed = false;
};

}  // namespace game
