/*
 * Judges battles, keeps the best star count of each level and formats round names and times. Level
 * numbers start at 1 and are stored at number minus one; a level past the end of the list reads as
 * 0 stars.
 */
#include "game/campaign/StarRules.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace game {

BattleStars StarRules::Judge(bool win, bool warned, float seconds, float parSeconds) {
    BattleStars s;
    s.seconds = seconds;
    s.parSeconds = parSeconds;
    s.won = win;
    s.calm = win && !warned;
    s.quick = win && parSeconds > 0.0f && seconds <= parSeconds;
    return s;
}

int StarRules::Best(const CampaignSaveData& campaign, int levelIndex) {
    if (levelIndex < 1 || static_cast<size_t>(levelIndex) > campaign.levelStars.size()) return 0;
    return std::clamp(campaign.levelStars[static_cast<size_t>(levelIndex - 1)], 0, kMaxStars);
}

bool StarRules::RecordBest(CampaignSaveData& campaign, int levelIndex, int stars) {
    stars = std::clamp(stars, 0, kMaxStars);
    // A bound on the list, so a wild scene number cannot make the save huge.
    constexpr int kMostLevels = 1000;
    // Results that do not beat the kept one stop here, so a result of 0 stars never lengthens the
    // list.
    if (levelIndex < 1 || levelIndex > kMostLevels || stars <= Best(campaign, levelIndex)) return false;
    if (campaign.levelStars.size() < static_cast<size_t>(levelIndex))
        campaign.levelStars.resize(static_cast<size_t>(levelIndex), 0);
    campaign.levelStars[static_cast<size_t>(levelIndex - 1)] = stars;
    return true;
}

int StarRules::LevelIndexOf(std::string_view sceneName) {
    constexpr std::string_view kPrefix = "Level ";
    if (!sceneName.starts_with(kPrefix)) return 0;
    const std::string_view digits = sceneName.substr(kPrefix.size());
    int index = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The number must fill the whole rest of the name: "Level 7b" gives 0, as does a number too
    // large for an int.
    if (error != std::errc() || end != digits.data() + digits.size() || index < 1) return 0;
    return index;
}

int StarRules::Round(const LevelSaveData& level) {
    const long long shown = level.fakeLevel, total = std::max(level.totalLevel, 1);
    if (shown <= total) return 1;
    const long long perRound = std::max(total - 4, 1LL);
    // With totalLevel 20 a later round is 16 battles long: 21 to 36 give round 2, and 37 gives (37
    // - 20 - 1) / 16 = 1, so round 3.
    return static_cast<int>(std::min<long long>(2 + (shown - total - 1) / perRound, 1000000));
}

std::string StarRules::RoundName(int round) {
    static const char* const kNames[] = {"First", "Second", "Third", "Fourth", "Fifth",
                                         "Sixth", "Seventh", "Eighth", "Ninth", "Tenth"};
    if (round >= 1 && round <= 10) return std::string(kNames[round - 1]) + " round";
    return "Round " + std::to_string(round);
}

std::string StarRules::Clock(float seconds) {
    // Rounding up comes before the split into minutes, so 59.2 seconds becomes 60 and reads
    // "1:00". The clamp keeps the cast within int range.
    const int whole = static_cast<int>(std::ceil(std::clamp(seconds, 0.0f, 359999.0f)));
    const int s = whole % 60;
    return std::to_string(whole / 60) + (s < 10 ? ":0" : ":") + std::to_string(s);
}

}  // namespace game
