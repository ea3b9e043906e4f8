#include "game/frame/SaveData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

void SaveData::ResetData() {
    playerData.playerCurrencySaveData.currentGold = 0;
    playerData.playerCurrencySaveData.currentGems = 0;
}

namespace {

// Where a battle past the first round stands: its round (1 for the first after the wrap) and its
// scene's distance from the last battle; nothing in the first round or without the rounds' growth.
struct LaterRound {
    int round = 0;
    int toLast = 0;
};

LaterRound Locate(const SaveData& save) {
    const LevelSaveData& levels = save.playerData.levelSaveData;
    const int level = levels.fakeLevel;
    const int total = levels.totalLevel;
    if (save.enemiesPowerUpPerRound < 0 || total < LevelSaveData::kWrapLevel || level <= total) return {};
    const int roundLength = total - LevelSaveData::kWrapLevel + 1;
    return {1 + (level - total - 1) / roundLength, total - std::clamp(levels.levelIndex, 1, total)};
}

// A climb at `percentage` a battle to the round's last battle against the first round's climb: 1 when
// they climb at the same rate (or the percentage is unset).
double Tilt(const SaveData& save, int percentage, int toLast) {
    if (percentage < 0 || toLast == 0) return 1.0;
    const double first = 1.0 + save.enemiesPowerUpPercentage / 100.0;
    const double later = 1.0 + percentage / 100.0;
    return std::pow(first / later, toLast);
}

// The lift of a round's opening battles (roundStartPowerUpPercentage): full at the first battle of the
// first round after the wrap, fading linearly to 1 at the round's last battle, and a 1/round³ share of it
// in later rounds.
double RoundStart(const SaveData& save, const LaterRound& at) {
    const int span = save.playerData.levelSaveData.totalLevel - LevelSaveData::kWrapLevel;
    if (save.roundStartPowerUpPercentage <= 0 || at.round == 0 || at.toLast == 0 || span <= 0) return 1.0;
    const double round = at.round;  // its cube overflows an int from round 1291 on
    const double weight = std::min(1.0, static_cast<double>(at.toLast) / span) / (round * round * round);
    return std::pow(1.0 + save.roundStartPowerUpPercentage / 100.0, weight);
}

}  // namespace

float SaveData::EnemyPowerUp(float templateValue) const {
    const LevelSaveData& levels = playerData.levelSaveData;
    const auto rate = static_cast<float>(enemiesPowerUpPercentage);
    const LaterRound at = Locate(*this);
    if (at.round == 0) {
        const int level = levels.fakeLevel;
        return game::CompoundSteps(templateValue, rate, level > 1 ? level - 1 : 0);
    }
    // Past the first round the battles are "Level 5" to the last again: each starts from the strength
    // its scene had in the first round, raised once more for every round since by the slower growth.
    const int scene = std::clamp(levels.levelIndex, 1, levels.totalLevel);
    const float firstRound = game::CompoundSteps(templateValue, rate, scene - 1);
    const float rounds = game::CompoundSteps(firstRound, static_cast<float>(enemiesPowerUpPerRound), at.round);
    const double tilt = Tilt(*this, laterRoundsPowerUpPercentage, at.toLast) * RoundStart(*this, at);
    if (tilt == 1.0) return rounds;
    constexpr double kMax = std::numeric_limits<float>::max();
    return static_cast<float>(std::clamp(static_cast<double>(rounds) * tilt, -kMax, kMax));
}

double SaveData::LaterRoundsFactor() const {
    const LaterRound at = Locate(*this);
    if (at.round == 0) return 1.0;
    return std::pow(1.0 + enemiesPowerUpPerRound / 100.0, at.round) * Tilt(*this, laterRoundsPowerUpPercentage, at.toLast) *
           RoundStart(*this, at);
}

double SaveData::LaterRoundsWallFactor() const {
    const LaterRound at = Locate(*this);
    return at.round == 0 ? 1.0 : Tilt(*this, wallLaterRoundsPowerUpPercentage, at.toLast);
}

float SaveData::LaterRoundsCoins(float value) const {
    const LaterRound at = Locate(*this);
    if (at.round == 0) return value;
    const float walls = Grown(value, Tilt(*this, wallLaterRoundsPowerUpPercentage, at.toLast), coinsPowerUpShare);
    return Grown(walls, std::pow(1.0 + enemiesPowerUpPerRound / 100.0, at.round), coinsPowerUpPerRoundShare);
}

float SaveData::Grown(float value, double factor, int sharePercent) {
    if (sharePercent == 0 || factor == 1.0) return value;
    constexpr double kMax = std::numeric_limits<float>::max();
    const double grown = static_cast<double>(value) * std::pow(factor, sharePercent / 100.0);
    if (std::isnan(grown)) return value;
    return static_cast<float>(std::clamp(grown, -kMax, kMax));
}

}  // namespace game
