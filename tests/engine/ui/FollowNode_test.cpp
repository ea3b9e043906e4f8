// A node that follows another one: it takes the target's world position plus its offset as soon as it
// is active and on every frame after, through moving parents; without a target it stays put.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/ui/FollowNode.h"
#include "support/TestWorld.h"

namespace {

TEST(FollowNode, StaysAtTheTargetPlusItsOffsetAsTheTargetMoves) {
    test::TestWorld world;
    world.AddSceneJson("Follow", {{"entities",
                                   {{{"id", "row"}, {"position", {500, 150}}, {"children", {{{"id", "slot"}, {"position", {-75, 0}}}}}},
                                    {{"id", "finger"}, {"position", {1, 2}},
                                     {"components", {{{"type", "FollowNode"}, {"target", "slot"}, {"offset", {-30, 130}}}}}},
                                    {{"id", "loose"}, {"position", {7, 8}}, {"components", {{{"type", "FollowNode"}}}}}}}});
    world.Load("Follow");
    // A follower without a target is a content error; the scene still runs and it stays put.
    EXPECT_EQ(world.loadErrors, std::vector<std::string>{"Follow: entity 'loose': field 'FollowNode.target': required, but not set"});
    engine::Scene& scene = world.Scene();
    engine::Node& finger = scene.Find("finger")->GetNode();
    EXPECT_EQ(finger.Position(), glm::vec3(395, 280, 0)) << "placed on activation, before any frame";

    scene.Find("row")->GetNode().SetLocalX(600);  // the row moves its children
    scene.Find("slot")->GetNode().SetLocalY(10);
    world.Step();
    EXPECT_EQ(finger.Position(), glm::vec3(495, 290, 0));

    world.Step(3);
    EXPECT_EQ(scene.Find("loose")->GetNode().Position(), glm::vec3(7, 8, 0));
}

}  // namespace
