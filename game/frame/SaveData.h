#pragma once
#include <string>
#include <vector>

#include "game/frame/CampaignSaveData.h"
#include "game/frame/PlayerSaveData.h"

namespace game {

// All progress of the player: the one record the game saves. Its starting state is the template
// asset "_SaveSystem/SaveData".
struct SaveData {
    std::string targetScene = "Home";  // kept and written; nothing reads it
    PlayerSaveData playerData;
    bool finishedTutorial = false;
    int enemiesPowerUpPercentage = 0;  // growth of enemies per battle, in percent
    // Growth per round once the first round (battles 1 to totalLevel) is over; -1: enemiesPowerUpPercentage
    // every battle all the way, which compounds beyond anything a player can meet.
    int enemiesPowerUpPerRound = -1;
    // The growth per battle inside the rounds after the first: each round climbs at this rate to its last
    // battle, whose enemies are its scene's first-round strength raised by enemiesPowerUpPerRound once a
    // round. -1: enemiesPowerUpPercentage, the first round's rate (each scene keeps its first-round share).
    int laterRoundsPowerUpPercentage = -1;
    // The share of that growth (in percent, as an exponent) the money enemies follow: their hit points,
    // and so what they pay.
    int moneyEnemiesPowerUpShare = 100;
    // The wall's climb inside the rounds after the first: the round's last battle keeps its scene's wall,
    // each battle before it has a wall as much stronger as this rate climbs slower than
    // enemiesPowerUpPercentage; -1: every wall stays its scene's.
    int wallLaterRoundsPowerUpPercentage = -1;
    // The share of the wall's growth (in percent, as an exponent) the battle's starting money and its
    // slots' prices follow (the wall pays for the damage done to it); 0: they stay.
    int coinsPowerUpShare = 0;
    // The share of the enemies' growth per round (enemiesPowerUpPerRound, in percent, as an exponent) the
    // same coin figures follow on top, so prices keep pace with what the money enemies pay; 0: they do not.
    int coinsPowerUpPerRoundShare = 0;
    // A lift for the enemies at the starts of the rounds after the first, in percent: a round's first
    // battle has its enemies this much stronger, the lift fades to nothing by the round's last battle, and
    // every round takes only 1/round³ of it (the first full, the second an eighth, ...), so the early rounds'
    // easy openings tighten while the later rounds, already near what a player can meet, barely move.
    // 0: no lift.
    int roundStartPowerUpPercentage = 0;
    // The tuning this record was made with: a save file older than the template has its tuning fields
    // brought up to date once, keeping the player's progress (SaveUpdate).
    int saveVersion = 0;
    std::vector<std::string> metEnemies;  // enemy behaviours whose introduction the player has seen
    CampaignSaveData campaignSaveData;  // stars, chests and cosmetics (absent from older saves)

    // Zeroes gold and gems (an authoring action; the running game never calls it).
    void ResetData();

    // An enemy's template strength (hit points or weapon damage) in this battle: when fakeLevel is
    // above 1, raised fakeLevel - 1 times by x <- x + x * enemiesPowerUpPercentage / 100. Past the
    // first round, when enemiesPowerUpPerRound is set: the scene's (levelIndex's) first-round strength,
    // raised once by enemiesPowerUpPerRound for every round of kWrapLevel..totalLevel since (and lifted
    // at a round's start by roundStartPowerUpPercentage).
    float EnemyPowerUp(float templateValue) const;
    // How many times stronger than in the first round this battle's enemies are: 1 in the first round
    // and without enemiesPowerUpPerRound.
    double LaterRoundsFactor() const;
    // How many times stronger than in the first round this battle's wall is (wallLaterRoundsPowerUpPercentage).
    double LaterRoundsWallFactor() const;
    // A coin figure of this battle (its starting money, a slot's price and that price's fall back):
    // `value` past the first round grown by coinsPowerUpShare of the wall's factor and by
    // coinsPowerUpPerRoundShare of the enemies' growth per round; `value` itself in the first round.
    float LaterRoundsCoins(float value) const;
    // `value` * factor ^ (sharePercent / 100): a value that follows a share of one of these factors.
    static float Grown(float value, double factor, int sharePercent);

    bool operator==(const SaveData&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("targetScene", self.targetScene);
        v("playerData", self.playerData);
        v("finishedTutorial", self.finishedTutorial);
        v("enemiesPowerUpPercentage", self.enemiesPowerUpPercentage);
        v("enemiesPowerUpPerRound", self.enemiesPowerUpPerRound);
        v("laterRoundsPowerUpPercentage", self.laterRoundsPowerUpPercentage);
        v("moneyEnemiesPowerUpShare", self.moneyEnemiesPowerUpShare);
        v("wallLaterRoundsPowerUpPercentage", self.wallLaterRoundsPowerUpPercentage);
        v("coinsPowerUpShare", self.coinsPowerUpShare);
        v("coinsPowerUpPerRoundShare", self.coinsPowerUpPerRoundShare);
        v("roundStartPowerUpPercentage", self.roundStartPowerUpPercentage);
        v("saveVersion", self.saveVersion);
        v("metEnemies", self.metEnemies);
        v("campaignSaveData", self.campaignSaveData);
    }
};

}  // namespace game
