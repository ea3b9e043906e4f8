// Starting, advancing and completing tweens in steady state touches no heap.
#include <gtest/gtest.h>

#include "support/CountingNew.h"


#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "support/TestWorld.h"


namespace {

TEST(TweenAllocation, SteadyStateTweensWithSmallCapturesAllocateNothing) {
    test::TestWorld world;
    engine::Entity* e = nullptr;
    world.LoadWith([&](engine::Scene& s) { e = &s.CreateEntity("unit"); });
    engine::Node* node = &e->GetNode();
    int done = 0;
    float alpha = 0.0f;

    auto round = [&] {
        for (int i = 0; i < 300; ++i) {
            // Two pointers of capture: 16 bytes, stored inside the std::function.
            engine::Tweens::ScaleX(*node, 0.8f, 0.1f).SetDelay(0.05f).OnComplete([&done, node] {
                ++done;
                engine::Tweens::ScaleX(*node, 1.0f, 0.1f);
            });
            engine::Tweens::Fade(*e, alpha, 1.0f, 0.2f).SetUpdate(true).SetEase(engine::Ease::InOutQuad);
            engine::Tweens::Float(*e, 0.0f, 1.0f, 0.1f, [&alpha](float v) { alpha = v; });
        }
        for (int f = 0; f < 20; ++f) engine::Tweens::Advance(0.05f, 0.05f);
    };
    round();  // the first round may size the pool's lists
    ASSERT_EQ(engine::Tweens::ActiveCount(), 0);
    allocations = 0;
    counting = true;
    round();
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(done, 600);

    // The limit is real: a third pointer in the capture moves the callable to the heap.
    counting = true;
    engine::Tweens::ScaleY(*node, 2.0f, 0.1f).OnComplete([&done, node, e] { done += e == &node->GetEntity(); });
    counting = false;
    EXPECT_GT(allocations, 0);
}

}  // namespace
