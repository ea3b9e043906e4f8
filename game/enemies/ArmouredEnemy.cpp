/*
 * Takes blows on a unit's behalf and shows the wear as a run of pictures. Awake places this object
 * in the unit's damageGuard; each call of Absorbs then uses up one of hitsLeft, and the one that
 * reaches 0 throws the plate off.
 */
#include "game/enemies/ArmouredEnemy.h"

#include "engine/core/Entity.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyIntroPanel.h"
#include "game/units/BubbleController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(ArmouredEnemy)

void ArmouredEnemy::Awake() {
    unit = GetComponent<BubbleController>();
    hitsLeft = plateHits;
    if (unit) unit->damageGuard = this;
}

void ArmouredEnemy::Start() {
    EnemyIntroPanel::e_MeetEnemy.InvokeIfServed("Armoured");
    ShowPlate();
}

// Clears the guard only while it is still this one, so a guard set later by something else stays.
void ArmouredEnemy::OnDestroy() {
    if (unit && unit->damageGuard == this) unit->damageGuard = nullptr;
}

// The damage amount plays no part: a blow of 1 and one of 1000 each cost one hit. The blow that
// breaks the plate is absorbed too.
bool ArmouredEnemy::Absorbs(float) {
    if (hitsLeft <= 0) return false;
    --hitsLeft;
    if (hitsLeft == 0) BreakPlate();
    else ShowPlate();
    return true;
}

void ArmouredEnemy::ShowPlate() {
    if (!plate || plateSprites.empty() || plateHits <= 0) return;
    // Intact at full strength, the last (most cracked) picture on its last blow.
    const int taken = plateHits - hitsLeft;
    const int last = static_cast<int>(plateSprites.size()) - 1;
    // Five hits over three pictures give 0, 0, 1, 1, 2. A plate of one hit would divide by zero,
    // so it takes picture 0.
    const int index = plateHits > 1 ? taken * last / (plateHits - 1) : 0;
    plate->SetSprite(plateSprites[static_cast<size_t>(index > last ? last : index)]);
}

void ArmouredEnemy::BreakPlate() {
    if (shards) {
        engine::Node& at = shards->GetNode();
        const glm::vec3 where = at.Position();
        at.SetParent(nullptr, true);
        at.SetPosition(where);
        shards->Play();
    }
    if (!plate) return;
    engine::Entity& piece = plate->GetEntity();
    engine::Node& node = piece.GetNode();
    node.SetParent(nullptr, true);
    engine::Tweens::MoveY(node, node.Position().y - 1.2f, 0.5f).SetEase(engine::Ease::InCubic);
    engine::Tweens::RotateBy(node, -70.0f, 0.5f);
    engine::Tweens::Fade(piece, plate->color.a, 0.0f, 0.5f).OnComplete([&piece] { piece.SetActive(false); });
}

}  // namespace game
