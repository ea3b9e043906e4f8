/*
 * Checks that an entity carrying DontDestroyOnLoad ends up in the persistent scene, children
 * included, and stays there when another scene replaces the one that made it. Scenes are
 * registered with the TestWorld first, then loaded and stepped, and the outcome is read from both
 * the persistent and the current scene.
 */
#include "game/pools/DontDestroyOnLoad.h"

#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "engine/core/SceneManager.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

class StartCounter : public engine::Component {
public:
    static inline int starts = 0;
    void Start() override { ++starts; }
};

TEST(DontDestroyOnLoad, ItsEntitySurvivesASceneLoadWhileOthersGo) {
    test::TestWorld world;
    // The counter is static and outlives a test, so it is zeroed before the scene is loaded.
    StartCounter::starts = 0;
    world.AddScene("A", [](engine::Scene& s) {
        // Kept is created between two counting entities, so a Start skipped on either side leaves
        // the total below 3.
        s.CreateEntity("Before").AddComponent<StartCounter>();
        engine::Entity& kept = s.CreateEntity("Kept");
        kept.AddComponent<DontDestroyOnLoad>();
        kept.AddComponent<StartCounter>();
        s.CreateEntity("Child", &kept.GetNode());
        s.CreateEntity("After").AddComponent<StartCounter>();
    });
    world.AddScene("B", [](engine::Scene&) {});
    world.Load("A");
    world.Step();
    EXPECT_EQ(StartCounter::starts, 3) << "moving an entity away must not skip anyone's first frame";

    world.Load("B");
    world.Step();
    engine::Scene& persistent = engine::SceneManager::Persistent();
    engine::Entity* kept = persistent.Find("Kept");
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept->GetNode().Find("Child"), nullptr);
    EXPECT_EQ(world.Scene().Find("Before"), nullptr);
    EXPECT_EQ(persistent.Find("Before"), nullptr);
}

TEST(DontDestroyOnLoad, ItIsKnownToContent) {
    test::TestWorld world;
    world.AddSceneJson("Json", {{"entities", {{{"name", "Music"}, {"components", {{{"type", "DontDestroyOnLoad"}}}}}}}});
    world.Load("Json");
    world.Step();
    EXPECT_TRUE(world.loadErrors.empty());
    EXPECT_NE(engine::SceneManager::Persistent().Find("Music"), nullptr);
}

}  // namespace

ENGINE_REGISTER_COMPONENT(StartCounter)
