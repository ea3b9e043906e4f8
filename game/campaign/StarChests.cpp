/*
 * Works out which chest of a chapter is next, whether its stars are reached and what it pays. The
 * opened ids in the save are the only state, so progress is found by searching them on each call.
 */
#include "game/campaign/StarChests.h"

#include <algorithm>
#include <limits>

#include "game/campaign/StarRules.h"

namespace game {

int StarChests::ChapterStars(const CampaignSaveData& campaign, const ChapterSpan& chapter) {
    int sum = 0;
    for (int level : chapter.levels) sum += StarRules::Best(campaign, level);
    return sum;
}

std::string StarChests::Id(int chapter, int stars) {
    return "chapter" + std::to_string(chapter) + "-" + std::to_string(stars);
}

bool StarChests::IsOpened(const CampaignSaveData& campaign, const std::string& id) {
    return std::find(campaign.openedChests.begin(), campaign.openedChests.end(), id) != campaign.openedChests.end();
}

int StarChests::NextTier(const CampaignSaveData& campaign, const ChapterSpan& chapter,
                         const std::vector<ChestTier>& tiers) {
    // Tiers open in list order. Two tiers with equal stars would share an id, and opening one
    // would mark both.
    for (size_t i = 0; i < tiers.size(); ++i)
        if (!IsOpened(campaign, Id(chapter.number, tiers[i].stars))) return static_cast<int>(i);
    return -1;
}

bool StarChests::Ready(const CampaignSaveData& campaign, const ChapterSpan& chapter, const std::vector<ChestTier>& tiers) {
    const int next = NextTier(campaign, chapter, tiers);
    return next >= 0 && ChapterStars(campaign, chapter) >= tiers[static_cast<size_t>(next)].stars;
}

int StarChests::Open(CampaignSaveData& campaign, const ChapterSpan& chapter, const std::vector<ChestTier>& tiers) {
    if (!Ready(campaign, chapter, tiers)) return 0;
    const ChestTier& tier = tiers[static_cast<size_t>(NextTier(campaign, chapter, tiers))];
    // Recording the id is what moves NextTier on to the following chest.
    campaign.openedChests.push_back(Id(chapter.number, tier.stars));
    // A 50 gem tier in chapter 3 pays 150. The wide product cannot overflow before it is capped.
    const long long gems = static_cast<long long>(std::max(tier.gems, 0)) * std::max(chapter.number, 1);
    return static_cast<int>(std::min<long long>(gems, std::numeric_limits<int>::max()));
}

}  // namespace game
