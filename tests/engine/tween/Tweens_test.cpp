// The tween timeline: speed, delay, time modes, kill, completion order, lifetime, routines, rotation.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "support/TestWorld.h"

namespace {

using engine::Ease;
using engine::TweenHandle;
using engine::Tweens;

// Drives tweens through a scene that is stepped by hand. The fixture loads a scene with one
// entity, and a test starts tweens on it or on entities it adds, moves time with
// world.Step(frames, seconds per frame) or StepSeconds, then reads node values, handles and
// callback counters. Step lengths are chosen so that tweens stop at fractions that can be worked
// out by hand. The later tests add a component whose routines co_await tween handles and log when
// they go on. Some checks on Tweens::ActiveCount cover the whole pool, so a test must know of
// every tween it left running.
class TweensTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.LoadWith([this](engine::Scene& s) { target = &s.CreateEntity("target"); });
    }
    engine::Node& Node() { return target->GetNode(); }

    test::TestWorld world;
    // Owned by the scene, so the pointer is of no use once the entity is destroyed or another
    // scene is loaded.
    engine::Entity* target = nullptr;
};

TEST_F(TweensTest, SpeedBasedDurationFollowsTheDistanceAtStart) {
    struct Case {
        float startY, endY, speed, duration;
    };
    // The third argument of MoveY is a speed here: 10 units at 5 per second take 2 s, 4 units take
    // 0.8 s, and the 3 units from -1 to 2 at 3 per second take 1 s.
    for (const Case& c : {Case{10.0f, 0.0f, 5.0f, 2.0f}, Case{4.0f, 0.0f, 5.0f, 0.8f}, Case{-1.0f, 2.0f, 3.0f, 1.0f}}) {
        Node().SetPosition({0.0f, c.startY, 0.0f});
        TweenHandle h = Tweens::MoveY(Node(), c.endY, c.speed).SetSpeedBased().SetEase(Ease::InCubic);
        // The distance is known only once the tween has started, so a frame must run before
        // Duration is read.
        world.Step(1, 0.1f);
        EXPECT_NEAR(h.Duration(), c.duration, 1e-5f);
        // With the 0.1 s already run, this stops 0.05 s before the end: for 2 s, 0.1 + 1.85 =
        // 1.95. The two steps below then pass the end, the second one making up for float
        // rounding.
        world.StepSeconds(c.duration - 0.15f, 0.05f);
        EXPECT_TRUE(h.IsActive()) << c.duration;
        world.Step(2, 0.05f);
        EXPECT_FALSE(h.IsActive()) << c.duration;
        // Compared exactly: the last update must land on the end value itself, not on an eased
        // value close to it.
        EXPECT_EQ(Node().Position().y, c.endY);
    }
}

TEST_F(TweensTest, SpeedBasedRotationAndScaleUseDegreesAndScaleUnits) {
    // From 350 to 10 the short way is 20°. The long way would be 340°, and the duration 8.5 s
    // instead of 0.5 s.
    Node().SetLocalAngle(350.0f);
    TweenHandle turn = Tweens::Rotate(Node(), 10.0f, 40.0f).SetSpeedBased().SetEase(Ease::Linear);  // 20° at 40°/s
    TweenHandle grow = Tweens::Scale(Node(), glm::vec3(1.0f, 4.0f, 1.0f), 6.0f).SetSpeedBased();    // 3 units at 6/s
    world.Step(1, 0.01f);
    EXPECT_NEAR(turn.Duration(), 0.5f, 1e-4f);
    EXPECT_NEAR(grow.Duration(), 0.5f, 1e-4f);
}

TEST_F(TweensTest, NonPositiveSpeedEndsAtOnceWithAWarning) {
    engine::LogCapture log;
    Node().SetLocalPosition({0.0f, 3.0f, 0.0f});
    bool done = false;
    // No duration can be derived from a distance of 3 at speed 0, so the tween is expected to jump
    // to its end value and complete in the next frame.
    Tweens::MoveLocalY(Node(), 0.0f, 0.0f).SetSpeedBased().OnComplete([&] { done = true; });
    world.Step();
    EXPECT_TRUE(done);
    EXPECT_EQ(Node().LocalPosition().y, 0.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(TweensTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    Node().SetLocalScale(glm::vec3(1.0f));
    TweenHandle h = Tweens::ScaleY(Node(), 0.0f, 1.0f).SetDelay(0.5f).SetEase(Ease::Linear);
    // Half of the delay. The handle is already active but not yet playing, and Elapsed leaves the
    // delay out.
    world.Step(1, 0.25f);
    EXPECT_TRUE(h.IsActive());
    EXPECT_FALSE(h.IsPlaying());
    EXPECT_EQ(h.Elapsed(), 0.0f);
    Node().SetLocalScale({Node().LocalScale().x, 2.0f, Node().LocalScale().z});  // changed during the delay: the tween starts from here
    // This step uses up the delay exactly, so y starts from 2. Half of the 1 s then brings it to
    // 1; a start value read at creation would have given 0.5.
    world.Step(1, 0.25f);
    world.Step(1, 0.5f);
    EXPECT_TRUE(h.IsPlaying());
    EXPECT_NEAR(h.Elapsed(), 0.5f, 1e-6f);
    EXPECT_NEAR(Node().LocalScale().y, 1.0f, 1e-5f);
    world.Step(1, 0.5f);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(Node().LocalScale().y, 0.0f);
}

TEST_F(TweensTest, DelayOvershootCarriesIntoTheTween) {
    Node().SetLocalX(0.0f);
    Tweens::MoveLocalX(Node(), 1.0f, 1.0f).SetDelay(0.1f).SetEase(Ease::Linear);
    // 0.35 s minus the 0.1 s delay leaves 0.25 s of a 1 s tween, so x is 0.25 after a single
    // frame. Dropping the rest would make tweens depend on the frame length.
    world.Step(1, 0.35f);
    EXPECT_NEAR(Node().LocalPosition().x, 0.25f, 1e-5f);
}

TEST_F(TweensTest, TimeScaleZeroStopsGameTimeTweensButNotRealTimeOnes) {
    float gameAlpha = 0.0f, realAlpha = 0.0f;
    TweenHandle game = Tweens::Fade(*target, gameAlpha, 1.0f, 1.0f).SetEase(Ease::Linear);
    TweenHandle real = Tweens::Fade(*target, realAlpha, 1.0f, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
    TweenHandle delayed = Tweens::MoveLocalX(Node(), 5.0f, 1.0f).SetDelay(0.2f);
    // Set after the tweens were made: the scale has to act on tweens that are already running.
    engine::Time::SetScale(0.0f);
    world.Step(2, 0.25f);
    EXPECT_EQ(gameAlpha, 0.0f);
    EXPECT_NEAR(realAlpha, 0.5f, 1e-5f);
    EXPECT_FALSE(delayed.IsPlaying());  // its delay does not run either
    world.Step(2, 0.25f);
    EXPECT_FALSE(real.IsActive());
    EXPECT_EQ(realAlpha, 1.0f);
    EXPECT_TRUE(game.IsActive());

    engine::Time::SetScale(1.0f);
    // Game time moves again by 0.25 s. That is a quarter of the fade, and more than the 0.2 s
    // delay, so none of the stopped time was counted.
    world.Step(1, 0.25f);
    EXPECT_NEAR(gameAlpha, 0.25f, 1e-5f);
    EXPECT_TRUE(delayed.IsPlaying());
}

TEST_F(TweensTest, KillSkipsTheCompletionUnlessAskedToComplete) {
    int completions = 0;
    Node().SetLocalPosition(glm::vec3(0.0f));
    TweenHandle plain = Tweens::MoveLocalX(Node(), 4.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    // A quarter of the way from 0 to 4 puts x at 1, where the kill must leave it.
    world.Step(1, 0.25f);
    plain.Kill();
    EXPECT_FALSE(plain.IsActive());
    // One more second, enough for the tween to have finished had it still been alive.
    world.Step(4, 0.25f);
    EXPECT_EQ(completions, 0);
    EXPECT_NEAR(Node().LocalPosition().x, 1.0f, 1e-5f);  // left where the kill found it

    // Completing a kill before the tween has even started reads the start value and lands on the end.
    TweenHandle finish = Tweens::MoveLocalY(Node(), 3.0f, 1.0f).SetDelay(5.0f).OnComplete([&] { ++completions; });
    // No step follows before the checks, so the completion and the end value must both come from
    // within the call.
    finish.Kill(true);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Node().LocalPosition().y, 3.0f);

    // Ended and empty handles are inert, also once their slot serves a new tween.
    finish.Kill(true);
    TweenHandle().Kill(true);
    TweenHandle fresh = Tweens::MoveLocalY(Node(), 0.0f, 1.0f);
    plain.Kill();
    // If a setter on this ended handle reached the new tween, the completion would add 100 and the
    // kill would end it.
    finish.SetDelay(9.0f).SetEase(Ease::InBack).OnComplete([&] { completions += 100; }).Kill(true);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
}

TEST_F(TweensTest, CompletionsRunInStartOrderAfterTheFinalValue) {
    std::vector<std::string> order;
    Node().SetLocalScale(glm::vec3(1.0f));
    // The callbacks read the node themselves, so an entry is right only if the final value was
    // written before the completion ran. The text is cut to three characters, 0.800000 becoming
    // 0.8.
    Tweens::ScaleX(Node(), 0.8f, 0.1f).OnComplete([&] {
        order.push_back("x=" + std::to_string(Node().LocalScale().x).substr(0, 3));
    });
    Tweens::ScaleY(Node(), 1.2f, 0.1f).OnComplete([&] {
        order.push_back("y=" + std::to_string(Node().LocalScale().y).substr(0, 3));
    });
    world.Step(1, 0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"x=0.8", "y=1.2"}));
}

TEST_F(TweensTest, ACompletionMayChainKillAndStartTweens) {
    // The squash: x to 0.7 then back to 1; the follow-up starts with the next frame.
    std::vector<std::string> order;
    Node().SetLocalScale(glm::vec3(1.0f));
    // Declared before the first tween because its completion captures the handle by reference; it
    // is assigned further down, before any frame runs.
    TweenHandle victim;
    Tweens::ScaleX(Node(), 0.7f, 0.1f).OnComplete([&] {
        order.push_back("first");
        victim.Kill();
        Tweens::ScaleX(Node(), 1.0f, 0.1f).OnComplete([&] { order.push_back("back"); });
    });
    victim = Tweens::MoveLocalX(Node(), 9.0f, 0.1f).OnComplete([&] { order.push_back("victim"); });
    // Both tweens reach their end in this frame. The first completion kills the second tween
    // before its turn, so "victim" must not appear.
    world.Step(1, 0.1f);
    EXPECT_EQ(order, (std::vector<std::string>{"first"}));
    EXPECT_NEAR(Node().LocalScale().x, 0.7f, 1e-6f);
    // Half of the follow-up's 0.1 s. In the frame that created it, x was still at 0.7.
    world.Step(1, 0.05f);
    EXPECT_GT(Node().LocalScale().x, 0.7f);
    world.Step(1, 0.05f);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "back"}));
    EXPECT_EQ(Node().LocalScale().x, 1.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweensTest, AThrowingCompletionIsLoggedAndTheOthersGoOn) {
    engine::LogCapture log;
    bool second = false;
    // The exception must not leave the step: it is logged with its text, and the completion after
    // it still runs.
    Tweens::ScaleX(Node(), 2.0f, 0.1f).OnComplete([] { throw std::runtime_error("no server"); });
    Tweens::ScaleY(Node(), 2.0f, 0.1f).OnComplete([&] { second = true; });
    world.Step(1, 0.1f);
    EXPECT_TRUE(second);
    EXPECT_TRUE(log.Contains("no server"));
}

TEST_F(TweensTest, ATweenDiesWithItsTargetEntity) {
    engine::Entity& child = world.Scene().CreateEntity("icon", &Node());
    int completions = 0;
    float alpha = 1.0f;  // outlives the owner here, so a stray write would show
    Tweens::Move(child.GetNode(), {5.0f, 5.0f, 0.0f}, 1.0f).OnComplete([&] { ++completions; });
    Tweens::Fade(child, alpha, 0.0f, 1.0f).OnComplete([&] { ++completions; });
    // Despite its name it is expected to end too, since it belongs to the parent that is destroyed
    // below.
    TweenHandle survivor = Tweens::ScaleX(Node(), 3.0f, 1.0f);
    world.Step(1, 0.25f);

    world.Scene().Destroy(*target);  // the parent: its child goes with it, at the end of the frame
    world.Step(1, 0.25f);
    // Taken after the frame in which the entity goes, so a last update within that frame does no
    // harm; only later writes would show.
    const float alphaAtDestroy = alpha;
    EXPECT_LT(alpha, 1.0f);
    EXPECT_FALSE(survivor.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Two seconds, well past the 1 s the tweens would have needed to complete.
    world.Step(8, 0.25f);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(alpha, alphaAtDestroy);
}

// Entities destroyed one after another (a tree, an unload) are looked up among the tweens' owners
// sorted once; a tween made between two runs must still die with its owner.
TEST_F(TweensTest, ARunOfDestroyedEntitiesDropsExactlyTheirOwnTweens) {
    std::vector<engine::Entity*> e;
    std::vector<TweenHandle> h;
    for (int i = 0; i < 6; ++i) {
        e.push_back(&world.Scene().CreateEntity("e" + std::to_string(i)));
        // Entity 1 gets no tween, so the run 0, 1, 2 has an owner without tweens between two that
        // have one. At 10 s none of the tweens can end by itself during the test.
        h.push_back(i == 1 ? TweenHandle() : Tweens::MoveX(e.back()->GetNode(), 5.0f, 10.0f));
    }
    for (int i : {0, 1, 2}) world.Scene().Destroy(*e[i]);
    world.Step();
    EXPECT_FALSE(h[0].IsActive());
    EXPECT_FALSE(h[2].IsActive());
    EXPECT_TRUE(h[3].IsActive() && h[4].IsActive() && h[5].IsActive());

    engine::Entity& late = world.Scene().CreateEntity("late");
    // Made after the first run of destroyed entities, so an owner list kept from that run would
    // not contain it.
    TweenHandle lateTween = Tweens::MoveX(late.GetNode(), 5.0f, 10.0f);
    world.Scene().Destroy(*e[3]);
    world.Scene().Destroy(late);
    world.Step();
    EXPECT_FALSE(h[3].IsActive());
    EXPECT_FALSE(lateTween.IsActive());
    EXPECT_TRUE(h[4].IsActive() && h[5].IsActive());
    // Only the tweens of entities 4 and 5 are left.
    EXPECT_EQ(Tweens::ActiveCount(), 2);
}

TEST_F(TweensTest, SceneUnloadDropsTweensAndInactiveTargetsKeepTweening) {
    int completions = 0;
    target->SetActive(false);
    Node().SetLocalPosition(glm::vec3(0.0f));
    Tweens::MoveLocalX(Node(), 1.0f, 0.5f).SetEase(Ease::Linear);
    world.Step(1, 0.25f);
    EXPECT_NEAR(Node().LocalPosition().x, 0.5f, 1e-5f);

    // Updates and completion share one counter, so zero at the end shows that neither was called
    // after the unload.
    Tweens::Float(*target, 0.0f, 1.0f, 1.0f, [&](float) { ++completions; }).OnComplete([&] { ++completions; });
    // Loading another scene unloads the first one, and target must not be used from here on.
    world.LoadWith([](engine::Scene& s) { s.CreateEntity("other"); }, "Other");
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    world.Step(8, 0.25f);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweensTest, FloatHandsEveryValueToItsCallbackAndMayKillItself) {
    std::vector<float> seen;
    TweenHandle h;
    // The callback reads h by reference, and h is assigned only after Float returns. That works
    // because the callback first runs in a frame, not at creation.
    h = Tweens::Float(*target, 10.0f, 20.0f, 1.0f, [&](float v) {
            seen.push_back(v);
            if (v >= 15.0f) h.Kill();
            Tweens::ScaleX(Node(), v, 1.0f);  // starting tweens from inside an update is fine too
        }).SetEase(Ease::Linear);
    world.Step(4, 0.25f);
    // The values after 0.25 s and 0.5 s of the way from 10 to 20. The start value is not reported,
    // and after the kill at 15 the remaining two frames add nothing.
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 15.0f}));
    EXPECT_FALSE(h.IsActive());
}

TEST_F(TweensTest, KillByOwnerEndsOnlyThatEntitysTweens) {
    engine::Entity& other = world.Scene().CreateEntity("other");
    int done = 0;
    Tweens::ScaleX(Node(), 2.0f, 1.0f).OnComplete([&] { ++done; });
    Tweens::ScaleY(Node(), 2.0f, 1.0f).OnComplete([&] { ++done; });
    TweenHandle kept = Tweens::ScaleX(other.GetNode(), 2.0f, 1.0f);
    // Returns the number of tweens it ended, and completes them before it returns: no frame runs
    // before the checks.
    EXPECT_EQ(Tweens::Kill(*target, true), 2);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(Node().LocalScale(), glm::vec3(2.0f, 2.0f, 1.0f));
    EXPECT_TRUE(kept.IsActive());
}

TEST_F(TweensTest, ShortestWayRotationGoesThroughZero) {
    struct Case {
        float from, to, halfway;
    };
    // 350 to 10 is a turn of +20, with 360 halfway, the same as 0. -170 to 170 is a turn of -20,
    // with -180 halfway, the same as 180. The last case needs no wrap.
    for (const Case& c : {Case{350.0f, 10.0f, 0.0f}, Case{10.0f, 350.0f, 0.0f}, Case{-170.0f, 170.0f, 180.0f},
                          Case{0.0f, -15.0f, -7.5f}}) {
        Node().SetLocalAngle(c.from);
        Tweens::Rotate(Node(), c.to, 1.0f).SetEase(Ease::Linear);
        world.Step(1, 0.5f);
        // The remainder brings the difference into -180 to 180, so angles a full turn apart count
        // as equal, whichever form the node stores.
        const float off = std::remainder(Node().LocalAngle() - c.halfway, 360.0f);
        EXPECT_NEAR(off, 0.0f, 1e-3f) << c.from << " -> " << c.to;
        world.Step(1, 0.5f);
        EXPECT_NEAR(std::remainder(Node().LocalAngle() - c.to, 360.0f), 0.0f, 1e-3f);
    }
}

TEST_F(TweensTest, RotateByTurnsTheFullWay) {
    Node().SetLocalAngle(30.0f);
    std::vector<float> angles;
    // Not reduced to the shortest way, by which 360° would be no turn at all. Quarter steps of 90°
    // from 30° give 120, 210, 300 and 390.
    Tweens::RotateBy(Node(), 360.0f, 1.0f).SetEase(Ease::Linear);
    for (int i = 0; i < 4; ++i) {
        world.Step(1, 0.25f);
        angles.push_back(std::remainder(Node().LocalAngle(), 360.0f));
    }
    ASSERT_EQ(angles.size(), 4u);
    EXPECT_NEAR(angles[0], 120.0f, 1e-3f);
    EXPECT_NEAR(angles[1], -150.0f, 1e-3f);  // 210°
    EXPECT_NEAR(angles[2], -60.0f, 1e-3f);   // 300°
    EXPECT_NEAR(angles[3], 30.0f, 1e-3f);
}

TEST_F(TweensTest, WorldAxisMovesKeepTheOtherAxesUnderAMovedParent) {
    engine::Entity& child = world.Scene().CreateEntity("finger", &Node());
    Node().SetPosition({1.0f, 2.0f, 0.0f});
    child.GetNode().SetLocalPosition({0.5f, 0.5f, 0.0f});
    // The target is a world x. With the parent at x = 1, world -3 is local -4, while the world y
    // stays at 2 + 0.5 = 2.5.
    Tweens::MoveX(child.GetNode(), -3.0f, 0.5f);
    world.Step(1, 0.5f);
    EXPECT_NEAR(child.GetNode().Position().x, -3.0f, 1e-5f);
    EXPECT_NEAR(child.GetNode().Position().y, 2.5f, 1e-5f);
    EXPECT_NEAR(child.GetNode().LocalPosition().x, -4.0f, 1e-5f);
}

// Its log shows how far the routines have come. Pulse waits for two tweens in a row, so the second
// is created only when the first has ended; WaitFor waits for a handle made elsewhere.
struct Awaiter : engine::Component {
    std::vector<std::string> log;
    engine::Routine Pulse(engine::Node& n) {
        log.push_back("start");
        co_await engine::WaitTween{engine::Tweens::Scale(n, 2.0f, 0.5f).SetUpdate(true)};
        log.push_back("grown@" + std::to_string(engine::Time::FrameCount()));
        co_await engine::WaitTween{engine::Tweens::Scale(n, 1.0f, 0.5f).SetUpdate(true)};
        log.push_back("shrunk");
    }
    // The handle is taken by value so the coroutine keeps its own copy; a reference to a
    // temporary, as one test passes, would dangle after the first suspension.
    engine::Routine WaitFor(TweenHandle h) {
        co_await engine::WaitTween{h};
        log.push_back("ended");
    }
};

TEST_F(TweensTest, RoutinesAwaitTweensInRealTime) {
    auto& a = target->AddComponent<Awaiter>();
    engine::Time::SetScale(0.0f);  // the tutorial's pulse keeps going while time stands still
    a.StartRoutine(a.Pulse(Node()));
    // StartRoutine runs the body up to its first wait at once, without a frame.
    EXPECT_EQ(a.log, (std::vector<std::string>{"start"}));
    world.Step(2, 0.25f);  // frame 2 completes the grow; the routine sees it in frame 3
    EXPECT_EQ(a.log.size(), 1u);
    world.Step(1, 0.25f);
    ASSERT_EQ(a.log.size(), 2u);
    EXPECT_EQ(a.log[1], "grown@" + std::to_string(engine::Time::FrameCount()));
    // The shrink needs 0.5 s, two of these frames; the third lets the routine see that it has
    // ended.
    world.Step(3, 0.25f);
    EXPECT_EQ(a.log.back(), "shrunk");
    EXPECT_EQ(Node().LocalScale(), glm::vec3(1.0f));
}

TEST_F(TweensTest, AnAwaitedTweenThatIsKilledOrDroppedReleasesTheRoutine) {
    engine::Entity& other = world.Scene().CreateEntity("other");
    auto& a = target->AddComponent<Awaiter>();
    TweenHandle killed = Tweens::ScaleX(Node(), 2.0f, 5.0f);
    TweenHandle dropped = Tweens::ScaleX(other.GetNode(), 2.0f, 5.0f);
    a.StartRoutine(a.WaitFor(killed));
    a.StartRoutine(a.WaitFor(dropped));
    a.StartRoutine(a.WaitFor(TweenHandle()));  // nothing to wait for
    world.Step();
    // Only the routine with the empty handle is through; the other two wait for tweens of 5 s.
    EXPECT_EQ(a.log.size(), 1u);
    killed.Kill();
    world.Scene().Destroy(other);
    // The kill acts at once, but the destroyed entity goes at the end of the first frame, so its
    // routine may need the second one to go on.
    world.Step(2);
    EXPECT_EQ(a.log.size(), 3u);
}

TEST_F(TweensTest, ThePoolGrowsBeyondItsFirstSlots) {
    int done = 0;
    std::vector<TweenHandle> handles;
    for (int i = 0; i < 700; ++i)
        handles.push_back(Tweens::Float(*target, 0.0f, 1.0f, 0.1f, [](float) {}).OnComplete([&done] { ++done; }));
    // All 700 are alive at the same time, with no frame in between, so none can take over the slot
    // of another.
    EXPECT_EQ(Tweens::ActiveCount(), 700);
    world.Step(1, 0.1f);
    EXPECT_EQ(done, 700);
    // Handles from before and after any growth of the pool must still refer to their own tween and
    // report it as ended.
    for (const TweenHandle& h : handles) EXPECT_FALSE(h.IsActive());
}

}  // namespace
