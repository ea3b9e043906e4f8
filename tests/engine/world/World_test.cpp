// A world is one run: it starts with every service fresh and takes everything of its run down with it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/RunState.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/platform/AppFocus.h"
#include "engine/platform/Storage.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenPool.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace {

int resets = 0;
// Registered during static initialisation, before any test builds a world. The constant exists
// only for that side effect, so nothing reads it.
[[maybe_unused]] const bool kCounted = engine::RunState::Register([] { ++resets; });

// Changes one thing of every service, with a live scene holding a camera, a canvas and a tween.
void Dirty(test::TestWorld& world) {
    // What is changed here is what ExpectFresh checks, so a service added to one belongs in the
    // other too. The tween lasts ten seconds and is still active after the three frames that
    // follow.
    world.LoadWith([](engine::Scene& s) {
        engine::Entity& camera = s.CreateEntity("camera");
        camera.AddComponent<engine::Camera>();
        camera.AddComponent<engine::Canvas>();
        engine::Tweens::MoveX(camera.GetNode(), 5.0f, 10.0f);
    });
    world.Step(3);
    engine::Time::SetScale(0.5f);
    engine::Random::Seed(77);
    engine::Physics2D::IgnoreLayerCollision(3, 4, true);
    engine::Physics2D::SetQueriesHitTriggers(false);
    engine::AppFocus::Set(false);
    // Queued after the last step, so no frame takes it and the event is still waiting when the
    // world ends.
    engine::Input::QueuePress({10.0f, 20.0f});
}

// Holds both inside a newly made world and after the last one has ended, so the services must
// answer with their defaults even while no world exists.
void ExpectFresh() {
    EXPECT_EQ(engine::SceneManager::ActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::SceneCount(), 0);
    EXPECT_EQ(engine::SceneManager::LoadCount(), 0);
    EXPECT_EQ(engine::Camera::Main(), nullptr);
    EXPECT_TRUE(engine::Canvas::Active().empty());
    EXPECT_EQ(engine::TweenPool::Instance().ActiveCount(), 0);
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    EXPECT_EQ(engine::Time::FrameCount(), 0);
    EXPECT_EQ(engine::Random::CurrentSeed(), engine::Random::kDefaultSeed);
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(3, 4));
    EXPECT_TRUE(engine::Physics2D::QueriesHitTriggers());
    EXPECT_TRUE(engine::AppFocus::Has());
    EXPECT_FALSE(engine::Input::HasQueuedEvents());
}

TEST(WorldTest, EachWorldStartsFreshAndLeavesNothingBehind) {
    const int resetsBefore = resets;
    {
        test::TestWorld world;
        EXPECT_EQ(resets, resetsBefore) << "what was set up before the world stays";
        ASSERT_NE(engine::Engine::Current(), nullptr);
        ASSERT_NE(engine::PhysicsModule::Current(), nullptr);
        Dirty(world);
        ASSERT_NE(engine::Camera::Main(), nullptr);
        ASSERT_EQ(engine::TweenPool::Instance().ActiveCount(), 1);
    }
    // Starting a world leaves the counter alone and ending it adds exactly one, so values set
    // before a world is made survive into it.
    EXPECT_EQ(resets, resetsBefore + 1) << "the registered run state is reset as the world ends";
    EXPECT_EQ(engine::Engine::Current(), nullptr);
    EXPECT_EQ(engine::PhysicsModule::Current(), nullptr);
    ExpectFresh();

    // The next world runs as the first did: its tween pool still hears of destroyed entities.
    test::TestWorld world;
    ExpectFresh();
    engine::Entity* mover = nullptr;
    world.LoadWith([&](engine::Scene& s) {
        mover = &s.CreateEntity("mover");
        engine::Tweens::MoveX(mover->GetNode(), 1.0f, 10.0f);
    });
    world.Step();
    ASSERT_EQ(engine::TweenPool::Instance().ActiveCount(), 1);
    // The tween would run for ten seconds, so a count of zero after one more frame comes from the
    // destroyed entity and not from completion.
    world.Scene().Destroy(*mover);
    world.Step();
    EXPECT_EQ(engine::TweenPool::Instance().ActiveCount(), 0);
}

TEST(WorldTest, AWorldInsideAnotherStandsInForItUntilItEnds) {
    test::TestWorld outer;
    engine::Engine* outerEngine = engine::Engine::Current();
    Dirty(outer);
    // Taken once the outer world is running, so the comparison after the block covers just the
    // inner world's life. An outermost world adds one reset as it ends; a nested one adds none.
    const int resetsBefore = resets;
    {
        test::TestWorld inner;
        EXPECT_NE(engine::Engine::Current(), outerEngine);
        ExpectFresh();
    }
    EXPECT_EQ(resets, resetsBefore) << "the run state the two share stays for the outer one";
    EXPECT_EQ(engine::Engine::Current(), outerEngine);
    // The outer world's own values are back: the scale and the tween set by Dirty, not the
    // defaults that the inner world ran with.
    EXPECT_EQ(engine::Time::Scale(), 0.5f);
    EXPECT_EQ(engine::TweenPool::Instance().ActiveCount(), 1);
    ASSERT_NE(engine::SceneManager::ActiveScene(), nullptr);
    EXPECT_EQ(engine::SceneManager::ActiveScene()->Name(), "Test");
}

TEST(WorldTest, ItsDataFolderAndSeedComeFromItsDefinition) {
    // Declared before the world, so it is destroyed after it and the folder outlasts the world
    // that uses it.
    test::TempFolder folder;
    engine::WorldDef def;
    def.dataFolder = folder.path / "data";
    def.seed = 1234;
    test::TestWorld world(def);
    EXPECT_EQ(engine::Storage::DataFolder(), folder.path / "data");
    EXPECT_EQ(engine::Random::CurrentSeed(), 1234u);
}

TEST(WorldTest, AFolderThatCannotBeUsedIsItsProblem) {
    test::TempFolder folder;
    // The temporary stream closes at the end of this statement, leaving a regular file where a
    // folder is wanted. The world is still constructed and reports the failure through Problem().
    std::ofstream(folder.path / "file") << "x";
    engine::WorldDef def;
    def.dataFolder = folder.path / "file";
    engine::World world(def);
    EXPECT_NE(world.Problem().find("as the data folder"), std::string::npos) << world.Problem();
}

TEST(WorldTest, RunFramesHeadlessAtASixtiethOfASecondUntilAQuit) {
    engine::World world(engine::WorldDef{});
    EXPECT_TRUE(world.RunFrame());
    EXPECT_FLOAT_EQ(engine::Time::UnscaledDelta(), 1.0f / 60.0f);
    // One frame has run already, so nine more make the count of ten.
    world.Run(9);
    EXPECT_EQ(engine::Time::FrameCount(), 10);
    engine::SceneManager::Quit();
    EXPECT_FALSE(world.RunFrame());
    // A negative count sets no frame limit, so only the earlier quit ends this call. The frame
    // count staying at ten shows that neither call after the quit ran a frame.
    world.Run(-1);  // returns at once
    EXPECT_EQ(engine::Time::FrameCount(), 10);
}

}  // namespace
