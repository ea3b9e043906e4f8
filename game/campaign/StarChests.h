#pragma once
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "game/frame/CampaignSaveData.h"

namespace game {

// One chest of a chapter: it opens once the chapter's best stars reach `stars`, and pays `gems` times
// the chapter's number.
struct ChestTier {
    int stars = 0;
    int gems = 0;

    static void Describe(engine::TypeBuilder<ChestTier>& t) {
        t.Field("stars", &ChestTier::stars).Field("gems", &ChestTier::gems);
    }
};

// One chapter's battles, by their battle scene numbers ("Level 7" is 7), in the order played.
struct ChapterSpan {
    int number = 1;
    std::string title;
    std::vector<int> levels;
};

// The chests at star totals in each chapter; each pays once, kept in the save by its id.
class StarChests {
public:
    // The sum of the best stars of the chapter's battles.
    static int ChapterStars(const CampaignSaveData& campaign, const ChapterSpan& chapter);
    // "chapter2-10": chapter 2's chest at 10 stars.
    static std::string Id(int chapter, int stars);
    static bool IsOpened(const CampaignSaveData& campaign, const std::string& id);
    // The first tier of the chapter not yet opened, or -1 when all are.
    static int NextTier(const CampaignSaveData& campaign, const ChapterSpan& chapter, const std::vector<ChestTier>& tiers);
    // The next tier is reached by the chapter's stars.
    static bool Ready(const CampaignSaveData& campaign, const ChapterSpan& chapter, const std::vector<ChestTier>& tiers);
    // Opens the next tier when it is ready: marks it opened and returns its gems (0 when none was ready).
    // The caller credits the gems and saves.
    static int Open(CampaignSaveData& campaign, const ChapterSpan& chapter, const std::vector<ChestTier>& tiers);
};

}  // namespace game
