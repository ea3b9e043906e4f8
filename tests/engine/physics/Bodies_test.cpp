// Bodies: node write-back and teleports, constraints, torque, mass, content fields, the 3D body.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody.h"

using namespace physics_test;
using engine::Rigidbody2D;
using engine::RigidbodyConstraints2D;

namespace {

// Steps small scenes and compares the bodies' motion with values worked out by hand. Most tests
// build a scene in a lambda given to LoadWith, keep raw pointers to the bodies made there, then
// act on them and step the world. The arithmetic rests on a fixed step of 0.02 s and on balls that
// feel no gravity in 2D. Positions are mostly read from the node, so the checks also cover the
// write-back from body to node.
class BodiesTest : public ::testing::Test {
protected:
    test::TestWorld world;
};

TEST_F(BodiesTest, DynamicBodyMovesItsNodeAndFollowsANodeMovedByCode) {
    Rigidbody2D* ball = nullptr;
    world.LoadWith([&](engine::Scene& s) { ball = &Ball(s, "ball", {0, 0}, {2, 0}); });
    world.StepSeconds(1.0f);
    EXPECT_NEAR(Pos(*ball).x, 2.0f, 1e-3f);
    EXPECT_NEAR(ball->Velocity().x, 2.0f, 1e-4f);

    ball->GetNode().SetPosition({-3, 4, 1});  // a tween or a pool placing the unit
    world.Step(1, 0.02f);  // exactly one fixed step
    // The step takes over the node's new place before it integrates: -3 + 2 * 0.02 = -2.96. A body
    // that ignored the node would end near 2.04.
    EXPECT_NEAR(Pos(*ball).x, -3.0f + 2.0f * 0.02f, 1e-4f);
    EXPECT_NEAR(Pos(*ball).y, 4.0f, 1e-4f);
    EXPECT_EQ(ball->GetNode().Position().z, 1.0f);  // z is the node's own
    // After the step the body and its node agree again, so neither holds a stale place.
    EXPECT_NEAR(ball->Position().x, Pos(*ball).x, 1e-4f);
    EXPECT_NEAR(ball->Velocity().x, 2.0f, 1e-4f);    // a teleport keeps the velocity

    // Values that are not numbers are refused; a node placed at NaN leaves the body where it was.
    ball->SetVelocity({std::nanf(""), 0});
    // The refused value leaves the earlier velocity in force instead of zeroing it.
    EXPECT_NEAR(ball->Velocity().x, 2.0f, 1e-4f);
    ball->GetNode().SetPosition({std::nanf(""), 0, 0});
    world.Step(1, 0.02f);
    EXPECT_TRUE(std::isfinite(ball->Position().x));
    // A finite place is accepted again after the refused one.
    ball->GetNode().SetPosition({0, 0, 0});
    world.Step(1, 0.02f);
    // 0 + 2 * 0.02 = 0.04: the velocity came through both refusals.
    EXPECT_NEAR(ball->Position().x, 0.04f, 1e-4f);
}

TEST_F(BodiesTest, FrozenBodyStaysPutUnderAPush) {
    Rigidbody2D *frozen = nullptr, *pusher = nullptr;
    world.LoadWith([&](engine::Scene& s) {
        frozen = &Ball(s, "frozen", {0, 0});
        // Set as a field while the scene is built; the second half of the test changes it with
        // SetConstraints on a body that has already been stepped.
        frozen->constraints = RigidbodyConstraints2D::FreezeAll;
        pusher = &Ball(s, "pusher", {-3, 0}, {10, 0});
    });
    frozen->AddForce({500, 500});
    frozen->AddTorque(100);
    world.StepSeconds(1.0f);
    EXPECT_EQ(Rec(*frozen).collisions.size(), 1u);  // still touched
    EXPECT_NEAR(Pos(*frozen).x, 0.0f, 1e-6f);
    EXPECT_NEAR(Pos(*frozen).y, 0.0f, 1e-6f);
    EXPECT_EQ(frozen->Velocity(), glm::vec2(0.0f));
    EXPECT_EQ(frozen->AngularVelocity(), 0.0f);
    EXPECT_NEAR(frozen->GetNode().LocalAngle(), 0.0f, 1e-6f);
    // Two balls of radius 0.5 touch at a centre distance of 1, so the pusher must stay near or
    // left of x = -1. The 0.1 leaves room for solver overlap.
    EXPECT_LT(Pos(*pusher).x, -0.9f);

    // Released: a push moves it and a torque spins it.
    frozen->SetConstraints(RigidbodyConstraints2D::None);
    // 3 units per second for 0.5 s gives 1.5, clear of the 1.0 checked below.
    frozen->SetVelocity({0, 3});
    frozen->AddTorque(100);
    world.StepSeconds(0.5f);
    EXPECT_GT(Pos(*frozen).y, 1.0f);
    EXPECT_GT(frozen->AngularVelocity(), 100.0f);
    EXPECT_GT(std::fabs(frozen->GetNode().LocalAngle()), 1.0f);
}

TEST_F(BodiesTest, SingleAxisAndRotationLocks) {
    struct Case {
        RigidbodyConstraints2D constraints;
        bool movesX, movesY, turns;
    };
    // The last case joins two flags, to show that locks add up without freezing the remaining
    // axis.
    const Case cases[] = {
        {RigidbodyConstraints2D::FreezePositionX, false, true, true},
        {RigidbodyConstraints2D::FreezePositionY, true, false, true},
        {RigidbodyConstraints2D::FreezeRotation, true, true, false},
        {RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation, false, true, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.constraints));
        Rigidbody2D* rb = nullptr;
        // Each pass loads a scene under its own name, "axis0" to "axis3", and rb is set afresh
        // because the previous scene's body is gone.
        world.LoadWith([&](engine::Scene& s) { rb = &Ball(s, "b", {0, 0}); }, "axis" + std::to_string(n++));
        rb->SetConstraints(c.constraints);
        rb->SetVelocity({3, 3});
        rb->SetAngularVelocity(90);
        world.StepSeconds(0.5f);
        // A free axis covers 3 * 0.5 = 1.5 and a locked one stays at 0, so the threshold of 1
        // separates them.
        EXPECT_EQ(std::fabs(Pos(*rb).x) > 1.0f, c.movesX);
        EXPECT_EQ(std::fabs(Pos(*rb).y) > 1.0f, c.movesY);
        // A free body turns 90 * 0.5 = 45 degrees, well past 10.
        EXPECT_EQ(std::fabs(rb->GetNode().LocalAngle()) > 10.0f, c.turns);
    }
}

TEST_F(BodiesTest, MassIsTheFieldNotTheColliderArea) {
    Rigidbody2D *light = nullptr, *heavy = nullptr;
    world.LoadWith([&](engine::Scene& s) {
        light = &Ball(s, "light", {0, 0});
        heavy = &Ball(s, "heavy", {0, 5});
        heavy->mass = 4.0f;
        // A fifth of the other ball's radius means 1/25 of its area. Mass taken from the area
        // would make this ball the lighter one and reverse the result.
        heavy->GetComponent<engine::CircleCollider2D>()->radius = 0.1f;
    });
    light->AddForce({50, 0});  // one step of force: dv = F dt / m
    heavy->AddForce({50, 0});
    world.Step(1, 0.02f);
    // 50 * 0.02 / 1 = 1, which also pins the default mass at 1.
    EXPECT_NEAR(light->Velocity().x, 1.0f, 1e-3f);
    // 50 * 0.02 / 4 = 0.25.
    EXPECT_NEAR(heavy->Velocity().x, 0.25f, 1e-3f);
}

TEST_F(BodiesTest, ConstraintsAndBodyTypeReadFromContent) {
    // The constraints field takes either one name or a list of names; entities a and b cover both
    // forms.
    world.AddSceneJson("C", {{"entities",
                              {{{"id", "a"}, {"components", {{{"type", "Rigidbody2D"}, {"constraints", "FreezeAll"}}}}},
                               {{"id", "b"},
                                {"components",
                                 {{{"type", "Rigidbody2D"},
                                   {"bodyType", "Kinematic"},
                                   {"constraints", {"FreezePositionX", "FreezeRotation"}}}}}},
                               {{"id", "c"},
                                {"components",
                                 {{{"type", "CircleCollider2D"}, {"radius", 2}, {"isTrigger", true}},
                                  {{"type", "EdgeCollider2D"}, {"points", {{0, 0}, {1, 1}}}}}}}}}});
    engine::Scene& s = world.Load("C");
    // The message is evaluated only when the assertion fails, so an empty list is not indexed.
    ASSERT_TRUE(world.loadErrors.empty()) << world.loadErrors[0];
    EXPECT_EQ(s.Find("a")->GetComponent<Rigidbody2D>()->Constraints(), RigidbodyConstraints2D::FreezeAll);
    auto* b = s.Find("b")->GetComponent<Rigidbody2D>();
    EXPECT_EQ(b->BodyType(), engine::RigidbodyType2D::Kinematic);
    EXPECT_EQ(b->Constraints(), RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation);
    EXPECT_EQ(s.Find("c")->GetComponent<engine::CircleCollider2D>()->radius, 2.0f);
    EXPECT_TRUE(s.Find("c")->GetComponent<engine::CircleCollider2D>()->isTrigger);
    EXPECT_EQ(s.Find("c")->GetComponent<engine::EdgeCollider2D>()->PointCount(), 2);

    // Three kinds of bad value: a number, an unknown name, and a list whose first entry is valid
    // but whose second is not a name.
    for (const nlohmann::json& bad : {nlohmann::json(9), nlohmann::json("FreezeSome"), nlohmann::json({"FreezeAll", 3})}) {
        std::string name = "bad" + bad.dump();
        world.AddSceneJson(name, {{"entities", {{{"id", "x"}, {"components", {{{"type", "Rigidbody2D"}, {"constraints", bad}}}}}}}});
        // Drops errors from the previous pass, so that entry 0 below belongs to this load.
        world.loadErrors.clear();
        world.Load(name);
        ASSERT_FALSE(world.loadErrors.empty()) << bad.dump();
        // The error has to name the field, so that whoever wrote the content can find it.
        EXPECT_NE(world.loadErrors[0].find("constraints"), std::string::npos) << world.loadErrors[0];
    }
}

TEST_F(BodiesTest, ThreeDimensionalBodyFallsUnderGravity) {
    engine::Rigidbody* body = nullptr;
    engine::Rigidbody* still = nullptr;
    world.LoadWith([&](engine::Scene& s) {
        body = &s.CreateEntity("thrown").AddComponent<engine::Rigidbody>();
        body->SetVelocity({-5, 20, 10});
        still = &s.CreateEntity("still").AddComponent<engine::Rigidbody>();
        still->useGravity = false;
    });
    world.StepSeconds(1.0f);  // 50 fixed steps
    // A copy, because it is compared again after the body has been switched off.
    const glm::vec3 p = body->GetNode().Position();
    EXPECT_NEAR(p.x, -5.0f, 1e-3f);
    EXPECT_NEAR(p.z, 10.0f, 1e-3f);
    // Velocity is updated before position, so the fall is 9.81 * 0.02 * 0.02 * (1 + 2 + ... + 50)
    // = 5.003 instead of 4.905. The gap of about 0.098 fits the tolerance.
    EXPECT_NEAR(p.y, 20.0f - 0.5f * 9.81f, 0.15f);  // semi-implicit Euler is a step's worth ahead
    EXPECT_NEAR(body->Velocity().y, 20.0f - 9.81f, 1e-3f);
    EXPECT_EQ(still->GetNode().Position(), glm::vec3(0.0f));
    body->GetEntity().SetActive(false);
    world.StepSeconds(0.5f);
    // Exact equality: an inactive body must not be integrated at all, though it still had speed
    // when it was switched off.
    EXPECT_EQ(body->GetNode().Position(), p);
}

}  // namespace
