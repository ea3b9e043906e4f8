#pragma once
#include <array>
#include <vector>

namespace game {

class BubbleController;
class BubbleHolder;

// The search for a merge: three units of one kind, level and side, linked through their
// neighbours, starting at a unit's holder. Its scratch lists are kept, so a steady game
// allocates nothing here.
class MergeSearch {
public:
    MergeSearch();
    // Fills `group` and answers true when `unit` (in `holder`) has exactly three to merge.
    bool FindGroup(BubbleController* unit, BubbleHolder* holder, std::array<BubbleController*, 3>& group);

private:
    std::vector<BubbleHolder*> holders;
    std::vector<BubbleController*> units;
};

}  // namespace game
