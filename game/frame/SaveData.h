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
    // raised once by enemiesPowerUpPerRound for every round of kWrapLevel..totalLevel since.
    float EnemyPowerUp(float templateValue) const;

    bool operator==(const SaveData&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("targetScene", self.targetScene);
        v("playerData", self.playerData);
        v("finishedTutorial", self.finishedTutorial);
        v("enemiesPowerUpPercentage", self.enemiesPowerUpPercentage);
        v("enemiesPowerUpPerRound", self.enemiesPowerUpPerRound);
        v("saveVersion", self.saveVersion);
        v("metEnemies", self.metEnemies);
        v("campaignSaveData", self.campaignSaveData);
    }
};

}  // namespace game
