#pragma once
#include <string>
#include <vector>

namespace game {

// The journey through the battles: the best stars of every battle scene, the chests opened and the
// cosmetics owned and worn. A save from before it had none of these keys and loads with them empty.
struct CampaignSaveData {
    std::vector<int> levelStars;               // best stars (0-3) per battle scene; [0] is "Level 1"
    std::vector<std::string> openedChests;     // ids of the chests opened ("chapter2-10")
    std::vector<std::string> ownedCosmetics;   // ids of the launcher skins and arena banners owned
    std::string launcherSkin;                  // the skin worn; empty is the standard launcher
    std::string arenaBanner;                   // the banner flown; empty is none

    bool operator==(const CampaignSaveData&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("levelStars", self.levelStars);
        v("openedChests", self.openedChests);
        v("ownedCosmetics", self.ownedCosmetics);
        v("launcherSkin", self.launcherSkin);
        v("arenaBanner", self.arenaBanner);
    }
};

}  // namespace game
