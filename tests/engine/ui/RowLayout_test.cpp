// A row layout keeps its shown children centred on its node, evenly spaced, and closes up the gaps
// that hidden children leave.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/RowLayout.h"
#include "support/TestWorld.h"

namespace {

using nlohmann::json;

struct RowWorld {
    test::TestWorld world;
    explicit RowWorld(int children) {
        json kids = json::array();
        for (int i = 0; i < children; ++i)
            kids.push_back({{"id", "c" + std::to_string(i)}, {"position", {999, 7}}});
        world.AddSceneJson("Row", {{"entities", {{{"id", "row"}, {"position", {540, 150}},
                                                  {"components", {{{"type", "RowLayout"}, {"spacing", 150}}}},
                                                  {"children", kids}}}}});
        world.Load("Row");
        world.Step();
    }
    engine::Entity& Child(int i) { return *world.Scene().Find("c" + std::to_string(i)); }
    float X(int i) { return Child(i).GetNode().LocalPosition().x; }
};

TEST(RowLayout, ShownChildrenAreCentredAndHiddenOnesLeaveNoGap) {
    RowWorld w(4);
    EXPECT_FLOAT_EQ(w.X(0), -225.0f);
    EXPECT_FLOAT_EQ(w.X(3), 225.0f);
    EXPECT_FLOAT_EQ(w.Child(0).GetNode().LocalPosition().y, 7.0f);  // only x is laid out

    w.Child(0).SetActive(false);
    w.Child(2).SetActive(false);
    w.world.Step();
    EXPECT_FLOAT_EQ(w.X(1), -75.0f);
    EXPECT_FLOAT_EQ(w.X(3), 75.0f);

    w.Child(1).SetActive(false);
    w.world.Step();
    EXPECT_FLOAT_EQ(w.X(3), 0.0f);  // a single child sits on the node
    EXPECT_FLOAT_EQ(w.Child(3).GetNode().Position().x, 540.0f);

    w.Child(0).SetActive(true);  // shown again, it takes its place in hierarchy order
    w.world.Step();
    EXPECT_FLOAT_EQ(w.X(0), -75.0f);
    EXPECT_FLOAT_EQ(w.X(3), 75.0f);
}

}  // namespace
