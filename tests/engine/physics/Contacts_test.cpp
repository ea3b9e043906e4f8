// Contact delivery: collisions with their normals, triggers (also between kinematic bodies),
// the layer matrix, and the order and safety of delivery.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <set>
#include <utility>

#include <box2d/box2d.h>
#include <glm/geometric.hpp>

#include "engine/core/Fields.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics2D.h"
#include "PhysicsFixture.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsWorld.h"

using namespace physics_test;
using engine::Collider2D;
using engine::Rigidbody2D;

// Checks which collision and trigger enters reach the components on both parties when shapes meet,
// and what each report holds. The tests put a ContactRecorder on the parties, step the world and
// compare the recorded lists from both sides. Pairs with a dynamic body and pairs without one are
// covered separately, the latter also against a brute-force search over random layouts. The last
// tests change the scene during or between steps. The layer matrix outlives a scene, so the tests
// that change it reset it at the end.
ENGINE_REGISTER_COMPONENT(ContactRecorder)

namespace {

// Compares each component on its own. A failure is reported at these lines, not at the caller, so
// callers in a loop rely on SCOPED_TRACE to tell which case failed.
void ExpectNear(glm::vec2 a, glm::vec2 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

class ContactsTest : public ::testing::Test {
protected:
    test::TestWorld world;
};

TEST_F(ContactsTest, BallFiredAtAnEdgeGetsOneCollisionWithTheEdgeNormal) {
    struct Case {
        const char* what;
        std::vector<glm::vec2> points;
        glm::vec2 velocity;
        glm::vec2 normal;  // as the ball sees it: away from the edge
    };
    // A closed outline repeats its first point at the end. The corner case leaves the normal
    // empty, which turns the direction checks off. There the ball meets two segments of one
    // collider at once, and that must still count as a single collision.
    const Case cases[] = {
        {"edge above, ball going up", {{-3, 2}, {3, 2}}, {0, 10}, {0, -1}},
        {"edge on the right, ball going right", {{2, -3}, {2, 3}}, {10, 0}, {-1, 0}},
        {"points the other way round", {{2, 3}, {2, -3}}, {10, 0}, {-1, 0}},
        {"closed outline, hit from inside", {{-2, -5}, {2, -5}, {2, 2}, {-2, 2}, {-2, -5}}, {0, 10}, {0, -1}},
        {"closed outline, into the corner", {{-2, -5}, {2, -5}, {2, 2}, {-2, 2}, {-2, -5}}, {8, 8}, {}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rigidbody2D* ball = nullptr;
        engine::EdgeCollider2D* edge = nullptr;
        // Both pointers are set again in each pass, as every case gets a new scene with its own
        // name.
        world.LoadWith(
            [&](engine::Scene& s) {
                ball = &Ball(s, "ball", {0, 0}, c.velocity);
                edge = &Edge(s, "edge", c.points);
            },
            "edge" + std::to_string(n++));
        world.StepSeconds(1.0f);

        auto& hits = Rec(*ball).collisions;
        // One enter for the whole second, however long the ball stays against the edge.
        ASSERT_EQ(hits.size(), 1u);
        const engine::Collision2D& hit = hits[0];
        // In a report, collider is the other party and otherCollider is the receiver's own.
        EXPECT_EQ(hit.collider, edge);
        EXPECT_EQ(hit.otherCollider, ball->GetComponent<Collider2D>());
        // The edge stands on an entity without a Rigidbody2D, so there is no body to name.
        EXPECT_EQ(hit.rigidbody, nullptr);
        // Must stop the test on failure, since contacts[0] is read below in every case, the corner
        // included.
        ASSERT_GE(hit.contactCount, 1);
        // In the corner either side may supply the normal, so nothing is expected of its
        // direction.
        if (glm::length(c.normal) > 0.0f) {
            ExpectNear(hit.contacts[0].normal, c.normal);
            // The other party's velocity minus the receiver's own, taken before the impact is
            // resolved: (0, 0) - (0, 10) = (0, -10).
            ExpectNear(hit.relativeVelocity, -c.velocity);
            // The contact point lies on the edge line.
            const glm::vec2 p = hit.contacts[0].point;
            // The edges lie 2 units from the origin, where the ball starts, and -normal points
            // from there to the edge. A hit at (0, 2) with normal (0, -1) gives 2.
            EXPECT_NEAR(glm::dot(p, -c.normal), 2.0f, 0.02f);
        }
        // The edge's side sees the same contact with the normal turned round.
        auto& edgeHits = Rec(*edge).collisions;
        ASSERT_EQ(edgeHits.size(), 1u);
        // Seen from the edge the other party does have a body, so here the field is filled.
        EXPECT_EQ(edgeHits[0].rigidbody, ball);
        EXPECT_EQ(edgeHits[0].collider, ball->GetComponent<Collider2D>());
        ExpectNear(edgeHits[0].contacts[0].normal, -hit.contacts[0].normal);
    }
}

TEST_F(ContactsTest, ColliderOnAChildReportsToItsOwnEntityAndToTheBodysEntity) {
    Rigidbody2D* body = nullptr;
    engine::Entity* child = nullptr;
    world.LoadWith([&](engine::Scene& s) {
        // The body sits on the root and the collider on the child, with a recorder on each, so the
        // two deliveries can be told apart.
        engine::Entity& root = Make(s, "unit", {0, 0});
        root.AddComponent<ContactRecorder>();
        body = &root.AddComponent<Rigidbody2D>();
        body->SetVelocity({0, 10});
        child = &Make(s, "model", {0, 0}, 0, &root.GetNode());
        child->AddComponent<ContactRecorder>();
        child->AddComponent<engine::CircleCollider2D>();
        Box(s, "wall", {0, 3}, {4, 1});
    });
    world.StepSeconds(1.0f);
    EXPECT_EQ(Rec(*body).collisions.size(), 1u);
    EXPECT_EQ(child->GetComponent<ContactRecorder>()->collisions.size(), 1u);
    // The collider finds its body by way of its parent, as its own entity has none.
    EXPECT_EQ(child->GetComponent<Collider2D>()->AttachedRigidbody(), body);
    // The body stopped at the wall: the child's collider is the body's fixture.
    EXPECT_LT(Pos(*body).y, 2.0f);
    // The wall's lower face is at 3 - 0.5 = 2.5, so a circle of radius 0.5 stops with its centre
    // just under 2. Without a fixture the body would have gone on to 10.
    EXPECT_GT(Pos(*body).y, 1.4f);
}

TEST_F(ContactsTest, SensorReportsTriggerEntersAndLetsTheBallThrough) {
    Rigidbody2D* ball = nullptr;
    engine::BoxCollider2D* zone = nullptr;
    world.LoadWith([&](engine::Scene& s) {
        ball = &Ball(s, "ball", {0, 0}, {0, 10});
        zone = &Box(s, "zone", {0, 3}, {4, 1}, 0, true);
    });
    world.StepSeconds(1.0f);
    // Each side gets one enter carrying the other's collider, and the collision lists stay empty,
    // so a trigger is not reported twice under two names.
    ASSERT_EQ(Rec(*ball).triggers.size(), 1u);
    EXPECT_EQ(Rec(*ball).triggers[0], zone);
    ASSERT_EQ(Rec(*zone).triggers.size(), 1u);
    EXPECT_EQ(Rec(*zone).triggers[0], ball->GetComponent<Collider2D>());
    EXPECT_TRUE(Rec(*ball).collisions.empty());
    EXPECT_TRUE(Rec(*zone).collisions.empty());
    // A sensor gives no push: the speed is untouched and the ball ends near y = 10, beyond the
    // zone.
    EXPECT_NEAR(ball->Velocity().y, 10.0f, 1e-4f);
    EXPECT_GT(Pos(*ball).y, 9.0f);
}

// Box2D never pairs two non-dynamic bodies; the zone must still see units that the grid carries in.
TEST_F(ContactsTest, TriggerBetweenKinematicCollidersReportsOneEnterPerOverlap) {
    struct Case {
        const char* what;
        bool zoneHasKinematicBody;
        bool unitIsTrigger;
    };
    // The unit has no body of its own in any case and is carried by its parent's node. The cases
    // vary what the zone stands on and which of the two is the trigger.
    const Case cases[] = {
        {"both without bodies", false, false},
        {"zone with a kinematic body", true, false},
        {"two triggers", false, true},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::Entity* grid = nullptr;
        engine::BoxCollider2D* zone = nullptr;
        engine::CircleCollider2D* unit = nullptr;
        world.LoadWith(
            [&](engine::Scene& s) {
                // The zone spans y from -5.5 to -4.5, well clear of the unit at y = 0.
                zone = &Box(s, "zone", {0, -5}, {10, 1}, 10, true);
                if (c.zoneHasKinematicBody)
                    zone->GetEntity().AddComponent<Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
                grid = &Make(s, "grid", {0, 0});
                engine::Entity& u = Make(s, "enemy", {1, 0}, 7, &grid->GetNode());
                u.AddComponent<ContactRecorder>();
                unit = &u.AddComponent<engine::CircleCollider2D>();
                unit->isTrigger = c.unitIsTrigger;
            },
            "kin" + std::to_string(n++));
        // Steps with no overlap first, so that a false enter at the start would show up.
        world.Step(3);
        EXPECT_TRUE(Rec(*zone).triggers.empty());

        // The parent takes the unit to (1, -4.5), on the zone's upper edge, so the lower half of
        // its circle is in the zone.
        grid->GetNode().SetPosition({0, -4.5f, 0});  // the unit now sits inside the zone
        world.Step(5);
        // Five steps of unbroken overlap must give one enter, not one for each step.
        ASSERT_EQ(Rec(*zone).triggers.size(), 1u);
        EXPECT_EQ(Rec(*zone).triggers[0], unit);
        ASSERT_EQ(Rec(*unit).triggers.size(), 1u);
        EXPECT_EQ(Rec(*unit).triggers[0], zone);

        grid->GetNode().SetPosition({0, 0, 0});
        // The world has to step while the unit is outside. Two moves with no step between them
        // would leave it where it was, and no second enter would be due.
        world.Step(2);
        grid->GetNode().SetPosition({0, -4.5f, 0});
        world.Step(2);
        EXPECT_EQ(Rec(*zone).triggers.size(), 2u);  // out and back in: a second enter
    }
}

// A collider that moves by velocity is carried to its node by Box2D over each step: it ends where its
// node is (but for rounding), a long jump puts it there outright, a node at rest leaves it at rest,
// and gliding into a zone gives one enter, as being put there does.
TEST_F(ContactsTest, AColliderMovingByVelocityGlidesWithItsNodeAndIsPutInPlaceAfterAJump) {
    engine::Entity* grid = nullptr;
    engine::BoxCollider2D* zone = nullptr;
    engine::CircleCollider2D* unit = nullptr;
    world.LoadWith([&](engine::Scene& s) {
        zone = &Box(s, "zone", {0, -2}, {10, 1}, 10, true);
        grid = &Make(s, "grid", {0, 0});
        engine::Entity& u = Make(s, "enemy", {1, 0}, 7, &grid->GetNode());
        u.AddComponent<ContactRecorder>();
        unit = &u.AddComponent<engine::CircleCollider2D>();
        unit->movesByVelocity = true;
    });
    world.Step(3, 0.02f);  // one physics step a frame
    b2Body* body = engine::PhysicsWorld::BodyOf(*unit);
    ASSERT_NE(body, nullptr);
    const auto bodyAt = [&] { return glm::vec2(body->GetPosition().x, body->GetPosition().y); };

    // Down towards the zone, 0.1 a step: the body glides, never more than rounding off its node.
    for (int i = 0; i < 12; ++i) {
        grid->GetNode().SetPosition({0, -0.1f * static_cast<float>(i + 1), 0});
        world.Step(1, 0.02f);
        ExpectNear(bodyAt(), Pos(*unit), 1e-5f);
        EXPECT_NEAR(body->GetLinearVelocity().y, -5.0f, 1e-2f) << "step " << i;
    }
    ASSERT_EQ(Rec(*zone).triggers.size(), 1u);  // its edge (radius 0.5) met the zone's top at y -1.5
    EXPECT_EQ(Rec(*zone).triggers[0], unit);

    // At rest: no speed left, no drift.
    world.Step(2, 0.02f);
    EXPECT_NEAR(body->GetLinearVelocity().y, 0.0f, 1e-3f);
    const glm::vec2 rest = bodyAt();
    world.Step(5, 0.02f);
    EXPECT_EQ(bodyAt(), rest);

    // A jump (a unit taken from its pool, say) is put in place at once, exactly, and stands still.
    grid->GetNode().SetPosition({0, 4, 0});
    world.Step(1, 0.02f);
    EXPECT_EQ(bodyAt(), Pos(*unit));
    EXPECT_EQ(body->GetLinearVelocity().y, 0.0f);
    grid->GetNode().SetPosition({0, -1.2f, 0});
    world.Step(1, 0.02f);
    EXPECT_EQ(Rec(*zone).triggers.size(), 2u) << "out and back in: a second enter";
}

// The pairs the search after a step must find, by trying every pair of fixtures: colliders on
// different non-dynamic bodies, at least one a trigger, on layers that meet, whose shapes overlap.
using PairSet = std::set<std::pair<std::uint64_t, std::uint64_t>>;
// Pairs are stored by creation order, lower number first, so they compare directly with the result
// of KinematicEnters. It reads the bodies' current transforms and must therefore run after the
// step it is meant to check.
PairSet KinematicOverlapsByBruteForce(const std::vector<Collider2D*>& all) {
    // A body can carry fixtures of several colliders, so its list is filtered by owner. A collider
    // without a body yields an empty list.
    auto fixturesOf = [](const Collider2D& c) {
        std::vector<b2Fixture*> out;
        if (b2Body* b = engine::PhysicsWorld::BodyOf(c))
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
                if (engine::PhysicsWorld::ColliderOf(f) == &c) out.push_back(f);
        return out;
    };
    PairSet pairs;
    for (Collider2D* a : all)
        for (Collider2D* b : all) {
            // The strict order test keeps each pair once and rules out a collider paired with
            // itself. Two solid colliders give no trigger event, so they are skipped as well.
            if (a->Order() >= b->Order() || (!a->isTrigger && !b->isTrigger)) continue;
            b2Body* ba = engine::PhysicsWorld::BodyOf(*a);
            b2Body* bb = engine::PhysicsWorld::BodyOf(*b);
            // Colliders on one body do not meet each other, and a pair with a dynamic body belongs
            // to Box2D's own contacts.
            if (!ba || !bb || ba == bb || ba->GetType() == b2_dynamicBody || bb->GetType() == b2_dynamicBody) continue;
            if (engine::Physics2D::GetIgnoreLayerCollision(a->GetEntity().layer, b->GetEntity().layer)) continue;
            bool overlap = false;
            // One overlapping pair of fixtures is enough for the colliders to count as
            // overlapping. Child index 0 covers a whole circle, polygon or single edge shape, but
            // would cover just the first segment of a chain.
            for (b2Fixture* fa : fixturesOf(*a))
                for (b2Fixture* fb : fixturesOf(*b))
                    overlap = overlap || b2TestOverlap(fa->GetShape(), 0, fb->GetShape(), 0, ba->GetTransform(),
                                                       bb->GetTransform());
            if (overlap) pairs.insert({a->Order(), b->Order()});
        }
    return pairs;
}

// The enters delivered between two non-dynamic colliders since the recorders were last cleared.
PairSet KinematicEnters(const std::vector<Collider2D*>& all) {
    auto nonDynamic = [](const Collider2D& c) {
        // Without a body the collider is out of the world and does not count.
        const b2Body* b = engine::PhysicsWorld::BodyOf(c);
        return b && b->GetType() != b2_dynamicBody;
    };
    PairSet pairs;
    for (Collider2D* c : all) {
        // Sorting the two numbers makes the records of both sides fall on the same entry. The set
        // thus tells that a pair was reported, not how often or to which side.
        for (Collider2D* other : Rec(*c).triggers)
            if (nonDynamic(*c) && nonDynamic(*other))
                pairs.insert({std::min(c->Order(), other->Order()), std::max(c->Order(), other->Order())});
        // Clears dynamic colliders' records too, so the next call sees only what the following
        // step delivers.
        Rec(*c).triggers.clear();
    }
    return pairs;
}

// Random layouts of boxes, circles and edges, with and without bodies of every type (some sharing one
// body), triggers and layers mixed; or rows of unit boxes with edges that meet or nearly meet. After
// each step the enters between non-dynamic colliders are exactly the pairs that newly overlap.
TEST_F(ContactsTest, KinematicTriggerSearchFindsExactlyTheOverlappingPairs) {
    struct Layout {
        const char* what;
        unsigned seed;
        int count;
        float spread;  // random layouts: the side of the square they lie in
        float gap;           // rows of boxes (spread 0): the space between neighbours
        float triggerShare;  // random layouts (rows alternate)
        bool overlaps;       // at the start
    };
    const Layout layouts[] = {
        {"sparse", 1, 40, 20.0f, 0.0f, 0.5f, true},
        {"dense", 2, 60, 8.0f, 0.0f, 0.5f, true},
        {"crowded", 3, 90, 5.0f, 0.0f, 0.5f, true},
        {"few triggers", 8, 80, 5.0f, 0.0f, 0.05f, true},
        {"edges meet", 4, 36, 0.0f, 0.0f, 0.0f, true},
        {"skins meet", 5, 36, 0.0f, 0.02f, 0.0f, true},
        {"skins just apart", 6, 36, 0.0f, 0.0205f, 0.0f, false},
        {"beyond the margin", 7, 36, 0.0f, 0.0215f, 0.0f, false},
    };
    engine::Physics2D::SetLayerCollision(6, 7, false);
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.what);
        std::mt19937 random(l.seed);
        auto uniform = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
        std::vector<Collider2D*> all;
        std::vector<engine::Entity*> movers;
        world.LoadWith(
            [&](engine::Scene& s) {
                std::vector<engine::Entity*> shared;  // kinematic bodies that carry several colliders
                for (int i = 0; i < 3; ++i) {
                    shared.push_back(&Make(s, "carrier", {uniform(0, l.spread), uniform(0, l.spread)}));
                    shared.back()->AddComponent<Rigidbody2D>().bodyType = engine::RigidbodyType2D::Kinematic;
                    movers.push_back(shared.back());
                }
                for (int i = 0; i < l.count; ++i) {
                    const bool row = l.spread == 0.0f;
                    const int body = row ? 0 : static_cast<int>(uniform(0, 6));  // none, 3 types, shared, none
                    engine::Node* parent = body == 4 ? &shared[static_cast<size_t>(i) % 3]->GetNode() : nullptr;
                    const glm::vec2 at = row ? glm::vec2((i % 6) * (1.0f + l.gap), (i / 6) * (1.0f + l.gap))
                                             : glm::vec2(uniform(-1, l.spread), uniform(-1, l.spread));
                    engine::Entity& e = Make(s, "c" + std::to_string(i), at, row ? 0 : (i % 3 == 0 ? 0 : 5 + i % 3), parent);
                    if (!row) e.GetNode().SetLocalAngle(uniform(0, 360));
                    e.AddComponent<ContactRecorder>();
                    const int kind = row ? 0 : static_cast<int>(uniform(0, 3));
                    Collider2D* c = nullptr;
                    if (kind == 0) {
                        auto& box = e.AddComponent<engine::BoxCollider2D>();
                        box.size = row ? glm::vec2(1.0f) : glm::vec2(uniform(0.2f, 2.0f), uniform(0.2f, 2.0f));
                        c = &box;
                    } else if (kind == 1) {
                        auto& circle = e.AddComponent<engine::CircleCollider2D>();
                        circle.radius = uniform(0.1f, 1.0f);
                        c = &circle;
                    } else {
                        auto& edge = e.AddComponent<engine::EdgeCollider2D>();
                        edge.SetPoints({{-1, 0}, {uniform(-1, 1), uniform(0.2f, 1)}, {1, uniform(-1, 1)}});
                        c = &edge;
                    }
                    c->isTrigger = row ? (i + i / 6) % 2 == 0 : uniform(0, 1) < l.triggerShare;
                    all.push_back(c);
                    if (body >= 1 && body <= 3) {
                        auto& rb = e.AddComponent<Rigidbody2D>();
                        rb.bodyType = body == 1   ? engine::RigidbodyType2D::Kinematic
                                      : body == 2 ? engine::RigidbodyType2D::Static
                                                  : engine::RigidbodyType2D::Dynamic;
                        rb.gravityScale = 0.0f;
                        if (body == 1) rb.SetVelocity({uniform(-3, 3), uniform(-3, 3)});
                    }
                    if (!row && body != 3 && !parent) movers.push_back(&e);
                }
            },
            l.what);
        PairSet before;
        for (int round = 0; round < 4; ++round) {
            SCOPED_TRACE(round);
            world.Step(1, 0.02f);
            const PairSet now = KinematicOverlapsByBruteForce(all);
            PairSet entered;
            std::set_difference(now.begin(), now.end(), before.begin(), before.end(),
                                std::inserter(entered, entered.end()));
            EXPECT_EQ(KinematicEnters(all), entered);
            if (round == 0) {
                EXPECT_EQ(!entered.empty(), l.overlaps);
            }
            before = now;
            for (engine::Entity* m : movers)
                if (uniform(0, 1) < 0.5f)
                    m->GetNode().SetPosition(m->GetNode().Position() + glm::vec3(uniform(-1, 1), uniform(-1, 1), 0));
        }
    }
}

TEST_F(ContactsTest, LayerMatrixDecidesWhichCollidersMeet) {
    for (bool ignored : {false, true}) {
        SCOPED_TRACE(ignored ? "ignored pair" : "colliding pair");
        // Written as (9, 6) and read back as (6, 9): the order of the layers does not matter.
        engine::Physics2D::SetLayerCollision(9, 6, !ignored);
        EXPECT_EQ(engine::Physics2D::GetIgnoreLayerCollision(6, 9), ignored);
        Rigidbody2D* ball = nullptr;
        world.LoadWith([&](engine::Scene& s) {
            // The ball is on layer 9 and both obstacles on 6, so one matrix entry governs the
            // solid wall and the trigger zone alike.
            ball = &Ball(s, "ball", {0, 0}, {0, 10}, 9);
            Box(s, "wall", {0, 3}, {4, 1}, 6);
            Box(s, "zone", {0, 1.5f}, {4, 0.5f}, 6, true);
        }, ignored ? "ignored" : "colliding");
        world.StepSeconds(1.0f);
        EXPECT_EQ(Rec(*ball).collisions.size(), ignored ? 0u : 1u);
        EXPECT_EQ(Rec(*ball).triggers.size(), ignored ? 0u : 1u);
        // When ignored, the ball flies on to about y = 10. Otherwise the wall's lower face at 2.5
        // holds it back.
        EXPECT_EQ(Pos(*ball).y > 5.0f, ignored);
    }
    engine::Physics2D::ResetSettings();
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(6, 9));
}

// Turns the other party inactive on contact, like a unit killed by the first hit.
class Killer : public engine::Component {
public:
    // In the receiver's report collider is the other party, so the killer's own entity stays
    // active.
    void OnCollisionEnter2D(const engine::Collision2D& c) override { c.collider->GetEntity().SetActive(false); }
    void OnTriggerEnter2D(engine::Collider2D& other) override { other.GetEntity().SetActive(false); }
};

TEST_F(ContactsTest, ContactsArriveInCreationOrderAndStopWhenAColliderLeaves) {
    Rigidbody2D* ball = nullptr;
    engine::BoxCollider2D *first = nullptr, *second = nullptr;
    world.LoadWith([&](engine::Scene& s) {
        // Made before the boxes, which puts it first in the order of delivery.
        ball = &Ball(s, "ball", {0, 0});
        ball->GetEntity().AddComponent<Killer>();
        // Both overlap the ball from the start; the one made first is reported first.
        first = &Box(s, "first", {0.3f, 0}, {1, 1}, 0, true);
        second = &Box(s, "second", {-0.3f, 0}, {1, 1}, 0, true);
    });
    // A single step, so both contacts begin together and their order comes from creation alone.
    world.Step(1, 0.02f);
    // Each contact reaches the ball first (it was made first); its killer takes the other party
    // out, so that party never hears of the contact.
    ASSERT_EQ(Rec(*ball).triggers.size(), 2u);
    EXPECT_EQ(Rec(*ball).triggers[0], first);
    EXPECT_EQ(Rec(*ball).triggers[1], second);
    EXPECT_TRUE(Rec(*first).triggers.empty());
    EXPECT_TRUE(Rec(*second).triggers.empty());
    // Confirms that the killer ran, so the empty lists above are its doing.
    EXPECT_FALSE(first->GetEntity().ActiveSelf());
}

// A blade on a child of the unit's body turns every frame while it overlaps an enemy.
TEST_F(ContactsTest, ChildColliderMovingWithinItsBodyKeepsItsContact) {
    // Both types are needed because the contacts come by different routes: Box2D pairs the dynamic
    // body with the enemy, while the search after the step finds the kinematic one.
    for (auto type : {engine::RigidbodyType2D::Dynamic, engine::RigidbodyType2D::Kinematic}) {
        SCOPED_TRACE(static_cast<int>(type));
        engine::Entity* blade = nullptr;
        engine::BoxCollider2D* enemy = nullptr;
        world.LoadWith([&](engine::Scene& s) {
            engine::Entity& unit = Make(s, "unit", {0, 0});
            auto& rb = unit.AddComponent<Rigidbody2D>();
            rb.bodyType = type;
            // Holds the body still, so the blade's own turning is the one thing that changes.
            rb.constraints = engine::RigidbodyConstraints2D::FreezeAll;
            blade = &Make(s, "blade", {0, 0}, 0, &unit.GetNode());
            blade->AddComponent<ContactRecorder>();
            auto& box = blade->AddComponent<engine::BoxCollider2D>();
            // The blade turns about its centre, where the enemy also sits, so the two overlap at
            // any angle.
            box.size = {0.2f, 3.0f};
            box.isTrigger = true;
            enemy = &Box(s, "enemy", {0, 0}, {0.5f, 0.5f});
        }, type == engine::RigidbodyType2D::Dynamic ? "dyn" : "kin");
        // The last angle is 59 * 7 = 413 degrees, more than a full turn.
        for (int i = 0; i < 60; ++i) {
            blade->GetNode().SetLocalAngle(i * 7.0f);
            world.Step(1, 0.02f);
        }
        // One enter over 60 steps. If a turn dropped the contact and made it anew, the count would
        // grow.
        EXPECT_EQ(Rec(*enemy).triggers.size(), 1u);
        EXPECT_EQ(blade->GetComponent<ContactRecorder>()->triggers.size(), 1u);
        // Its outline did follow: the blade lying flat now reaches x = 1.5.
        blade->GetNode().SetLocalAngle(90.0f);
        world.Step(1, 0.02f);
        // Lying flat, the blade reaches half its length, 3 / 2 = 1.5. Had the shape stayed
        // upright, the ray would have gone on to the enemy's face at 0.25.
        EXPECT_NEAR(engine::Physics2D::Raycast({3, 0}, {-1, 0}).point.x, 1.5f, 1e-3f);
    }
}

// Loads another scene from inside a contact callback.
class SceneSwitcher : public engine::Component {
public:
    // Index 1 is the second scene added, B. The load happens at once, inside the callback, while
    // contacts of the old scene may still be waiting for delivery.
    void OnCollisionEnter2D(const engine::Collision2D&) override { engine::SceneManager::LoadSceneNow(1); }
};

TEST_F(ContactsTest, CallbackThatUnloadsTheSceneEndsDeliverySafely) {
    world.AddScene("A", [](engine::Scene& s) {
        // Three balls at x = 0, 3 and 6 reach the wall, which spans -3 to 9, in the same step. The
        // first callback thus unloads the scene while other contacts are pending.
        for (int i = 0; i < 3; ++i) {
            auto& ball = Ball(s, "ball" + std::to_string(i), {i * 3.0f, 0}, {0, 10});
            ball.GetEntity().AddComponent<SceneSwitcher>();
            ball.GetEntity().AddComponent<ContactRecorder>();
        }
        Box(s, "wall", {3, 3}, {12, 1});
    });
    // B holds no body or collider, so it needs no physics world of its own.
    world.AddScene("B", [](engine::Scene& s) { Make(s, "empty", {0, 0}); });
    world.Load("A");
    world.StepSeconds(1.0f);
    // Only the world helper is asked from here on. Pointers to the balls would dangle, as their
    // scene is gone.
    EXPECT_EQ(world.Scene().Name(), "B");
    // More steps after the switch, to show that nothing left over from scene A is touched later.
    world.Step(3);
    EXPECT_TRUE(engine::PhysicsModule::Current()->Worlds().empty());
}

TEST_F(ContactsTest, UnloadingASceneLeavesNoWorldBehind) {
    world.AddScene("A", [](engine::Scene& s) {
        Ball(s, "ball", {0, 0}, {0, 10});
        Box(s, "wall", {0, 3}, {4, 1});
    });
    world.AddScene("B", [](engine::Scene& s) { Make(s, "empty", {0, 0}); });
    world.Load("A");
    // Steps so that the scene's physics world exists before it is counted.
    world.Step(20);
    ASSERT_NE(engine::PhysicsModule::Current(), nullptr);
    EXPECT_EQ(engine::PhysicsModule::Current()->Worlds().size(), 1u);
    world.Load("B");
    world.Step(2);
    EXPECT_TRUE(engine::PhysicsModule::Current()->Worlds().empty());
    // With no world left, a query reports no hit instead of failing.
    EXPECT_FALSE(engine::Physics2D::Raycast({0, 0}, {0, 1}));
    world.Load("A");  // and back: a fresh world
    world.Step(20);
    // Starts below the ball and the wall and points up at both, so a hit shows that the new world
    // was filled again.
    EXPECT_TRUE(engine::Physics2D::Raycast({0, -5}, {0, 1}));
}

}  // namespace
