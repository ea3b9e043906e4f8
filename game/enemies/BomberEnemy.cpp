/*
 * Watches a unit frame by frame and, when it dies with no hit points left, hurts the player units
 * around its cell. While the unit lives, Update keeps holder current; the first dying frame sets
 * spent, so the choice to call BlowUp is made once. OnGameOver rules the blast out through
 * battleOver.
 */
#include "game/enemies/BomberEnemy.h"

#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleEffect.h"
#include "game/enemies/EnemyIntroPanel.h"
#include "game/frame/GameManager.h"
#include "game/frame/SaveSystem.h"
#include "game/grid/BubbleHolder.h"
#include "game/sound/GameSounds.h"
#include "game/units/BubbleController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(BomberEnemy)

constinit const Subscriptions<BomberEnemy> BomberEnemy::kSubscriptions{
    Serve<GameManager::e_GameOver, &BomberEnemy::OnGameOver>{},
};

void BomberEnemy::Awake() { unit = GetComponent<BubbleController>(); }

void BomberEnemy::OnEnable() { kSubscriptions.Apply(this); }

void BomberEnemy::OnDisable() { kSubscriptions.Undo(this); }

void BomberEnemy::Start() {
    power = SaveSystem::saveData.EnemyPowerUp(blastDamage);
    EnemyIntroPanel::e_MeetEnemy.InvokeIfServed("Bomber");
}

void BomberEnemy::OnGameOver(bool, BubbleController*) { battleOver = true; }

void BomberEnemy::Update() {
    if (!unit || spent) return;
    if (!unit->IsDying()) {
        holder = unit->GetBubbleHolder();
        if (fuse) {
            fuseClock += engine::Time::Delta();
            // The scale swings between 0.75 and 1.25, nearly three times per second of game time.
            fuse->SetLocalScale(glm::vec3(1.0f + 0.25f * std::sin(fuseClock * 18.0f)));
        }
        return;
    }
    // Beaten down (not cut loose, not ended with the battle): it blows up, once.
    spent = true;
    if (fuse) fuse->GetEntity().SetActive(false);
    if (unit->currentHitPoints <= 0.0f && !battleOver) BlowUp();
}

void BomberEnemy::BlowUp() {
    blown = true;
    if (blast) {
        engine::Node& at = blast->GetNode();
        const glm::vec3 where = GetNode().Position();
        // Detached, so the effect stays where it is whatever becomes of the bomber's node.
        at.SetParent(nullptr, true);
        at.SetPosition(where);
        blast->Play();
    }
    GameSounds::Play(Cue::WallHit);
    // Without a known cell the effect and sound still play, but nobody is hurt.
    if (!holder) return;
    for (BubbleHolder* next : holder->ReturnAllNeighbours()) {
        if (!next) continue;
        BubbleController* other = next->GetBubble();
        // Only player units are hit, so one bomber never sets off another through this blast.
        if (other && other->isPlayer && !other->IsDying()) other->TakeDamage(power);
    }
}

}  // namespace game
