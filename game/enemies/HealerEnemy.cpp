/*
 * Start fixes the strength of one heal, the first Update or HealNeighbours call records the
 * neighbours with their hit points, and every full interval after that tops the same units up
 * towards the recorded values. The list is taken once, so a unit that comes to stand next to the
 * healer later gets nothing. The ring plays only after a round that mended someone.
 */
#include "game/enemies/HealerEnemy.h"

#include <algorithm>

#include "engine/core/Entity.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/enemies/EnemyIntroPanel.h"
#include "game/frame/SaveSystem.h"
#include "game/grid/BubbleHolder.h"
#include "game/units/BubbleController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(HealerEnemy)

void HealerEnemy::Awake() { unit = GetComponent<BubbleController>(); }

void HealerEnemy::Start() {
    power = SaveSystem::saveData.EnemyPowerUp(healAmount);
    EnemyIntroPanel::e_MeetEnemy.InvokeIfServed("Healer");
    if (pulse) pulse->GetEntity().SetActive(false);
}

// Who is next to it, and their hit points, when the battle began (every unit has started by the
// first frame's Update, its power-up applied).
void HealerEnemy::TakeRoll() {
    // Set before the holder is checked: a healer without a holder at this moment keeps an empty
    // list, and no later call tries again.
    rollTaken = true;
    BubbleHolder* holder = unit ? unit->GetBubbleHolder() : nullptr;
    if (!holder) return;
    size_t n = 0;
    for (BubbleHolder* next : holder->ReturnAllNeighbours()) {
        BubbleController* other = next ? next->GetBubble() : nullptr;
        if (!other || other->isPlayer || n == patients.size()) continue;
        patients[n++] = Patient{other, other->currentHitPoints};
    }
}

void HealerEnemy::Update() {
    if (!rollTaken) TakeRoll();
    if (!unit || unit->IsDying() || interval <= 0.0f) return;
    clock += engine::Time::Delta();
    if (clock < interval) return;
    // Subtracting keeps the overshoot: with an interval of 3, a clock at 3.1 goes on from 0.1.
    clock -= interval;
    if (HealNeighbours() > 0) Pulse();
}

int HealerEnemy::HealNeighbours() {
    if (!rollTaken) TakeRoll();
    if (!unit || unit->IsDying()) return 0;
    int mended = 0;
    for (const Patient& p : patients) {
        BubbleController* other = p.unit;
        if (!other || other->IsDying() || !other->GetEntity().ActiveInHierarchy()) continue;
        // A unit recorded at 20 and now at 16 misses 4, so a power of 6 heals just 4.
        const float missing = p.startHitPoints - other->currentHitPoints;
        if (missing <= 0.0f) continue;
        other->Heal(std::min(power, missing));
        ++mended;
    }
    return mended;
}

void HealerEnemy::Pulse() {
    if (!pulse) return;
    engine::Entity& ring = pulse->GetEntity();
    ring.SetActive(true);
    engine::Tweens::Kill(ring);
    ring.GetNode().SetLocalScale(glm::vec3(0.6f));
    pulse->color.a = 0.9f;
    engine::Tweens::Scale(ring.GetNode(), 2.4f, 0.6f);
    engine::Tweens::Fade(ring, pulse->color.a, 0.0f, 0.6f).OnComplete([&ring] { ring.SetActive(false); });
}

}  // namespace game
