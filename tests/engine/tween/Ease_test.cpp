// Ease curves against their closed forms, sampled through a real 1 s tween.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "support/TestWorld.h"

namespace {

using engine::Ease;

// The expected curves, written out apart from the engine so that the two check each other. There
// is no default case: an ease without a formula here ends at -1, which none of these curves
// reaches for t in 0..1.
float Closed(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        case Ease::InCubic: return t * t * t;
        // Both halves meet at 0.5 when t is 0.5; at t = 0.75 the second gives 1 - 0.25 / 2 =
        // 0.875.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InOutQuart: return t < 0.5f ? 8.0f * std::pow(t, 4.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
        case Ease::InBack: {
            const float c1 = 1.70158f, c3 = c1 + 1.0f;
            // Negative at first: t = 0.25 gives about -0.064, so the tween from 2 to 6 stands near
            // 1.74. At t = 1 it is c3 - c1 = 1.
            return c3 * t * t * t - c1 * t * t;
        }
    }
    return -1.0f;
}

// GoogleTest finds PrintTo through the argument's type and shows the name in place of raw bytes.
struct EaseCase {
    Ease ease;
    const char* name;
    friend void PrintTo(const EaseCase& c, std::ostream* os) { *os << c.name; }
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {
protected:
    test::TestWorld world;
};

TEST_P(EaseTest, OneSecondTweenFollowsTheCurveAndEndsExactly) {
    engine::Entity* e = nullptr;
    world.LoadWith([&](engine::Scene& s) { e = &s.CreateEntity("target"); });
    engine::Node& n = e->GetNode();
    n.SetLocalX(2.0f);
    // From 2 to 6: the sampled value is 2 + 4 * curve(t).
    engine::TweenHandle h = engine::Tweens::MoveLocalX(n, 6.0f, 1.0f).SetEase(GetParam().ease);
    // Steps of 0.25 are exact in binary, so the fourth one lands on 1 s without rounding.
    for (float t : {0.25f, 0.5f, 0.75f}) {
        world.Step(1, 0.25f);
        EXPECT_NEAR(n.LocalPosition().x, 2.0f + 4.0f * Closed(GetParam().ease, t), 1e-4f) << "t=" << t;
        EXPECT_TRUE(h.IsActive());
    }
    world.Step(1, 0.25f);
    // Compared exactly: the last step must leave the target value itself, not a result close to
    // it.
    EXPECT_EQ(n.LocalPosition().x, 6.0f);
    EXPECT_FALSE(h.IsActive());
}

// The names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(AllEases, EaseTest,
                         ::testing::Values(EaseCase{Ease::Linear, "Linear"}, EaseCase{Ease::OutQuad, "OutQuad"},
                                           EaseCase{Ease::InCubic, "InCubic"}, EaseCase{Ease::InOutQuad, "InOutQuad"},
                                           EaseCase{Ease::InOutQuart, "InOutQuart"}, EaseCase{Ease::InBack, "InBack"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EaseDefaults, UnspecifiedEaseIsOutQuadAndInBackDipsBelowTheStart) {
    test::TestWorld world;
    engine::Entity* e = nullptr;
    world.LoadWith([&](engine::Scene& s) { e = &s.CreateEntity("target"); });
    engine::Tweens::ScaleX(e->GetNode(), 0.0f, 1.0f);  // 1 -> 0 with no ease set
    world.Step(1, 0.5f);
    // OutQuad at 0.5 is 0.75, so the scale has come down from 1 to 0.25.
    EXPECT_NEAR(e->GetNode().LocalScale().x, 1.0f - Closed(Ease::OutQuad, 0.5f), 1e-5f);

    EXPECT_LT(engine::EaseValue(Ease::InBack, 0.3f), 0.0f);  // the spear's pull-back overshoots backwards
    // Times outside 0..1 are held at the ends; the bare cubic would give about -4.4 at -1 and 14.8
    // at 2.
    EXPECT_EQ(engine::EaseValue(Ease::InBack, -1.0f), 0.0f);
    EXPECT_EQ(engine::EaseValue(Ease::InBack, 2.0f), 1.0f);
}

}  // namespace
