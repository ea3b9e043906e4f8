// The live list keeps exactly the contents and order of a plain search-and-swap list, whatever the
// order items leave in and however a reader reorders it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/LiveInstances.h"

namespace {

struct Item {
    engine::LiveSlot slot;
};

TEST(LiveInstancesTest, MatchesASearchAndSwapListThroughEntersLeavesAndReorders) {
    std::vector<Item> items(40);
    engine::LiveInstances<Item> live;
    std::vector<Item*> model;  // the list as a search for the item and a swap with the last one keep it
    std::uint32_t seed = 12345;
    auto next = [&seed](std::uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 4000; ++step) {
        Item* item = &items[next(static_cast<std::uint32_t>(items.size()))];
        const std::uint32_t what = next(10);
        if (what < 5) {
            if (std::find(model.begin(), model.end(), item) == model.end()) model.push_back(item);
            live.Enter(item, item->slot);
        } else if (what < 9) {
            auto it = std::find(model.begin(), model.end(), item);
            if (it != model.end()) {
                *it = model.back();
                model.pop_back();
            }
            live.Leave(item, item->slot);
        } else {
            // A reader sorting the list in place (as the canvases' does).
            std::sort(live.List().begin(), live.List().end(), std::greater<>());
            std::sort(model.begin(), model.end(), std::greater<>());
        }
        ASSERT_EQ(live.All(), model) << "after step " << step;
        ASSERT_EQ(item->slot.registered, std::find(model.begin(), model.end(), item) != model.end());
    }
}

}  // namespace
