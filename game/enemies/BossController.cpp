/*
 * Runs a stone-throwing timer, a hit point bar and a collapse from the state of the
 * PushingWallController on the same entity. Start fills a fixed pool of stones. Update refreshes
 * the bar, looks for the wall's fall and only then advances the clock towards HurlStone, whose
 * move tween calls Land at its end to deal the damage. The flag stopped, set at game over, ends
 * the throwing but still lets the wall collapse; collapsed ends both.
 */
#include "game/enemies/BossController.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"
#include "game/frame/GameManager.h"
#include "game/frame/SaveSystem.h"
#include "game/front/PushingWallController.h"
#include "game/grid/BubbleHolder.h"
#include "game/grid/BubblesGridManager.h"
#include "game/hud/UIManager.h"
#include "game/sound/GameSounds.h"
#include "game/units/BubbleController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(BossController)

constinit const Subscriptions<BossController> BossController::kSubscriptions{
    Serve<GameManager::e_GameOver, &BossController::OnGameOver>{},
};

void BossController::Describe(engine::TypeBuilder<BossController>& t) {
    t.Field("stoneInterval", &BossController::stoneInterval)
        .Field("firstStoneDelay", &BossController::firstStoneDelay)
        .Field("stoneDamage", &BossController::stoneDamage)
        .Field("stoneFlightSeconds", &BossController::stoneFlightSeconds)
        .Field("stones", &BossController::stones)
        .Field("chapterReward", &BossController::chapterReward)
        .Field("stoneTemplate", &BossController::stoneTemplate)
        .Required()
        .Field("crest", &BossController::crest)
        .Field("crestSprites", &BossController::crestSprites)
        .Field("hitPointsFill", &BossController::hitPointsFill)
        .Field("warning", &BossController::warning)
        .Field("warningSeconds", &BossController::warningSeconds)
        .Field("collapseDust", &BossController::collapseDust);
}

void BossController::Awake() { wall = GetComponent<PushingWallController>(); }

void BossController::OnEnable() { kSubscriptions.Apply(this); }

void BossController::OnDisable() { kSubscriptions.Undo(this); }

void BossController::Start() {
    power = SaveSystem::saveData.EnemyPowerUp(stoneDamage);
    // Starts the clock part way so the first stone has its own delay: with 7 and 5 it starts at 2
    // and reaches 7 after 5 seconds. A delay longer than the interval makes it negative, which
    // simply waits longer.
    clock = stoneInterval - firstStoneDelay;
    // Every stone of the battle, made now: a steady frame makes nothing.
    made = std::clamp(stones, 0, kMaxStones);
    if (!stoneTemplate) made = 0;
    for (int i = 0; i < made; ++i) {
        // Made without a parent, so a stone in flight does not move with the boss.
        engine::Entity& stone = GetScene().Instantiate(*stoneTemplate, nullptr);
        stone.SetActive(false);
        flights[static_cast<size_t>(i)].stone = &stone;
    }
    if (warning) {
        engine::Entity* shown = warning;
        shown->SetActive(true);
        engine::Node& node = shown->GetNode();
        node.SetLocalScale(glm::vec3(0.2f));
        engine::Tweens::Scale(node, 1.0f, 0.35f).SetEase(engine::Ease::OutQuad);
        // Both tweens drive the same scale; the delay of 3 seconds lets the 0.35 second growth
        // finish before the shrinking begins.
        engine::Tweens::Scale(node, 0.0f, 0.3f).SetDelay(warningSeconds).OnComplete([shown] { shown->SetActive(false); });
    }
    ShowHitPoints();
}

void BossController::OnGameOver(bool, BubbleController*) { stopped = true; }

void BossController::Update() {
    if (!wall || collapsed) return;
    ShowHitPoints();
    // Before the wall has started its hit points are not relied on: a 0 there would otherwise
    // count as a fall.
    if (wall->HasStarted() && wall->currentHitPoints <= 0.0f) {
        Collapse();
        return;
    }
    if (stopped || stoneInterval <= 0.0f) return;
    clock += engine::Time::Delta();
    if (clock < stoneInterval) return;
    // Subtracting keeps the surplus: at 7.02 the next wait starts from 0.02, so the rhythm does
    // not drift. The result of HurlStone is ignored, so a throw without a target or a free stone
    // is skipped, not retried.
    clock -= stoneInterval;
    HurlStone();
}

BubbleController* BossController::StrongestPlayerUnit() {
    // Despite its name, this event hands out the grid.
    BubblesGridManager* grid = BubblesGridManager::e_GetPushingWall.InvokeIfServed();
    if (!grid) return nullptr;
    BubbleController* best = nullptr;
    for (BubbleHolder* holder : grid->bubblesHolders) {
        BubbleController* unit = holder ? holder->GetBubble() : nullptr;
        if (!unit || !unit->isPlayer || unit->IsDying() || !unit->GetEntity().ActiveInHierarchy()) continue;
        if (!best || unit->currentHitPoints > best->currentHitPoints) best = unit;
    }
    return best;
}

bool BossController::HurlStone() {
    if (stopped || collapsed) return false;
    BubbleController* target = StrongestPlayerUnit();
    if (!target) return false;
    for (int i = 0; i < made; ++i) {
        Flight& f = flights[static_cast<size_t>(i)];
        if (f.flying) continue;
        f.flying = true;
        f.target = target;
        // Remembered so that Land can tell whether the unit has changed cells during the flight.
        f.holder = target->GetBubbleHolder();
        engine::Node& node = f.stone->GetNode();
        const glm::vec3 from = crest ? crest->GetNode().Position() : GetNode().Position();
        node.SetPosition(from);
        // The previous flight left the stone at full size, so each throw starts again from 0.6.
        node.SetLocalScale(glm::vec3(0.6f));
        f.stone->SetActive(true);
        // The stone flies to where the target stands now and does not follow it. The slot number
        // is captured, and Land looks the flight up by it.
        engine::Tweens::Move(node, target->GetNode().Position(), stoneFlightSeconds).SetEase(engine::Ease::InCubic).OnComplete([this, i] {
            Land(i);
        });
        engine::Tweens::Scale(node, 1.0f, stoneFlightSeconds);
        engine::Tweens::RotateBy(node, 540.0f, stoneFlightSeconds);
        GameSounds::Play(Cue::BowRelease);
        return true;
    }
    return false;
}

void BossController::Land(int slot) {
    Flight& f = flights[static_cast<size_t>(slot)];
    // The slot is freed before the checks below, so a stone that hits nobody can still be thrown
    // again.
    f.flying = false;
    f.stone->SetActive(false);
    BubbleController* target = f.target;
    f.target = nullptr;
    // The unit is hit if it is still that life in that cell; a unit gone meanwhile is spared.
    if (stopped || collapsed || !target || target->IsDying() || !target->GetEntity().ActiveInHierarchy() ||
        target->GetBubbleHolder() != f.holder)
        return;
    GameSounds::Play(Cue::WallHit);
    target->TakeDamage(power);
}

void BossController::ShowHitPoints() {
    if (!wall || wall->maxHitPoints <= 0.0f) return;
    // Shown full until the wall has started; the clamp keeps the bar within its frame if the hit
    // points go below 0 or above the maximum.
    const float full = wall->HasStarted() ? std::clamp(wall->currentHitPoints / wall->maxHitPoints, 0.0f, 1.0f) : 1.0f;
    if (hitPointsFill) {
        glm::vec3 scale = hitPointsFill->LocalScale();
        scale.x = full;
        hitPointsFill->SetLocalScale(scale);
    }
    if (crest && !crestSprites.empty()) {
        const size_t last = crestSprites.size() - 1;
        // With three pictures, full 1 gives 0, full 0.5 gives 1.5 and so picture 1, and full 0
        // gives 3, which is capped to 2.
        const size_t index = std::min(last, static_cast<size_t>((1.0f - full) * static_cast<float>(crestSprites.size())));
        // This runs every frame, so the picture is set only when it changes.
        if (crest->sprite != crestSprites[index]) crest->SetSprite(crestSprites[index]);
    }
}

void BossController::Collapse() {
    // Set first: Update then never gets here again, so the reward is paid once, and a stone whose
    // tween still ends does no damage in Land.
    collapsed = true;
    for (int i = 0; i < made; ++i) flights[static_cast<size_t>(i)].stone->SetActive(false);
    // Read before the crest is moved, as the dust, the drop and the reward all start from this
    // point.
    const glm::vec3 at = crest ? crest->GetNode().Position() : GetNode().Position();
    if (collapseDust) {
        engine::Node& dust = collapseDust->GetNode();
        dust.SetParent(nullptr, true);
        dust.SetPosition(at);
        collapseDust->Play();
    }
    if (crest) {
        engine::Node& face = crest->GetNode();
        face.SetParent(nullptr, true);
        engine::Tweens::RotateBy(face, 14.0f, 0.6f);
        // The crest tilts for 0.6 seconds, falls from 0.6 to 1.8 and shrinks from 1.6 to 2.1, so
        // it starts to vanish just before it lands.
        engine::Tweens::MoveY(face, at.y - 3.5f, 1.2f).SetDelay(0.6f).SetEase(engine::Ease::InBack);
        engine::Tweens::Scale(face, 0.0f, 0.5f).SetDelay(1.6f);
    }
    if (chapterReward > 0) UIManager::e_SpawnCurrency.InvokeIfServed(false, chapterReward, at);
}

}  // namespace game
