/*
 * Checks that pools of units, arrows and plain nodes can be set up from scene JSON and that the
 * holders follow the life of their scene. The fixture writes a template into a scratch asset
 * folder and points the content root there; tests then load a scene and read the result through a
 * holder's static instance or its node. Loading fills the pool entries and records errors, while
 * the copies are made later, on the first step or by a direct call to Initialize. The
 * registrations at the end let scenes name these components by type.
 */
#include "game/pools/UnitsPooler.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/content/Content.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "game/combat/ProjectileController.h"
#include "game/pools/ProjectilePooler.h"
#include "game/pools/TransformPooler.h"
#include "game/units/BubbleController.h"
#include "support/TestWorld.h"

using namespace game;

using nlohmann::json;

namespace {

// A component holding a node pool, to show the single-template records are editor-set too.
class MarkerPools : public engine::Component {
public:
    TransformPooler markers;
    static void Describe(engine::TypeBuilder<MarkerPools>& t) { t.Field("markers", &MarkerPools::markers); }
};

// Scenes for these tests read their templates from a scratch assets folder.
class PoolHoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = std::filesystem::temp_directory_path() / ("pool_holders_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "templates" / "units");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before a scene reads it.
        std::ofstream(root / "templates" / "units" / "DaggerPlayer.json")
            << R"({"name": "DaggerPlayer", "components": [{"type": "BubbleController"}]})";
        engine::Content::SetRoot(root);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Wraps one entry in a scene with a single holder, whose id "pools" the entry itself can refer
    // to; errors name the entry as Pools[0].
    static json UnitsScene(json poolEntry) {
        return {{"entities",
                 {{{"id", "pools"},
                   {"components", {{{"type", "UnitsPooler"}, {"unitsPooler", {{"Pools", {poolEntry}}}}}}}}}}};
    }

    test::TestWorld world;
    std::filesystem::path root;  // the world's asset folder for its run
};

TEST_F(PoolHoldersTest, TheUnitsPoolIsConfiguredByTheSceneAndBuiltOnItsFirstFrame) {
    world.AddSceneJson("Battle", UnitsScene(json::parse(R"({"Tag": "Dagger", "PoolType": "Dagger",
        "objectToPool": "@units/DaggerPlayer", "amountToPool": 20, "Expandable": true, "ExpandAmount": 0})")));
    world.Load("Battle");
    ASSERT_TRUE(world.loadErrors.empty()) << world.loadErrors.front();

    UnitsPooler* holder = UnitsPooler::instance;
    ASSERT_NE(holder, nullptr) << "set on creation";
    auto& pool = holder->unitsPooler;
    ASSERT_EQ(pool.Pools.size(), 1u);
    const auto& entry = pool.Pools[0];
    EXPECT_EQ(entry.Tag, "Dagger");
    EXPECT_EQ(entry.PoolType, BubbleType::Dagger);
    EXPECT_EQ(entry.amountToPool, 20);
    EXPECT_TRUE(entry.Expandable);
    EXPECT_EQ(entry.ExpandAmount, 0);
    // The @ name was resolved against the scratch folder's templates, to the file
    // units/DaggerPlayer.json.
    ASSERT_NE(entry.objectToPool, nullptr);
    EXPECT_EQ(entry.objectToPool->GetEntity().name, "DaggerPlayer");
    EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Dagger), std::nullopt) << "kinds are built on the first frame";

    world.Step();
    // No value means the kind has not been built; 0 means it is built with no copy in use.
    EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Dagger), 0);
    engine::Node* kindNode = holder->GetNode().Find("Dagger");
    ASSERT_NE(kindNode, nullptr);
    EXPECT_EQ(kindNode->ChildCount(), 20);
    EXPECT_EQ(entry.PooledObjects.size(), 20u);
    for (BubbleController* copy : entry.PooledObjects) {
        // The template itself stays out of the pool, which holds inactive copies of it.
        EXPECT_NE(copy, entry.objectToPool);
        EXPECT_FALSE(copy->GetEntity().ActiveSelf());
    }
}

TEST_F(PoolHoldersTest, TheArrowsPoolWorksTheSameWithATemplateOfTheScene) {
    // Without the @, objectToPool is the id of an entity in the same scene, here the inactive
    // arrow.
    world.AddSceneJson("Battle", json::parse(R"({"entities": [
        {"id": "arrow", "active": false, "components": [{"type": "CircleCollider2D", "isTrigger": true},
                                                         {"type": "ProjectileController"}]},
        {"id": "pools", "components": [{"type": "ProjectilePooler", "projectilePooler": {"Pools": [
            {"Tag": "Arrows", "PoolType": "ArrowEnemy", "objectToPool": "arrow", "amountToPool": 3}]}}]}]})"));
    world.Load("Battle");
    ASSERT_TRUE(world.loadErrors.empty()) << world.loadErrors.front();
    ASSERT_NE(ProjectilePooler::instance, nullptr);
    world.Step();

    auto& pool = ProjectilePooler::instance->projectilePooler;
    // Takes one of the three arrows out; it comes back active and stays under the kind's node, and
    // the count in use becomes 1.
    ProjectileController* arrow = pool.UpdateFromPool(ProjectileType::ArrowEnemy, 1, {1.0f, 2.0f, 0.0f}).Single();
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->GetEntity().ActiveSelf());
    EXPECT_EQ(arrow->GetNode().Parent(), ProjectilePooler::instance->GetNode().Find("Arrows"));
    EXPECT_EQ(pool.GetActivePooledObjects(ProjectileType::ArrowEnemy), 1);
    EXPECT_EQ(pool.GetActivePooledObjects(ProjectileType::ArrowPlayer), std::nullopt);
}

TEST_F(PoolHoldersTest, ABrokenPoolEntryIsReportedByField) {
    struct Case {
        const char* entry;
        const char* expected;
    };
    // Each entry breaks one thing: an enum name, a number, a missing id, an entity without the
    // component, and a key that does not exist.
    const Case cases[] = {
        {R"({"PoolType": "Dragon"})", "unknown value \"Dragon\""},
        {R"({"amountToPool": "many"})", "amountToPool"},
        {R"({"objectToPool": "nowhere"})", "no entity with id 'nowhere'"},
        {R"({"objectToPool": "pools"})", "has no BubbleController"},
        {R"({"Size": 3})", "unknown field"},
    };
    engine::LogCapture log;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The check reads the first item, so errors of the previous case must go.
        world.loadErrors.clear();
        world.AddSceneJson(c.entry, UnitsScene(json::parse(c.entry)));
        world.Load(c.entry);
        ASSERT_FALSE(world.loadErrors.empty());
        const std::string& error = world.loadErrors.front();
        EXPECT_NE(error.find("unitsPooler.Pools[0]"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
        world.Step();  // the holder still starts without crashing
    }
}

TEST_F(PoolHoldersTest, AHolderClearsItsInstanceOnlyWhileItIsTheInstance) {
    engine::Scene& scene = world.LoadWith([](engine::Scene&) {});
    UnitsPooler& first = scene.CreateEntity("First").AddComponent<UnitsPooler>();
    EXPECT_EQ(UnitsPooler::instance, &first);
    UnitsPooler& second = scene.CreateEntity("Second").AddComponent<UnitsPooler>();
    EXPECT_EQ(UnitsPooler::instance, &second) << "the newest holder takes over";

    // Ends the older holder while the newer one is the instance; clearing the pointer without a
    // comparison would lose the second.
    scene.Destroy(first.GetEntity());
    world.Step();
    EXPECT_EQ(UnitsPooler::instance, &second);

    ProjectilePooler& arrows = scene.CreateEntity("Arrows").AddComponent<ProjectilePooler>();
    EXPECT_EQ(ProjectilePooler::instance, &arrows);
    scene.Unload();  // unloading the scene ends both
    EXPECT_EQ(UnitsPooler::instance, nullptr);
    EXPECT_EQ(ProjectilePooler::instance, nullptr);
}

TEST_F(PoolHoldersTest, ANodePoolIsEditorSetWithItsParent) {
    world.AddSceneJson("Markers", json::parse(R"({"entities": [
        {"id": "marker", "active": false},
        {"id": "shelf"},
        {"id": "pools", "components": [{"type": "MarkerPools", "markers": {"m_Pool":
            {"Tag": "Markers", "objectToPool": "marker", "amountToPool": 2, "Expandable": false, "m_Parent": "shelf"}}}]}]})"));
    engine::Scene& scene = world.Load("Markers");
    ASSERT_TRUE(world.loadErrors.empty()) << world.loadErrors.front();
    MarkerPools* pools = scene.Find("pools")->GetComponent<MarkerPools>();
    auto& item = pools->markers.m_Pool;
    // A node pool takes the entity's node itself, so no component is needed on the template.
    EXPECT_EQ(item.objectToPool, &scene.Find("marker")->GetNode());
    EXPECT_FALSE(item.Expandable);

    // MarkerPools has no start step that builds its pool, so the test does it; the parent "shelf"
    // from the JSON is then replaced by a node named after the tag, under the holder.
    pools->markers.Initialize(&pools->GetNode());
    EXPECT_EQ(item.m_Parent, pools->GetNode().Find("Markers")) << "the node pool always makes its own parent";
    EXPECT_EQ(item.PooledObjects.size(), 2u);
}

}  // namespace

ENGINE_REGISTER_COMPONENT(MarkerPools)
// The unit and arrow components register themselves once they exist; registering here too is harmless.
ENGINE_REGISTER_COMPONENT(BubbleController)
ENGINE_REGISTER_COMPONENT(ProjectileController)
