/*
 * Rates one battle from whether it was won, whether a danger signal came during it and how long it
 * took. Start notes the clock, the danger signal sets a flag, and the first game-over signal turns
 * both into the result that star requests read. Signals are handled only between OnEnable and
 * OnDisable.
 */
#include "game/campaign/BattleStarsController.h"

#include <algorithm>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/frame/GameManager.h"
#include "game/frame/SaveSystem.h"
#include "game/front/DangerZoneController.h"

namespace game {

ENGINE_REGISTER_COMPONENT(BattleStarsController)

constinit const Subscriptions<BattleStarsController> BattleStarsController::kSubscriptions{
    Serve<DangerZoneController::e_OnDangerZoneStateChange, &BattleStarsController::OnDangerZoneStateChange>{},
    Serve<GameManager::e_GameOver, &BattleStarsController::OnBattleEnd>{},
    Serve<e_GetBattleStars, &BattleStarsController::GetBattleStars>{},
};

void BattleStarsController::OnEnable() { kSubscriptions.Apply(this); }

void BattleStarsController::OnDisable() { kSubscriptions.Undo(this); }

void BattleStarsController::Start() { startedAt = engine::Time::Elapsed(); }

void BattleStarsController::OnDangerZoneStateChange(bool inDanger) {
    if (inDanger && !ended) warned = true;
}

void BattleStarsController::OnBattleEnd(bool win, BubbleController*) {
    if (ended) return;  // the first end signal decides, as it does for the battle
    ended = true;
    const int level = StarRules::LevelIndexOf(GetScene().Name());
    result = StarRules::Judge(win, warned, engine::Time::Elapsed() - startedAt, ParFor(level));
    // A result without stars leaves the record alone, and nothing is saved unless RecordBest
    // returns true.
    if (result.Count() > 0 && StarRules::RecordBest(SaveSystem::saveData.campaignSaveData, level, result.Count()))
        SaveSystem::Save();
}

float BattleStarsController::ParFor(int levelIndex) const {
    if (parSeconds.empty()) return 0.0f;
    // Level 1 and anything below it use entry 0; with three entries, level 5 gives 4, cut to 2.
    const size_t i = static_cast<size_t>(std::max(levelIndex, 1) - 1);
    return parSeconds[std::min(i, parSeconds.size() - 1)];
}

}  // namespace game
