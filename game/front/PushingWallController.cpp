/*
 * Moves the wall, turns damage into money and runs its collapse, which ends in the game-over hook
 * being called with a win. Hooks drive it from outside while it is enabled: the danger zone
 * switches it between full and half speed, and game over stops it. TakeDamage pays, updates label
 * and picture, then hands over to Death once no hit points remain. Two flags guard the end:
 * stopped holds the speed at 0 against later speed changes, and collapsed lets the death sequence
 * run once.
 */
#include "game/front/PushingWallController.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/tween/Tweens.h"
#include "game/frame/GameManager.h"
#include "game/frame/GameTypes.h"
#include "game/frame/SaveSystem.h"
#include "game/front/DangerZoneController.h"
#include "game/hud/UIManager.h"
#include "game/units/BubbleController.h"
#include "game/sound/GameSounds.h"

namespace game {

namespace {
using SpeedForZone = void (PushingWallController::*)(bool);
// ChangeSpeed is overloaded, so its bare name would not say which one to serve; the typed constant
// picks the bool overload for the table below.
constexpr SpeedForZone kChangeSpeedForZone = &PushingWallController::ChangeSpeed;
}  // namespace

void PushingWallController::Describe(engine::TypeBuilder<PushingWallController>& t) {
    t.Needs<engine::Collider2D>();
    t.Field("direction", &PushingWallController::direction)
        .Field("speed", &PushingWallController::speed)
        .Field("maxHitPoints", &PushingWallController::maxHitPoints)
        .Field("healthText", &PushingWallController::healthText)
        .Field("wallCollider", &PushingWallController::wallCollider).Required()
        .Field("deathEffect", &PushingWallController::deathEffect)
        .Field("hitEffect", &PushingWallController::hitEffect)
        .Field("modelHolder", &PushingWallController::modelHolder)
        .Field("targetPoint", &PushingWallController::targetPoint).Required()
        .Field("wallSpriteView", &PushingWallController::wallSpriteView)
        .Field("wallSprites", &PushingWallController::wallSprites)
        .Method("Death", &PushingWallController::Death);
}

constinit const Subscriptions<PushingWallController> PushingWallController::kSubscriptions{
    Serve<e_GetPushingWall, &PushingWallController::ReturnPushingWall>{},
    Serve<GameManager::e_GameOver, &PushingWallController::Stop>{},
    Serve<DangerZoneController::e_OnDangerZoneStateChange, kChangeSpeedForZone>{},
};

void PushingWallController::OnEnable() {
    kSubscriptions.Apply(this);
}

void PushingWallController::OnDisable() {
    kSubscriptions.Undo(this);
}

void PushingWallController::Awake() {
    // Past the first round the wall grows with the rounds (wallLaterRoundsPowerUpPercentage).
    const SaveData& save = SaveSystem::saveData;
    // The growth has to be applied before Start copies maxHitPoints into currentHitPoints, or the
    // wall would begin below its maximum.
    maxHitPoints = SaveData::Grown(maxHitPoints, save.LaterRoundsWallFactor(), 100);
}

void PushingWallController::Start() {
    currentHitPoints = maxHitPoints;
    // Game over can arrive before Start, so the flag is honoured here too instead of setting the
    // wall moving.
    currentSpeed = stopped ? 0.0f : speed;
    ShowHitPoints();
}

void PushingWallController::Update() {
    engine::Node& node = GetNode();
    node.SetPosition(node.Position() + direction * currentSpeed * engine::Time::Delta());
}

// Replaces the base speed, so a later danger report halves the new value: after ChangeSpeed(4.0f),
// a report of true gives 2.
void PushingWallController::ChangeSpeed(float newSpeed) {
    speed = newSpeed;
    currentSpeed = stopped ? 0.0f : newSpeed;
}

void PushingWallController::ChangeSpeed(bool slower) {
    if (stopped) return;
    // Halves the base and not the current speed, so repeated reports do not add up: with speed 4,
    // true gives 2 however often it comes, and false gives 4 again.
    currentSpeed = slower ? speed * 0.5f : speed;
}

void PushingWallController::Stop(bool /*win*/, BubbleController* /*bubble*/) {
    stopped = true;
    currentSpeed = 0.0f;
}

void PushingWallController::TakeDamage(float damage) {
    // A collapsed wall takes no more hits: it would pay negative money and collapse again.
    if (collapsed) return;
    // Must come before the subtraction below, because the payment is capped by the hit points
    // still there: a hit of 50 on a wall with 30 left pays 30. Halves round to the even number, so
    // 2.5 pays 2.
    if (UIManager::e_SpawnCurrency.IsServed())
        UIManager::e_SpawnCurrency.Invoke(true, game::RoundHalfEven(std::min(currentHitPoints, damage)),
                                          GetNode().Position());
    ShakeLabel();
    GameSounds::Play(Cue::WallHit);
    currentHitPoints -= damage;
    ShowHitPoints();
    UpdateWallVisuals();
    if (hitEffect) hitEffect->Play();
    if (currentHitPoints <= 0.0f) {
        if (healthText) healthText->GetEntity().SetActive(false);
        Death();
    }
}

void PushingWallController::ShakeLabel() {
    if (!healthText) return;
    engine::Node& label = healthText->GetNode();
    // The two axes are staggered: x shrinks for 0.1 s, then grows back while y, delayed by 0.1 s,
    // shrinks. The callbacks refer to the label's node itself and not to a local, so that node has
    // to outlive the tweens.
    engine::Tweens::ScaleX(label, 0.8f, 0.1f).OnComplete([&label] { engine::Tweens::ScaleX(label, 1.0f, 0.1f); });
    engine::Tweens::ScaleY(label, 0.8f, 0.1f).SetDelay(0.1f).OnComplete([&label] {
        engine::Tweens::ScaleY(label, 1.0f, 0.1f);
    });
}

void PushingWallController::ShowHitPoints() {
    if (!healthText) return;
    healthText->SetText(BubbleController::HitPointsText(currentHitPoints));
}

// Divides the health share into equal steps, one per picture. With 4 pictures a step is 0.25, so
// 60 of 100 gives 0.6 / 0.25 - 1 = 1.4 and index 1, while full health gives 3. Below one step the
// result is 0; a maximum of 0 counts as no health, and no pictures gives -1.
int PushingWallController::WallSpriteIndex(float hitPoints, float maxHitPoints, int count) {
    if (count <= 0) return -1;
    const float t = maxHitPoints == 0.0f ? 0.0f : std::clamp(hitPoints / maxHitPoints, 0.0f, 1.0f);
    const float s = 1.0f / static_cast<float>(count);
    if (t < s) return 0;
    return std::clamp(game::RoundHalfEven(t / s - 1.0f), 0, count - 1);
}

void PushingWallController::UpdateWallVisuals() {
    const int index = WallSpriteIndex(currentHitPoints, maxHitPoints, static_cast<int>(wallSprites.size()));
    if (index < 0 || !wallSpriteView) return;
    wallSpriteView->SetSprite(wallSprites[static_cast<size_t>(index)]);
}

void PushingWallController::Death() {
    if (collapsed) return;
    // Set before any effect starts, since Death can be reached from TakeDamage and also under its
    // registered name.
    collapsed = true;
    GameSounds::Play(Cue::WallCollapse);
    if (deathEffect) {
        // Detached first, so that hiding the model cannot hide the effect along with it if it sits
        // below the model.
        deathEffect->GetNode().SetParent(nullptr, true);
        deathEffect->Play();
    }
    if (wallCollider) wallCollider->SetEnabled(false);
    // With no model to shrink there is no tween to wait for, so the win is reported at once
    // instead of after half a second.
    if (!modelHolder) {
        GameManager::e_GameOver.InvokeIfServed(true, nullptr);
        return;
    }
    // The callback uses this component and modelHolder when the tween ends, so both must still
    // exist then.
    engine::Tweens::Scale(*modelHolder, 0.0f, 0.5f).OnComplete([this] {
        modelHolder->GetEntity().SetActive(false);
        GameManager::e_GameOver.InvokeIfServed(true, nullptr);
    });
}

ENGINE_REGISTER_COMPONENT(PushingWallController)

}  // namespace game
