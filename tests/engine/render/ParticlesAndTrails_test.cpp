// Particle bursts come from a fixed pool; trails keep a fixed ring of recent positions.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TrailRenderer.h"
#include "support/TestWorld.h"

namespace {

// The pool fills 20, 40, then 50, the third burst being cut to the 10 places left. Both ends of
// the lifetime are 0.5, so all the particles die together: alive at 0.4 seconds, gone at 0.6.
// Playing again afterwards shows that the places of dead particles are reused.
TEST(ParticleEffect, BurstsFitThePoolAndDieAfterTheirLifetime) {
    test::TestWorld world;
    engine::ParticleEffect* fx = nullptr;
    world.LoadWith([&](engine::Scene& s) {
        fx = &s.CreateEntity("fx").AddComponent<engine::ParticleEffect>();
        fx->count = 20;
        fx->maxParticles = 50;
        fx->lifetime = {0.5f, 0.5f};
    });
    fx->Play();
    EXPECT_EQ(fx->AliveCount(), 20);
    fx->Play();
    fx->Play();  // only 10 more fit
    EXPECT_EQ(fx->AliveCount(), 50);
    world.StepSeconds(0.4f);
    EXPECT_EQ(fx->AliveCount(), 50);
    world.StepSeconds(0.2f);
    EXPECT_EQ(fx->AliveCount(), 0);
    EXPECT_FALSE(fx->IsPlaying());
    fx->Play();
    EXPECT_EQ(fx->AliveCount(), 20);
    fx->Clear();
    EXPECT_EQ(fx->AliveCount(), 0);
}

TEST(ParticleEffect, StopsWithGameTimeUnlessUnscaled) {
    for (bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled ? "unscaled" : "game time");
        test::TestWorld world;
        engine::ParticleEffect* fx = nullptr;
        world.LoadWith([&](engine::Scene& s) {
            fx = &s.CreateEntity("fx").AddComponent<engine::ParticleEffect>();
            fx->lifetime = {0.3f, 0.3f};
            fx->unscaledTime = unscaled;
        });
        world.Step();
        fx->Play();
        // With the scale at 0 game time stands still, so particles on it never reach their 0.3
        // seconds. Unscaled ones do within the 0.5 seconds stepped.
        engine::Time::SetScale(0.0f);
        world.StepSeconds(0.5f);
        // One check serves both runs: none alive when unscaled, some alive otherwise.
        EXPECT_EQ(fx->AliveCount() == 0, unscaled);
    }
}

TEST(TrailRenderer, SamplesTheMovingNodeAndForgetsOldPoints) {
    test::TestWorld world;
    engine::TrailRenderer* trail = nullptr;
    world.LoadWith([&](engine::Scene& s) {
        trail = &s.CreateEntity("unit").AddComponent<engine::TrailRenderer>();
        trail->time = 0.5f;
        trail->minVertexDistance = 0.1f;
    });
    engine::Node& node = trail->GetNode();
    world.Step(10);
    EXPECT_EQ(trail->PointCount(), 1);  // standing still adds no points
    for (int i = 0; i < 10; ++i) {
        // Each move of 0.2 is more than the minimum distance of 0.1 and adds a point, giving 1 +
        // 10 = 11. This needs all ten steps to fit in the trail's 0.5 seconds, or the first points
        // would already be forgotten.
        node.SetLocalX(node.LocalPosition().x + 0.2f);
        world.Step();
    }
    EXPECT_EQ(trail->PointCount(), 11);
    // With no new points coming in, those left pass the age of 0.5 seconds during the 0.6 stepped.
    trail->emitting = false;
    world.StepSeconds(0.6f);
    EXPECT_EQ(trail->PointCount(), 0);

    // Moving far and fast never grows past the ring.
    trail->emitting = true;
    // Points now live too long to be dropped for age, so only the ring's size limits them. The 400
    // moves have to be enough to fill it; a larger kMaxPoints may need more.
    trail->time = 100.0f;
    for (int i = 0; i < 400; ++i) {
        node.SetLocalY(node.LocalPosition().y + 1.0f);
        world.Step();
    }
    EXPECT_EQ(trail->PointCount(), engine::TrailRenderer::kMaxPoints);
}

TEST(TrailRenderer, StartsAfreshWhenActivatedAgain) {
    test::TestWorld world;
    engine::TrailRenderer* trail = nullptr;
    world.LoadWith([&](engine::Scene& s) { trail = &s.CreateEntity("unit").AddComponent<engine::TrailRenderer>(); });
    for (int i = 0; i < 5; ++i) {
        trail->GetNode().SetLocalX(trail->GetNode().LocalPosition().x + 1.0f);
        world.Step();
    }
    // Makes sure there is a trail to forget, or the last check would prove little.
    ASSERT_GT(trail->PointCount(), 1);
    trail->GetEntity().SetActive(false);
    trail->GetNode().SetLocalPosition(glm::vec3(-4, -8, 0));  // back in the pool, then reused elsewhere
    trail->GetEntity().SetActive(true);
    // Checked before any step, so the old points must already be gone once the entity is active.
    // If they were kept, the next sample would join the old place to the new one with a long
    // streak.
    EXPECT_EQ(trail->PointCount(), 0);
}

}  // namespace
