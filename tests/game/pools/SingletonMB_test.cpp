/*
 * Checks how SingletonMB hands the role of instance around: the first component takes it, a later
 * one destroys its own entity, and destroying the holder frees the role for the next. Static
 * counters show that Initialize and Shutdown run only for a component that really held the role.
 */
#include "game/pools/SingletonMB.h"

#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "engine/core/SceneManager.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

class TestSingleton : public SingletonMB<TestSingleton> {
public:
    static inline int initializes = 0;
    static inline int shutdowns = 0;
    void Initialize() override { ++initializes; }
    void Shutdown() override { ++shutdowns; }
};

class SingletonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Statics keep their values between tests in one process, so each test starts them from
        // zero.
        TestSingleton::initializes = 0;
        TestSingleton::shutdowns = 0;
    }
    test::TestWorld world;
};

TEST_F(SingletonTest, ASecondInstanceDestroysItsOwnEntity) {
    engine::Scene& scene = world.LoadWith([](engine::Scene&) {});
    TestSingleton& first = scene.CreateEntity("First").AddComponent<TestSingleton>();
    scene.CreateEntity("Second").AddComponent<TestSingleton>();
    world.Step();

    EXPECT_EQ(TestSingleton::Instance(), &first);
    EXPECT_EQ(scene.Find("Second"), nullptr);
    EXPECT_NE(scene.Find("First"), nullptr);
    EXPECT_EQ(TestSingleton::initializes, 1);
    EXPECT_EQ(TestSingleton::shutdowns, 0) << "the second never was the instance";
}

TEST_F(SingletonTest, DestroyingTheInstanceClearsItAndShutsDown) {
    engine::Scene& scene = world.LoadWith([](engine::Scene&) {});
    TestSingleton& first = scene.CreateEntity("First").AddComponent<TestSingleton>();
    scene.Destroy(first.GetEntity());
    world.Step();
    EXPECT_EQ(TestSingleton::Instance(), nullptr);
    EXPECT_EQ(TestSingleton::shutdowns, 1);

    TestSingleton& next = scene.CreateEntity("Next").AddComponent<TestSingleton>();
    // Checked without a step: the component takes the role as soon as it is added to an active
    // entity.
    EXPECT_EQ(TestSingleton::Instance(), &next) << "a new one may take over";
    EXPECT_EQ(TestSingleton::initializes, 2);
}

TEST_F(SingletonTest, DontDestroyKeepsTheInstanceAcrossSceneLoads) {
    world.AddScene("A", [](engine::Scene& s) {
        engine::Entity& e = s.CreateEntity("Keeper");
        e.AddComponent<TestSingleton>().DontDestroy = true;
    });
    world.AddScene("B", [](engine::Scene&) {});
    world.Load("A");
    TestSingleton* kept = TestSingleton::Instance();
    ASSERT_NE(kept, nullptr);

    world.Load("B");
    world.Step();
    // The same address, now in the persistent scene, shows that the object was moved and not
    // copied.
    EXPECT_EQ(TestSingleton::Instance(), kept);
    EXPECT_EQ(&kept->GetScene(), &engine::SceneManager::Persistent());
    EXPECT_EQ(TestSingleton::shutdowns, 0);
}

TEST_F(SingletonTest, TheFlagIsEditorSet) {
    engine::Scene& scene = world.LoadWith([](engine::Scene&) {});
    engine::Entity& e = scene.CreateEntity("Template");
    // Turned off before the component is added. An active template would take the role, and its
    // copy would then count as a second instance and destroy its own entity.
    e.SetActive(false);
    e.AddComponent<TestSingleton>().DontDestroy = true;
    engine::Entity& copy = scene.Instantiate(e);
    EXPECT_TRUE(copy.GetComponent<TestSingleton>()->DontDestroy);
}

}  // namespace

ENGINE_REGISTER_COMPONENT(TestSingleton)
