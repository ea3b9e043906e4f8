// Box2D's profile clock is switched off (engine/physics/b2Timer.cpp): a physics step asks the
// system clock nothing.
#include <gtest/gtest.h>

#include <sys/time.h>
#include <time.h>

#include <atomic>

#include <box2d/box2d.h>

#include "PhysicsFixture.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
std::atomic<int> clockCalls{0};
}  // namespace

// This test program's own gettimeofday, which counts its callers. libbox2d calls the clock through
// its PLT, so its calls come here; the time given is the real one.
extern "C" int gettimeofday(struct timeval* __restrict tv, void* __restrict) noexcept {
    ++clockCalls;
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tv->tv_sec = now.tv_sec;
    tv->tv_usec = static_cast<suseconds_t>(now.tv_nsec / 1000);
    return 0;
}

namespace {

using namespace physics_test;

TEST(ProfileClockTest, APhysicsStepMakesNoClockCall) {
    test::TestWorld world;
    world.LoadWith([](engine::Scene& s) {
        // A heap of touching balls on a floor and a trigger, so the step collides, solves and
        // reports (every part that Box2D times).
        Box(s, "floor", {0, -1}, {20, 1});
        Box(s, "zone", {0, 2}, {4, 4}, 0, true);
        for (int i = 0; i < 40; ++i)
            Ball(s, "ball" + std::to_string(i), {-5.0f + 0.9f * static_cast<float>(i % 12), 0.9f * (i / 12)},
                 {0.0f, -1.0f});
    });
    world.Step(1, 0.02f);  // bodies made, first contacts found

    clockCalls = 0;
    timeval probe{};
    gettimeofday(&probe, nullptr);
    ASSERT_EQ(clockCalls.load(), 1) << "the counting clock is not the one this program calls";

    clockCalls = 0;
    world.Step(10, 0.02f);
    EXPECT_EQ(clockCalls.load(), 0);

    engine::PhysicsModule* physics = engine::PhysicsModule::Current();
    ASSERT_TRUE(physics && !physics->Worlds().empty());
    const b2Profile& profile = physics->Worlds().front()->B2().GetProfile();
    EXPECT_EQ(profile.step, 0.0f);
    EXPECT_EQ(profile.solve, 0.0f);
    EXPECT_EQ(profile.collide, 0.0f);
}

}  // namespace
