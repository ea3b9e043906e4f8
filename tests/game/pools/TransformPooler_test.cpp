/*
 * Exercises Pooler without a key, where one object holds a single pool in m_Pool and requests name
 * no kind, along with TransformPooler, which pools bare nodes. The usual path is to fill in
 * m_Pool, call Initialize with a default parent, and then ask UpdateFromPool for copies or give
 * them back. The two treat a parent set beforehand differently: Pooler keeps it for the copies,
 * while TransformPooler replaces it with a node of its own.
 */
#include "game/pools/TransformPooler.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "game/pools/Pooler.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

class SinglePoolUnit : public engine::Component {
public:
    int disables = 0;
    void OnDisable() override { ++disables; }
};

using UnitPool = Pooler<SinglePoolUnit>;

struct Counter {
    int calls = 0;
    void OnChange(UnitPool&, const PoolEventArgs&) { ++calls; }
};

class SinglePoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = &world.LoadWith([](engine::Scene&) {});
        defaultParent = &scene->CreateEntity("Default").GetNode();
        unitTemplate = &scene->CreateEntity("Template").AddComponent<SinglePoolUnit>();
    }

    // Has to run before Initialize, which builds the copies from these values and names the new
    // node after the tag. m_Parent is left unset, so a test that wants its own parent sets it
    // between the two calls.
    void Configure(UnitPool& p, int amount, bool expandable) {
        p.m_Pool.Tag = "Units";
        p.m_Pool.objectToPool = unitTemplate;
        p.m_Pool.amountToPool = amount;
        p.m_Pool.Expandable = expandable;
    }

    test::TestWorld world;
    engine::Scene* scene = nullptr;
    engine::Node* defaultParent = nullptr;
    SinglePoolUnit* unitTemplate = nullptr;
    UnitPool pool;
};

TEST_F(SinglePoolTest, InitialisationMakesInactiveCopiesUnderANewNodeOfTheDefaultParent) {
    Configure(pool, 2, true);
    pool.Initialize(defaultParent);

    engine::Node* made = defaultParent->Find("Units");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(pool.m_Pool.m_Parent, made);
    // Initialize switches off the template too, which the list form of the keyed pool does not do.
    EXPECT_FALSE(unitTemplate->GetEntity().ActiveSelf());
    ASSERT_EQ(pool.m_Pool.PooledObjects.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        SinglePoolUnit* copy = pool.m_Pool.PooledObjects[static_cast<size_t>(i)];
        EXPECT_FALSE(copy->GetEntity().ActiveSelf());
        EXPECT_EQ(made->GetChild(i), &copy->GetNode());
    }
}

TEST_F(SinglePoolTest, AGivenParentKeepsTheCopiesAndHoldsTheNewNode) {
    engine::Node* own = &scene->CreateEntity("Own").GetNode();
    Configure(pool, 2, true);
    pool.m_Pool.m_Parent = own;
    pool.Initialize(defaultParent);

    EXPECT_EQ(pool.m_Pool.m_Parent, own);
    // The node named after the tag is still made, but the copies do not go into it: they are
    // direct children of own, beside it.
    EXPECT_NE(own->Find("Units"), nullptr);
    EXPECT_EQ(defaultParent->ChildCount(), 0);
    for (SinglePoolUnit* copy : pool.m_Pool.PooledObjects) EXPECT_EQ(copy->GetNode().Parent(), own);
}

TEST_F(SinglePoolTest, TheNodePoolAlwaysMakesItsOwnParent) {
    engine::Node* own = &scene->CreateEntity("Own").GetNode();
    engine::Node* nodeTemplate = &scene->CreateEntity("Marker").GetNode();
    TransformPooler nodes;
    nodes.m_Pool.Tag = "Markers";
    nodes.m_Pool.objectToPool = nodeTemplate;
    nodes.m_Pool.amountToPool = 2;
    // Set as in the test above, but Initialize overwrites it here, so own ends up without children
    // and the copies go under Markers.
    nodes.m_Pool.m_Parent = own;
    nodes.Initialize(defaultParent);

    engine::Node* made = defaultParent->Find("Markers");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(nodes.m_Pool.m_Parent, made);
    EXPECT_EQ(own->ChildCount(), 0);
    ASSERT_EQ(made->ChildCount(), 2);

    engine::Node* spawned = nodes.UpdateFromPool(1, {2.0f, 3.0f, 0.0f}).Single();
    EXPECT_EQ(spawned, made->GetChild(0));
    EXPECT_TRUE(spawned->GetEntity().ActiveSelf());
    EXPECT_EQ(spawned->Position(), glm::vec3(2.0f, 3.0f, 0.0f));
    nodes.DespawnObjectFromPool(spawned);
    EXPECT_FALSE(spawned->GetEntity().ActiveSelf());
    EXPECT_EQ(nodes.GetActivePooledObjects(), 0);
}

TEST_F(SinglePoolTest, AFullPoolThatCannotGrowReusesTheCopyHandedOutFirst) {
    Configure(pool, 2, false);
    pool.Initialize(defaultParent);
    const std::vector<SinglePoolUnit*> copies = pool.m_Pool.PooledObjects;
    pool.UpdateFromPool(2);
    Counter counter;
    pool.m_Pool.OnVariableChange.Add(PoolChangeEvent<UnitPool>::Handler::Of<&Counter::OnChange>(&counter));

    SinglePoolUnit* reused = pool.UpdateFromPool(1, {4.0f, 0.0f, 0.0f}).Single();

    EXPECT_EQ(reused, copies[0]);
    // An exact count works here because the template is inactive before it is copied, so making
    // the copies adds no disable of its own.
    EXPECT_EQ(copies[0]->disables, 1) << "taken back before it is handed out again";
    EXPECT_TRUE(reused->GetEntity().ActiveSelf());
    EXPECT_EQ(reused->GetNode().Position(), glm::vec3(4.0f, 0.0f, 0.0f));
    EXPECT_EQ(pool.GetActivePooledObjects(), 2);
    // Both copies are out in the order 0 1, and the front one has been out longest. It is given
    // back and then handed out to the end, which gives 1 0; these two changes are the two calls
    // counted below.
    EXPECT_EQ(pool.m_Pool.PooledObjects, (std::vector<SinglePoolUnit*>{copies[1], copies[0]}));
    EXPECT_EQ(counter.calls, 2);
}

TEST_F(SinglePoolTest, AnExpandablePoolGrowsByTheShortfallAndSaysSoOnce) {
    Configure(pool, 2, true);
    pool.Initialize(defaultParent);
    const std::vector<SinglePoolUnit*> copies = pool.m_Pool.PooledObjects;
    pool.UpdateFromPool(2);

    engine::LogCapture log;
    // No copy is free, so the shortfall is the whole request and the pool grows from 2 to 2 + 3 =
    // 5.
    auto result = pool.UpdateFromPool(3);

    // The message belongs to the growth as a whole and is not repeated for each of the three new
    // copies.
    EXPECT_EQ(log.Count("AddObjectToPool #1"), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Info), 1);
    EXPECT_EQ(pool.m_Pool.amountToPool, 5);
    ASSERT_EQ(pool.m_Pool.PooledObjects.size(), 5u);
    EXPECT_EQ(pool.GetActivePooledObjects(), 5);
    ASSERT_EQ(result.Multiple().size(), 3u);
    for (SinglePoolUnit* unit : result.Multiple()) EXPECT_EQ(std::count(copies.begin(), copies.end(), unit), 0);
    EXPECT_EQ(pool.m_Pool.PooledObjects[0], copies[0]) << "the old copies are now the oldest out";
}

TEST_F(SinglePoolTest, ZeroAndNegativeAmountsAndGiveBacks) {
    Configure(pool, 3, true);
    pool.Initialize(defaultParent);
    EXPECT_EQ(pool.UpdateFromPool(0).Single(), nullptr);
    auto out = pool.UpdateFromPool(2);
    SinglePoolUnit* first = out.Single();
    SinglePoolUnit* second = out.Multiple()[1];

    // A give-back returns the stored result of the last spawn, so Single is the first copy
    // although the one taken back is the second.
    auto previous = pool.UpdateFromPool(-1);
    EXPECT_EQ(previous.Single(), first);
    EXPECT_FALSE(second->GetEntity().ActiveSelf()) << "newest first";
    EXPECT_EQ(pool.objectToDeSpawn, second);
    EXPECT_EQ(pool.GetActivePooledObjects(), 1);

    pool.DespawnObjectFromPool(unitTemplate);  // not one of its copies
    EXPECT_EQ(pool.GetActivePooledObjects(), 1);
    pool.DespawnObjectFromPool(first);
    EXPECT_EQ(pool.GetActivePooledObjects(), 0);
    EXPECT_EQ(pool.m_Pool.PooledObjects.front(), first);
}

TEST_F(SinglePoolTest, ClearDestroysTheCopies) {
    Configure(pool, 2, false);
    pool.Initialize(defaultParent);
    engine::Node* made = pool.m_Pool.m_Parent;
    pool.Clear();
    // Lets the destruction take effect before the children are counted.
    world.Step();
    EXPECT_EQ(made->ChildCount(), 0);
    EXPECT_EQ(pool.m_Pool.amountToPool, 2);
    engine::LogCapture log;
    EXPECT_EQ(pool.UpdateFromPool(1).Single(), nullptr) << "nothing left to hand out, and no crash";
}

TEST_F(SinglePoolTest, AnUninitialisedPoolHandsOutNothing) {
    engine::LogCapture log;
    // Initialize is not called and no template is set; with growth off as well, a spawn and a
    // give-back must both return null.
    pool.m_Pool.Expandable = false;
    EXPECT_EQ(pool.UpdateFromPool(1).Single(), nullptr);
    EXPECT_EQ(pool.UpdateFromPool(-1).Single(), nullptr);
}

TEST_F(SinglePoolTest, ResetEmptiesAllButTheTemplateAndTheHandlers) {
    Configure(pool, 2, true);
    pool.Initialize(defaultParent);
    pool.UpdateFromPool(1);
    Counter counter;
    pool.m_Pool.OnVariableChange.Add(PoolChangeEvent<UnitPool>::Handler::Of<&Counter::OnChange>(&counter));

    // Each value that Reset has to empty holds something by now: one copy is out, the amount is 2
    // and Expandable is true.
    pool.m_Pool.Reset();

    EXPECT_EQ(pool.m_Pool.Tag, "");
    EXPECT_TRUE(pool.m_Pool.PooledObjects.empty());
    EXPECT_EQ(pool.m_Pool.m_Parent, nullptr);
    EXPECT_FALSE(pool.m_Pool.Expandable);
    EXPECT_EQ(pool.m_Pool.amountToPool, 0);
    EXPECT_EQ(pool.m_Pool.m_ActiveObjects, 0);
    EXPECT_EQ(pool.m_Pool.objectToPool, unitTemplate);
    // Handlers stay attached across a reset, so a listener that goes away still has to be removed
    // separately.
    EXPECT_TRUE(pool.m_Pool.OnVariableChange.HasHandlers());
}

}  // namespace

ENGINE_REGISTER_COMPONENT(SinglePoolUnit)
