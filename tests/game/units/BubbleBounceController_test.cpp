/*
 * Checks how a unit rebounds from the side walls by calling its contact handlers directly and
 * reading the body's velocity straight afterwards. The controller records the velocity every
 * frame, and a contact mirrors that record about the wall's normal and raises the speed to at
 * least 10. A collision brings its normal along, while a trigger has to find it with a ray. Most
 * cases set the record by hand and run no frame, so the physics step cannot alter the result.
 */
#include "game/units/BubbleBounceController.h"

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

class BounceTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.LoadWith([this](engine::Scene& s) {
            engine::Entity& unit = s.CreateEntity("unit");
            body = &unit.AddComponent<engine::Rigidbody2D>();
            unit.AddComponent<engine::CircleCollider2D>();
            bounce = &unit.AddComponent<BubbleBounceController>();
            // Built in code rather than from a scene file, so the reference to the body is set
            // here.
            bounce->rb = body;

            engine::Entity& edge = s.CreateEntity("right edge");
            edge.tag = "Wall";
            edge.layer = engine::Layers::NameToLayer("Walls");
            edge.GetNode().SetLocalPosition(glm::vec3(5.0f, 0.0f, 0.0f));
            wall = &edge.AddComponent<engine::BoxCollider2D>();
            // Centred on x = 5 with width 1, the wall has its near face at x = 4.5 and spans y
            // from -20 to 20. The unit sits at the origin.
            wall->size = glm::vec2(1.0f, 40.0f);

            engine::Entity& gate = s.CreateEntity("gate");
            gate.tag = "Gate";
            gate.GetNode().SetLocalPosition(glm::vec3(0.0f, 30.0f, 0.0f));
            other = &gate.AddComponent<engine::BoxCollider2D>();
        });
    }
    // Builds the least a collision needs: the other collider and one contact point. The normal
    // points from the wall towards the unit, so it is (-1, 0) for a wall on the right.
    engine::Collision2D Contact(engine::Collider2D* with, glm::vec2 normal) {
        engine::Collision2D c;
        c.collider = with;
        c.contactCount = 1;
        c.contacts[0].normal = normal;
        return c;
    }

    test::TestWorld world;
    engine::Rigidbody2D* body = nullptr;
    BubbleBounceController* bounce = nullptr;
    engine::BoxCollider2D* wall = nullptr;
    engine::BoxCollider2D* other = nullptr;
};

// Mirroring is v - 2(v.n)n. For (3, 4) and n = (-1, 0) the product is -3, which gives (-3, 4) with
// speed 5; doubled to reach 10 it becomes (-6, 8). (-12, 5) has speed 13 and keeps it.
TEST_F(BounceTest, AReboundMirrorsTheLastFramesVelocityAndKeepsAMinimumSpeed) {
    struct Case {
        glm::vec2 velocity, normal, expected;
    };
    const std::vector<Case> cases = {
        {{6.0f, 0.0f}, {-1.0f, 0.0f}, {-10.0f, 0.0f}},  // raised to the minimum of 10
        {{14.0f, 0.0f}, {-1.0f, 0.0f}, {-14.0f, 0.0f}},
        {{3.0f, 4.0f}, {-1.0f, 0.0f}, {-6.0f, 8.0f}},   // direction (-0.6, 0.8) at 10
        {{-12.0f, 5.0f}, {1.0f, 0.0f}, {12.0f, 5.0f}},
        {{0.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 0.0f}},     // no direction, no rebound speed
    };
    for (const Case& c : cases) {
        bounce->lastFrameVelocity = c.velocity;
        // Mirroring this velocity instead of the recorded one would give about (-7.1, 7.1), which
        // matches no case.
        body->SetVelocity(glm::vec2(1.0f, 1.0f));  // whatever the engine left after the contact
        bounce->OnCollisionEnter2D(Contact(wall, c.normal));
        EXPECT_NEAR(glm::distance(body->Velocity(), c.expected), 0.0f, 1e-4f)
            << c.velocity.x << "," << c.velocity.y;
    }
}

TEST_F(BounceTest, ATriggerContactFindsTheWallsNormalByARayAlongTheFlight) {
    bounce->lastFrameVelocity = glm::vec2(3.0f, 4.0f);
    // From the origin along (3, 4) the ray meets the near face at (4.5, 6), within the wall's
    // height, so the normal is (-1, 0) and the result equals the collision case.
    bounce->OnTriggerEnter2D(*wall);
    EXPECT_NEAR(glm::distance(body->Velocity(), glm::vec2(-6.0f, 8.0f)), 0.0f, 1e-4f);

    // Flying away from every wall, the ray finds nothing and the velocity is left alone.
    body->SetVelocity(glm::vec2(-2.0f, 0.0f));
    bounce->lastFrameVelocity = glm::vec2(-2.0f, 0.0f);
    // The same wall is passed in, but it now lies behind the flight.
    bounce->OnTriggerEnter2D(*wall);
    EXPECT_NEAR(glm::distance(body->Velocity(), glm::vec2(-2.0f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(BounceTest, ContactsWithOtherTagsAreIgnored) {
    bounce->lastFrameVelocity = glm::vec2(6.0f, 0.0f);
    body->SetVelocity(glm::vec2(1.0f, 2.0f));
    // If this contact counted, the record (6, 0) would slide along the normal (0, -1) and come out
    // as (10, 0), clearly different from (1, 2).
    bounce->OnCollisionEnter2D(Contact(other, {0.0f, -1.0f}));
    bounce->OnTriggerEnter2D(*other);
    EXPECT_NEAR(glm::distance(body->Velocity(), glm::vec2(1.0f, 2.0f)), 0.0f, 1e-5f);
}

TEST_F(BounceTest, EveryFrameTheBodysVelocityIsRecorded) {
    body->SetVelocity(glm::vec2(2.0f, 7.0f));
    // One frame is enough to take the record; a rebound in the next frame depends on it being this
    // fresh.
    world.Step();
    EXPECT_NEAR(glm::distance(bounce->lastFrameVelocity, glm::vec2(2.0f, 7.0f)), 0.0f, 1e-4f);
}

}  // namespace
