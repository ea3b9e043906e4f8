/*
 * Asks the grid through a hook for three units to merge, lending it two scratch lists.
 */
#include "game/units/MergeSearch.h"

#include "game/grid/BubblesGridManager.h"

namespace game {

MergeSearch::MergeSearch() {
    holders.reserve(64);
    units.reserve(8);
}

bool MergeSearch::FindGroup(BubbleController* unit, BubbleHolder* holder, std::array<BubbleController*, 3>& group) {
    holders.clear();
    units.clear();
    std::vector<BubbleController*>* found =
        BubblesGridManager::e_GetSimilarBubbles.Invoke(unit, holder, 3, holders, units);
    if (!found || found->size() != 3) return false;
    // Copied out before the lists are cleared, since the result may refer to one of them.
    group = {(*found)[0], (*found)[1], (*found)[2]};
    holders.clear();
    units.clear();
    return true;
}

}  // namespace game
