/*
 * Exercises the keyed form of Pooler, where one object holds several pools and a BubbleType picks
 * among them. The fixture loads an empty scene and makes a holder and a template; a test then adds
 * its entries and calls Initialize, because a request for a kind that is not initialised only
 * warns. The pool's order is read from PooledObjects, where copies ready for use come ahead of
 * those handed out. Counts, captured warnings and change handlers show the rest of its behaviour.
 */
#include "game/pools/Pooler.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/frame/GameTypes.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

// A pooled thing that counts its activations; `id` is copied onto every copy.
class KeyedPoolUnit : public engine::Component {
public:
    int id = 0;
    int enables = 0;
    int disables = 0;
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    static void Describe(engine::TypeBuilder<KeyedPoolUnit>& t) { t.Field("id", &KeyedPoolUnit::id); }
};

using UnitPool = Pooler<KeyedPoolUnit, BubbleType>;

// Counts the pool's notifications and remembers who sent the last one.
struct Listener {
    int calls = 0;
    // Borrowed, and null until the first notification arrives.
    UnitPool* sender = nullptr;
    void OnChange(UnitPool& pool, const PoolEventArgs&) {
        ++calls;
        sender = &pool;
    }
    // Binds the address of this listener, so the listener must stay alive and in place for as long
    // as the pool can notify it. Two calls give handlers that compare equal, which is what lets an
    // unsubscribe with a new handler find the earlier subscription.
    UnitPool::EventHandler Handler() { return UnitPool::EventHandler::Of<&Listener::OnChange>(this); }
};

// Keeps the texts in logged order, so a whole capture can be compared with one list; an extra
// warning then fails a test just as a missing one does.
std::vector<std::string> Texts(const engine::LogCapture& log) {
    std::vector<std::string> texts;
    for (const auto& line : log.Lines()) texts.push_back(line.text);
    return texts;
}

class KeyedPoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = &world.LoadWith([](engine::Scene&) {});
        holder = &scene->CreateEntity("Holder");
        // The id 1 differs from the default 0, so a copy that failed to take over the field would
        // be noticed.
        unitTemplate = MakeTemplate("DaggerTemplate", 1);
    }

    KeyedPoolUnit* MakeTemplate(const std::string& name, int id) {
        auto& e = scene->CreateEntity(name);
        auto& unit = e.AddComponent<KeyedPoolUnit>();
        unit.id = id;
        return &unit;
    }

    // Appends an entry and returns a reference into Pools, to be used before the next entry is
    // added. An empty tag is replaced by the name of the kind, and the tag later names the node
    // that holds the copies. Entries have to be complete before Initialize, because
    // m_poolDictionary then stores their addresses.
    UnitPool::Item& AddKind(BubbleType kind, int amount, bool expandable = true, int expandAmount = 0,
                            std::string tag = "") {
        UnitPool::Item item;
        item.Tag = tag.empty() ? BubbleTypeName(kind) : tag;
        item.PoolType = kind;
        item.objectToPool = unitTemplate;
        item.amountToPool = amount;
        item.Expandable = expandable;
        item.ExpandAmount = expandAmount;
        pool.Pools.push_back(item);
        return pool.Pools.back();
    }

    // Returns the one object asked for, or null when the pool has none to hand out.
    KeyedPoolUnit* SpawnOne(BubbleType kind = BubbleType::Dagger, glm::vec3 at = glm::vec3(0.0f)) {
        return pool.UpdateFromPool(kind, 1, at).Single();
    }

    test::TestWorld world;
    engine::Scene* scene = nullptr;
    engine::Entity* holder = nullptr;
    KeyedPoolUnit* unitTemplate = nullptr;
    // Declared after world, so it is destroyed first and its raw pointers to nodes and copies are
    // gone before the world is torn down.
    UnitPool pool;
};

TEST_F(KeyedPoolTest, CopiesAreInactiveChildrenOfTheKindNodeInCreationOrder) {
    AddKind(BubbleType::Dagger, 3);
    pool.Initialize(&holder->GetNode());

    engine::Node* kindNode = holder->GetNode().Find("Dagger");
    ASSERT_NE(kindNode, nullptr);
    EXPECT_EQ(pool.Pools[0].m_Parent, kindNode);
    // List positions 0 to 2 must match children 0 to 2 of the kind's node. The two orders agree
    // only at the start, since later spawns reorder the list but not the children.
    const auto& copies = pool.Pools[0].PooledObjects;
    ASSERT_EQ(copies.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        KeyedPoolUnit* copy = copies[static_cast<size_t>(i)];
        EXPECT_NE(copy, unitTemplate);
        EXPECT_EQ(copy->GetNode().Parent(), kindNode);
        EXPECT_EQ(kindNode->GetChild(i), &copy->GetNode());
        EXPECT_FALSE(copy->GetEntity().ActiveSelf());
        EXPECT_EQ(copy->id, 1);
    }
    EXPECT_TRUE(unitTemplate->GetEntity().ActiveSelf()) << "the list form leaves the template as it is";
    EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Dagger), 0);
}

TEST_F(KeyedPoolTest, HandsOutInCreationOrderAndAGivenBackCopyComesNext) {
    AddKind(BubbleType::Dagger, 3);
    pool.Initialize(&holder->GetNode());
    // Taken by value, because each spawn and give-back reorders PooledObjects and the checks below
    // need the original order.
    const std::vector<KeyedPoolUnit*> copies = pool.Pools[0].PooledObjects;

    for (int i = 0; i < 3; ++i) {
        KeyedPoolUnit* spawned = SpawnOne();
        EXPECT_EQ(spawned, copies[static_cast<size_t>(i)]);
        EXPECT_TRUE(spawned->GetEntity().ActiveSelf());
    }
    EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Dagger), 3);

    pool.DespawnObjectFromPool(BubbleType::Dagger, copies[1]);
    EXPECT_FALSE(copies[1]->GetEntity().ActiveSelf());
    EXPECT_EQ(pool.Pools[0].PooledObjects.front(), copies[1]);
    EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Dagger), 2);

    EXPECT_EQ(SpawnOne(), copies[1]);
    EXPECT_EQ(pool.objectToSpawn, copies[1]);
    // A spawn moves the front copy to the end and a give-back moves a copy to the front. Three
    // spawns turn 0 1 2 back into 0 1 2, giving back copy 1 makes it 1 0 2, and spawning that copy
    // again leaves 0 2 1.
    EXPECT_EQ(pool.Pools[0].PooledObjects, (std::vector<KeyedPoolUnit*>{copies[0], copies[2], copies[1]}));
}

TEST_F(KeyedPoolTest, ASpawnRequestReturnsTheFirstObjectAndTheWholeRequest) {
    AddKind(BubbleType::Dagger, 4);
    pool.Initialize(&holder->GetNode());
    const std::vector<KeyedPoolUnit*> copies = pool.Pools[0].PooledObjects;

    UnitPool::Result result = pool.UpdateFromPool(BubbleType::Dagger, 3);
    EXPECT_EQ(result.Single(), copies[0]);
    EXPECT_EQ(std::vector<KeyedPoolUnit*>(result.Multiple().begin(), result.Multiple().end()),
              (std::vector<KeyedPoolUnit*>{copies[0], copies[1], copies[2]}));
    // The pool also stores the result of its last spawn here, and a later give-back by amount
    // returns this stored result.
    EXPECT_EQ(pool.ReturnTuple.Single(), copies[0]);
    EXPECT_EQ(pool.ReturnTuple.Multiple().size(), 3u);
}

TEST_F(KeyedPoolTest, PlacesTheSpawnedObject) {
    AddKind(BubbleType::Dagger, 4);
    // The template is tilted before it is copied, so an unrotated spawn proves that the pool sets
    // the rotation itself and does not leave the one the copy came with.
    unitTemplate->GetNode().SetLocalAngle(30.0f);
    pool.Initialize(&holder->GetNode());
    holder->GetNode().SetLocalPosition({10.0f, 0.0f, 0.0f});  // world placement must not depend on the parent

    KeyedPoolUnit* plain = SpawnOne(BubbleType::Dagger, {1.0f, 2.0f, 3.0f});
    EXPECT_EQ(plain->GetNode().Position(), glm::vec3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(plain->GetNode().Rotation().w, 1.0f, 1e-6f) << "no rotation given: unrotated";

    glm::quat turn = engine::Node::AngleZ(90.0f);
    KeyedPoolUnit* turned = pool.UpdateFromPool(BubbleType::Dagger, 1, {0.0f, 1.0f, 0.0f}, turn).Single();
    EXPECT_NEAR(turned->GetNode().LocalAngle(), 90.0f, 1e-3f);

    // The fixed seed makes the drawn positions repeat from run to run. The plain position of 100
    // lies outside the range on purpose: once min and max are given, it must not show in the
    // result. Equal bounds on y leave 4 as the only value that can be drawn.
    engine::Random::Seed(7);
    const glm::vec3 min(-1.0f, 4.0f, 2.0f), max(1.0f, 4.0f, 5.0f);
    auto result = pool.UpdateFromPool(BubbleType::Dagger, 2, {100.0f, 100.0f, 100.0f}, min, max);
    for (KeyedPoolUnit* unit : result.Multiple()) {
        glm::vec3 p = unit->GetNode().Position();
        EXPECT_GE(p.x, -1.0f);
        EXPECT_LE(p.x, 1.0f);
        EXPECT_FLOAT_EQ(p.y, 4.0f);
        EXPECT_GE(p.z, 2.0f);
        EXPECT_LE(p.z, 5.0f);
    }
}

TEST_F(KeyedPoolTest, ASpawnWithoutActivationStaysInactiveButCounts) {
    AddKind(BubbleType::Dagger, 2);
    pool.Initialize(&holder->GetNode());
    // The final false turns activation off. The copy still counts as out, because the count
    // follows hand-outs and give-backs and not the active flag of the entity.
    auto result = pool.UpdateFromPool(BubbleType::Dagger, 1, {}, std::nullopt, std::nullopt, std::nullopt, false);
    EXPECT_FALSE(result.Single()->GetEntity().ActiveSelf());
    EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Dagger), 1);
}

// One growth case for a pool of three. As all three copies are out before the request, the
// shortfall equals the request, and expectedAmount is 3 plus the larger of request and
// expandAmount: for 2 and 4 that is 3 + 4 = 7.
struct ExpansionCase {
    int expandAmount;
    int request;
    int expectedAmount;
};

class KeyedPoolExpansionTest : public KeyedPoolTest, public ::testing::WithParamInterface<ExpansionCase> {};

TEST_P(KeyedPoolExpansionTest, AFullExpandablePoolGrowsByTheLargerOfShortfallAndExpandAmount) {
    const ExpansionCase c = GetParam();
    AddKind(BubbleType::Dagger, 3, true, c.expandAmount);
    pool.Initialize(&holder->GetNode());
    const std::vector<KeyedPoolUnit*> original = pool.Pools[0].PooledObjects;
    // Hands out all three copies, so the next request finds none free and has to grow the pool.
    pool.UpdateFromPool(BubbleType::Dagger, 3);

    auto result = pool.UpdateFromPool(BubbleType::Dagger, c.request);

    const auto& item = pool.Pools[0];
    EXPECT_EQ(item.amountToPool, c.expectedAmount);
    ASSERT_EQ(item.PooledObjects.size(), static_cast<size_t>(c.expectedAmount));
    // The count rises by the request and not by the growth: with ExpandAmount 5 and request 1 the
    // pool holds 8 copies, of which 4 are out.
    EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Dagger), 3 + c.request);
    EXPECT_EQ(item.m_Parent->ChildCount(), c.expectedAmount);
    for (KeyedPoolUnit* unit : result.Multiple()) {
        EXPECT_EQ(std::count(original.begin(), original.end(), unit), 0) << "a new copy is handed out";
        EXPECT_TRUE(unit->GetEntity().ActiveSelf());
    }
    // The original copies were not touched and are still out.
    for (KeyedPoolUnit* unit : original) EXPECT_TRUE(unit->GetEntity().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Growth, KeyedPoolExpansionTest,
                         ::testing::Values(ExpansionCase{0, 1, 4},   // shortfall 1
                                           ExpansionCase{5, 1, 8},   // ExpandAmount 5
                                           ExpansionCase{2, 4, 7}),  // shortfall 4 beats ExpandAmount 2
                         [](const ::testing::TestParamInfo<ExpansionCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique, so both numbers are joined without
                             // separators, as in ExpandAmount5Request1. A negative value would
                             // bring in a minus sign and break the name.
                             return "ExpandAmount" + std::to_string(info.param.expandAmount) + "Request" +
                                    std::to_string(info.param.request);
                         });

TEST_F(KeyedPoolTest, NewCopiesGoToTheFrontAndTheLastMadeIsHandedOutFirst) {
    AddKind(BubbleType::Dagger, 1, true, 3);
    pool.Initialize(&holder->GetNode());
    SpawnOne();
    // The shortfall is 1, so ExpandAmount 3 decides. Each new copy goes to the front, which turns
    // the list into n3 n2 n1 old; the spawn then takes n3 and moves it to the end, leaving n2 n1
    // old n3. In the kind's node the order stays old n1 n2 n3, so n3 is child 3 and n2 is child 2.
    KeyedPoolUnit* spawned = SpawnOne();
    const auto& list = pool.Pools[0].PooledObjects;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.back(), spawned);
    EXPECT_FALSE(list[0]->GetEntity().ActiveSelf());
    EXPECT_FALSE(list[1]->GetEntity().ActiveSelf());
    engine::Node* kindNode = pool.Pools[0].m_Parent;
    EXPECT_EQ(&spawned->GetNode(), kindNode->GetChild(3)) << "the copy made last was first in the list";
    EXPECT_EQ(&list[0]->GetNode(), kindNode->GetChild(2));
}

TEST_F(KeyedPoolTest, AFullPoolThatCannotGrowReusesTheOldestCopy) {
    AddKind(BubbleType::Dagger, 3, false);
    pool.Initialize(&holder->GetNode());
    const std::vector<KeyedPoolUnit*> copies = pool.Pools[0].PooledObjects;
    for (int i = 0; i < 3; ++i) SpawnOne(BubbleType::Dagger, {static_cast<float>(i), 0.0f, 0.0f});
    Listener listener;
    pool.SubscribeToTemplateAmountEvent(BubbleType::Dagger, listener.Handler());
    // Taken as a baseline, because the copies were made from an active template and switching them
    // off in Initialize may already have been counted.
    const int disablesBefore = copies[0]->disables;

    KeyedPoolUnit* reused = SpawnOne(BubbleType::Dagger, {9.0f, 9.0f, 0.0f});

    EXPECT_EQ(reused, copies[0]);
    EXPECT_EQ(pool.objectToDeSpawn, copies[0]);
    EXPECT_EQ(copies[0]->disables, disablesBefore + 1) << "given back before it is handed out again";
    EXPECT_TRUE(reused->GetEntity().ActiveSelf());
    EXPECT_EQ(reused->GetNode().Position(), glm::vec3(9.0f, 9.0f, 0.0f));
    EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Dagger), 3);
    EXPECT_EQ(pool.Pools[0].amountToPool, 3);
    // With every copy out the list reads 0 1 2, so the front one was handed out longest ago. It is
    // given back to the front and then handed out to the end, which gives 1 2 0.
    EXPECT_EQ(pool.Pools[0].PooledObjects, (std::vector<KeyedPoolUnit*>{copies[1], copies[2], copies[0]}));
    EXPECT_EQ(listener.calls, 2) << "one give-back, one spawn";
}

TEST_F(KeyedPoolTest, AmountZeroDoesNothingAndANegativeAmountGivesBackNewestFirst) {
    AddKind(BubbleType::Dagger, 3);
    pool.Initialize(&holder->GetNode());
    Listener listener;
    pool.SubscribeToTemplateAmountEvent(BubbleType::Dagger, listener.Handler());

    // With nothing out there is nothing to give back, so no handler runs and the stored result,
    // still empty, is returned.
    EXPECT_EQ(pool.UpdateFromPool(BubbleType::Dagger, -1).Single(), nullptr) << "no spawn yet: none";
    EXPECT_EQ(listener.calls, 0);

    KeyedPoolUnit* only = SpawnOne();
    // A request for zero returns an empty result without replacing the stored one, which is why
    // the give-back below still returns the earlier spawn.
    UnitPool::Result none = pool.UpdateFromPool(BubbleType::Dagger, 0);
    EXPECT_EQ(none.Single(), nullptr);
    EXPECT_TRUE(none.Multiple().empty());
    EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Dagger), 1);
    EXPECT_EQ(listener.calls, 1);

    UnitPool::Result previous = pool.UpdateFromPool(BubbleType::Dagger, -2);
    EXPECT_EQ(previous.Single(), only) << "a give-back returns the previous spawn's result";
    EXPECT_FALSE(only->GetEntity().ActiveSelf());
    EXPECT_EQ(pool.objectToDeSpawn, only);
    EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Dagger), 0);
    EXPECT_EQ(pool.Pools[0].PooledObjects.front(), only);
    EXPECT_EQ(listener.calls, 2) << "only the one copy out was given back";
}

TEST_F(KeyedPoolTest, NewestFirstGivesBackTheMostRecentlyHandedOut) {
    AddKind(BubbleType::Dagger, 4);
    pool.Initialize(&holder->GetNode());
    auto out = pool.UpdateFromPool(BubbleType::Dagger, 3);
    std::vector<KeyedPoolUnit*> spawned(out.Multiple().begin(), out.Multiple().end());
    // After three spawns the list reads 3 0 1 2. The give-back works from the end: copy 2 goes to
    // the front, giving 2 3 0 1, then copy 1, giving 1 2 3 0. So the copy given back last is the
    // next to be handed out.
    pool.UpdateFromPool(BubbleType::Dagger, -2);
    EXPECT_TRUE(spawned[0]->GetEntity().ActiveSelf());
    EXPECT_FALSE(spawned[1]->GetEntity().ActiveSelf());
    EXPECT_FALSE(spawned[2]->GetEntity().ActiveSelf());
    EXPECT_EQ(pool.Pools[0].PooledObjects[0], spawned[1]);
    EXPECT_EQ(pool.Pools[0].PooledObjects[1], spawned[2]);
}

// Both entries have the same kind, and their tags and amounts tell which one was built. The second
// stays in Pools, but it gets no node and no copies.
TEST_F(KeyedPoolTest, TheFirstEntryOfAKindWins) {
    AddKind(BubbleType::Dagger, 2, true, 0, "First");
    AddKind(BubbleType::Dagger, 5, true, 0, "Second");
    pool.Initialize(&holder->GetNode());

    EXPECT_NE(holder->GetNode().Find("First"), nullptr);
    EXPECT_EQ(holder->GetNode().Find("Second"), nullptr);
    EXPECT_EQ(pool.Pools[0].PooledObjects.size(), 2u);
    EXPECT_TRUE(pool.Pools[1].PooledObjects.empty());
    EXPECT_EQ(pool.m_poolDictionary.at(BubbleType::Dagger), &pool.Pools[0]);
}

TEST_F(KeyedPoolTest, InitialisingByKindsStopsAtTheFirstKindWithoutAnEntry) {
    AddKind(BubbleType::Dagger, 2);
    AddKind(BubbleType::Spear, 2);
    engine::LogCapture log;
    // Kinds are taken in the order given. Spear is built, Sword has no entry and ends the call
    // with one warning, and Dagger is not reached although it has an entry.
    pool.Initialize(&holder->GetNode(), {BubbleType::Spear, BubbleType::Sword, BubbleType::Dagger});

    EXPECT_EQ(Texts(log), std::vector<std::string>{"Pool not found,check the inspector !"});
    // The count is optional: 0 means the kind is initialised with nothing out, while nullopt means
    // the pool does not know the kind yet.
    EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Spear), 0);
    EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Dagger), std::nullopt) << "later kinds stay uninitialised";
    EXPECT_FALSE(unitTemplate->GetEntity().ActiveSelf()) << "the template is deactivated before copying";
    for (KeyedPoolUnit* copy : pool.Pools[1].PooledObjects) {
        EXPECT_FALSE(copy->GetEntity().ActiveSelf());
        EXPECT_EQ(copy->enables, 0) << "copies of an inactive template never wake";
    }
}

TEST_F(KeyedPoolTest, InitialisingAllKindsGoesInAscendingOrder) {
    AddKind(BubbleType::Dagger, 1);
    AddKind(BubbleType::Money, 1);
    engine::LogCapture log;
    // Money was added last but is built first, because this form goes by the value of the kind and
    // not by its place in Pools. The walk ends at Spear, the first kind it meets without an entry.
    pool.Initialize(&holder->GetNode(), true);

    EXPECT_EQ(Texts(log), std::vector<std::string>{"Pool not found,check the inspector !"});  // at Spear
    EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Money), 0);
    EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Dagger), 0);
    EXPECT_EQ(holder->GetNode().GetChild(0)->GetEntity().name, "Money");
    EXPECT_EQ(holder->GetNode().GetChild(1)->GetEntity().name, "Dagger");
}

// One request that cannot be met, with the exact warnings it has to log in order. The action gets
// the pool and the Dagger copy that is out. All cases run against the same pool, so an action must
// leave that copy out and Spear uninitialised for the cases after it.
struct WarningCase {
    const char* what;
    std::function<void(UnitPool&, KeyedPoolUnit*)> action;
    std::vector<std::string> expected;
};

TEST_F(KeyedPoolTest, RequestsForAKindThatIsNotInitialisedWarnAndChangeNothing) {
    AddKind(BubbleType::Dagger, 2);
    AddKind(BubbleType::Spear, 2);
    pool.Initialize(&holder->GetNode(), {BubbleType::Dagger});
    KeyedPoolUnit* dagger = SpawnOne();
    Listener listener;

    const std::string notPresent = "Spear was not present in the pool list,or it's not Initialized!";
    const std::vector<WarningCase> cases = {
        {"spawn of two",
         [](UnitPool& p, KeyedPoolUnit*) {
             // The first warning comes once for the request and the second once for each object
             // asked for, so two objects make three lines. The result still has two entries, both
             // null; callers have to test the pointers and not the size.
             auto r = p.UpdateFromPool(BubbleType::Spear, 2);
             EXPECT_EQ(r.Single(), nullptr);
             // A failed ASSERT leaves only this lambda, so the loop still goes on to the remaining
             // cases.
             ASSERT_EQ(r.Multiple().size(), 2u);
             EXPECT_EQ(r.Multiple()[1], nullptr);
         },
         {notPresent, "Invalid Tag : Spear", "Invalid Tag : Spear"}},
        {"give-back by amount", [](UnitPool& p, KeyedPoolUnit*) { p.UpdateFromPool(BubbleType::Spear, -1); },
         {"Invalid Tag : Spear"}},
        {"give-back of an object", [](UnitPool& p, KeyedPoolUnit* d) { p.DespawnObjectFromPool(BubbleType::Spear, d); },
         {"Invalid Tag : Spear"}},
        {"subscribe",
         [&listener](UnitPool& p, KeyedPoolUnit*) {
             p.SubscribeToTemplateAmountEvent(BubbleType::Spear, listener.Handler());
         },
         {"Invalid Tag : Spear"}},
        {"unsubscribe",
         [&listener](UnitPool& p, KeyedPoolUnit*) {
             p.UnSubcribeToTemplateAmountEvent(BubbleType::Spear, listener.Handler());
         },
         {"Invalid Tag : Spear"}},
        {"clear of a kind without an entry", [](UnitPool& p, KeyedPoolUnit*) { p.Clear({BubbleType::Ultra}); },
         {"Pool not found,check the inspector !"}},
        {"rebuild of a kind without an entry",
         [](UnitPool& p, KeyedPoolUnit* d) { p.UpdatePoolObjects(BubbleType::Ultra, d); },
         {"Pool not found,check the inspector !"}},
        {"a kind past the named values",
         [](UnitPool& p, KeyedPoolUnit*) { p.UpdateFromPool(static_cast<BubbleType>(42), -1); },
         {"Invalid Tag : 42"}},
    };
    for (const WarningCase& c : cases) {
        // Puts the name of the case into a failure message, which would otherwise point to checks
        // that all cases share.
        SCOPED_TRACE(c.what);
        // A new capture for each case keeps the warnings of one out of the comparison for the
        // next.
        engine::LogCapture log;
        c.action(pool, dagger);
        EXPECT_EQ(Texts(log), c.expected);
        for (const auto& line : log.Lines()) EXPECT_EQ(line.level, engine::LogLevel::Warning);
        EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Spear), std::nullopt);
        EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Dagger), 1);
        EXPECT_TRUE(dagger->GetEntity().ActiveSelf());
    }
    EXPECT_EQ(listener.calls, 0);
}

TEST_F(KeyedPoolTest, SpawnsBeforeInitialisationFindNoKind) {
    AddKind(BubbleType::Dagger, 2);
    engine::LogCapture log;
    EXPECT_EQ(SpawnOne(), nullptr);
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"Dagger was not present in the pool list,or it's not Initialized!",
                                                    "Invalid Tag : Dagger"}));
    EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Dagger), std::nullopt);
}

TEST_F(KeyedPoolTest, EverySpawnAndGiveBackNotifiesOnceWithThePoolAsSender) {
    AddKind(BubbleType::Dagger, 4);
    pool.Initialize(&holder->GetNode());
    Listener listener;
    pool.SubscribeToTemplateAmountEvent(BubbleType::Dagger, listener.Handler());

    auto out = pool.UpdateFromPool(BubbleType::Dagger, 3);
    EXPECT_EQ(listener.calls, 3);
    EXPECT_EQ(listener.sender, &pool);
    KeyedPoolUnit* first = out.Single();
    pool.DespawnObjectFromPool(BubbleType::Dagger, first);
    EXPECT_EQ(listener.calls, 4);
    pool.DespawnObjectFromPool(BubbleType::Dagger, unitTemplate);  // not a copy of this pool
    EXPECT_EQ(listener.calls, 4);
    // Five are asked for, but the give-back ends when no copy is out, so the calls go from 4 to 6
    // and not to 9.
    pool.UpdateFromPool(BubbleType::Dagger, -5);
    EXPECT_EQ(listener.calls, 6) << "two were still out";

    // The handler passed here is a new object; the removal works because it is matched by the
    // listener and method it is bound to.
    pool.UnSubcribeToTemplateAmountEvent(BubbleType::Dagger, listener.Handler());
    SpawnOne();
    EXPECT_EQ(listener.calls, 6);
}

TEST_F(KeyedPoolTest, SubscriptionsFollowTheMulticastRules) {
    AddKind(BubbleType::Dagger, 2);
    pool.Initialize(&holder->GetNode());
    Listener a, b;
    pool.SubscribeToTemplateAmountEvent(BubbleType::Dagger, a.Handler());
    pool.SubscribeToTemplateAmountEvent(BubbleType::Dagger, b.Handler());
    pool.SubscribeToTemplateAmountEvent(BubbleType::Dagger, a.Handler());
    // The handlers are now a, b, a, and one spawn calls each entry once. After one removal of a,
    // the next spawn adds one call to each listener, giving 3 and 2.
    SpawnOne();
    EXPECT_EQ(a.calls, 2) << "added twice, called twice";
    EXPECT_EQ(b.calls, 1);

    pool.UnSubcribeToTemplateAmountEvent(BubbleType::Dagger, a.Handler());
    SpawnOne();
    EXPECT_EQ(a.calls, 3) << "one removal drops one of the two";
    EXPECT_EQ(b.calls, 2);
}

TEST_F(KeyedPoolTest, AHandlerRemovedDuringANotificationStillRunsInIt) {
    AddKind(BubbleType::Dagger, 2);
    pool.Initialize(&holder->GetNode());
    // Takes itself off from inside its own callback, so the pool's handlers change while a
    // notification is still going through them.
    struct SelfRemoving {
        int calls = 0;
        void OnChange(UnitPool& p, const PoolEventArgs&) {
            ++calls;
            p.UnSubcribeToTemplateAmountEvent(BubbleType::Dagger, UnitPool::EventHandler::Of<&SelfRemoving::OnChange>(this));
        }
    } remover;
    Listener after;
    pool.SubscribeToTemplateAmountEvent(BubbleType::Dagger, UnitPool::EventHandler::Of<&SelfRemoving::OnChange>(&remover));
    pool.SubscribeToTemplateAmountEvent(BubbleType::Dagger, after.Handler());
    // The first spawn runs remover, which unsubscribes, and must still reach the handler after it.
    // The second finds only that handler, hence the counts 1 and 2.
    SpawnOne();
    SpawnOne();
    EXPECT_EQ(remover.calls, 1);
    EXPECT_EQ(after.calls, 2);
}

TEST_F(KeyedPoolTest, ClearDestroysTheCopiesAndLaterSpawnsFindNone) {
    AddKind(BubbleType::Dagger, 3);
    pool.Initialize(&holder->GetNode());
    SpawnOne();
    engine::Node* kindNode = pool.Pools[0].m_Parent;

    pool.Clear({BubbleType::Dagger});
    // Lets the destruction of the copies take effect before the children of their node are
    // counted.
    world.Step();

    EXPECT_EQ(kindNode->ChildCount(), 0);
    EXPECT_TRUE(pool.Pools[0].PooledObjects.empty()) << "destroyed copies are not kept";
    EXPECT_EQ(pool.Pools[0].amountToPool, 3);
    EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Dagger), 1) << "the counters are left alone";
    engine::LogCapture log;
    // The entry is expandable, yet this spawn makes no new copy: the numbers left by Clear still
    // read one out of three in use, while the list is empty. The result is a warning and null.
    EXPECT_EQ(SpawnOne(), nullptr);
    EXPECT_EQ(Texts(log), std::vector<std::string>{"Pool \"Dagger\" has no copy to hand out"});
}

TEST_F(KeyedPoolTest, UpdatePoolObjectsRebuildsFromTheNewTemplate) {
    AddKind(BubbleType::Dagger, 2);
    pool.Initialize(&holder->GetNode());
    KeyedPoolUnit* oldOut = SpawnOne();
    KeyedPoolUnit* newTemplate = MakeTemplate("Dagger2", 7);

    pool.UpdatePoolObjects(BubbleType::Dagger, newTemplate);

    const auto& item = pool.Pools[0];
    EXPECT_EQ(item.objectToPool, newTemplate);
    EXPECT_FALSE(newTemplate->GetEntity().ActiveSelf());
    // The count starts again at 0 although the old copy is still active, since that copy no longer
    // belongs to the pool's list.
    EXPECT_EQ(item.m_ActiveObjects, 0);
    ASSERT_EQ(item.PooledObjects.size(), 2u);
    for (KeyedPoolUnit* copy : item.PooledObjects) {
        EXPECT_EQ(copy->id, 7);
        EXPECT_FALSE(copy->GetEntity().ActiveSelf());
        EXPECT_EQ(copy->GetNode().Parent(), item.m_Parent);
    }
    EXPECT_TRUE(oldOut->GetEntity().ActiveSelf()) << "previous copies are left as they are";
    // Two old and two new copies share the node, 2 + 2 = 4, while PooledObjects holds just the new
    // two.
    EXPECT_EQ(item.m_Parent->ChildCount(), 4);
}

TEST_F(KeyedPoolTest, AKindWithNothingToHandOutYieldsNone) {
    // Two ways to have nothing to hand out: an amount of 0 that may not grow, and a kind without a
    // template. The missing template makes Initialize warn, but Dagger is still initialised, as
    // its count of 0 shows.
    AddKind(BubbleType::Dagger, 0, false);
    UnitPool::Item& noTemplate = AddKind(BubbleType::Spear, 2);
    noTemplate.objectToPool = nullptr;
    engine::LogCapture log;
    pool.Initialize(&holder->GetNode());
    EXPECT_EQ(Texts(log), std::vector<std::string>{"Pool \"Spear\" has no objectToPool to copy"});

    // Drops the warning from Initialize, so the next comparison sees only what the spawn logs.
    log.Clear();
    EXPECT_EQ(SpawnOne(BubbleType::Dagger), nullptr);
    EXPECT_EQ(Texts(log), std::vector<std::string>{"Pool \"Dagger\" has no copy to hand out"});
    EXPECT_EQ(pool.GetActivePooledObjects(BubbleType::Dagger), 0);
    // This entry may grow, but without a template there is nothing to copy, so the answer is still
    // null.
    EXPECT_EQ(SpawnOne(BubbleType::Spear), nullptr);
}

TEST_F(KeyedPoolTest, InstantiateAndDestroyWorkOnTheObjectsEntity) {
    // Called on the type, with no pool entry involved. The component passed in stands for its
    // entity: the copy gets a node of its own under the given parent, and the matching component
    // of the copy is returned.
    KeyedPoolUnit* copy = UnitPool::Instantiate(unitTemplate, &holder->GetNode());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, unitTemplate);
    EXPECT_EQ(copy->GetNode().Parent(), &holder->GetNode());
    EXPECT_EQ(copy->id, 1);
    UnitPool::Destroy(copy);
    world.Step();
    EXPECT_EQ(holder->GetNode().ChildCount(), 0);
    EXPECT_EQ(UnitPool::Instantiate(nullptr, &holder->GetNode()), nullptr);
}

}  // namespace

// The class sits in the unnamed namespace, whose members can still be named here after it closes.
ENGINE_REGISTER_COMPONENT(KeyedPoolUnit)
