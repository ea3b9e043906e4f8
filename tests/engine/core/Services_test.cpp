// One reset puts every engine service back as at the start of a run, taking down live scenes safely.
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Services.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/AppFocus.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenPool.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "support/TestWorld.h"

namespace {

TEST(ServicesTest, ResetTakesDownALiveSceneAndLeavesEveryServiceFresh) {
    {
        test::TestWorld world;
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
        engine::Input::QueuePress({10.0f, 20.0f});
        ASSERT_NE(engine::Camera::Main(), nullptr);
        ASSERT_EQ(engine::TweenPool::Instance().ActiveCount(), 1);

        // The scene is unloaded first, while the services its components leave still stand.
        engine::Services::Reset();

        EXPECT_EQ(engine::SceneManager::ActiveScene(), nullptr);
        EXPECT_EQ(engine::SceneManager::SceneCount(), 0);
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
        EXPECT_EQ(engine::PhysicsModule::Current(), nullptr);
        EXPECT_EQ(engine::Engine::Current(), nullptr);
    }  // the world's engine and modules end after the reset without harm
    EXPECT_EQ(engine::Engine::Current(), nullptr);

    // The fresh services serve a new world as before: the new tween pool still hears of destroyed entities.
    test::TestWorld world;
    engine::Entity* mover = nullptr;
    world.LoadWith([&](engine::Scene& s) {
        mover = &s.CreateEntity("mover");
        engine::Tweens::MoveX(mover->GetNode(), 1.0f, 10.0f);
    });
    world.Step();
    ASSERT_EQ(engine::TweenPool::Instance().ActiveCount(), 1);
    world.Scene().Destroy(*mover);
    world.Step();
    EXPECT_EQ(engine::TweenPool::Instance().ActiveCount(), 0);
    EXPECT_NE(engine::PhysicsModule::Current(), nullptr);
}

}  // namespace
