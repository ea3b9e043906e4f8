#pragma once
#include <string>
#include <string_view>

#include "game/frame/CampaignSaveData.h"
#include "game/frame/LevelSaveData.h"

namespace game {

// What one battle earned: a star for the win, one for a win in which the danger zone never warned,
// one for a win within the battle's par time. A lost battle earns none.
struct BattleStars {
    bool won = false;
    bool calm = false;   // won, and the danger zone's warning never came on
    bool quick = false;  // won within the par time
    float seconds = 0.0f;
    float parSeconds = 0.0f;

    int Count() const { return won ? 1 + (calm ? 1 : 0) + (quick ? 1 : 0) : 0; }
};

// The star rules and the best result of every battle scene in the save record.
class StarRules {
public:
    static constexpr int kMaxStars = 3;

    // A par of 0 or less gives no par star.
    static BattleStars Judge(bool win, bool warned, float seconds, float parSeconds);

    // The best stars kept for the battle scene "Level `levelIndex`" (0 for one never won).
    static int Best(const CampaignSaveData& campaign, int levelIndex);
    // Keeps the better of the kept result and `stars`; true when the kept one rose.
    static bool RecordBest(CampaignSaveData& campaign, int levelIndex, int stars);

    // "Level 7" -> 7; 0 for a scene that is not a battle scene.
    static int LevelIndexOf(std::string_view sceneName);

    // Which pass through the battles the player is on: 1 for the first (shown battles 1 to
    // totalLevel), then one more for every totalLevel - 4 battles after the wrap to level 5.
    static int Round(const LevelSaveData& level);
    // "First round", "Second round", ... ("Round 11" on).
    static std::string RoundName(int round);
    // "1:25" for 85 seconds (rounded up to the whole second).
    static std::string Clock(float seconds);
};

}  // namespace game
