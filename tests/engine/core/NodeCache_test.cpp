/*
 * Checks that what a node reports about its place in the tree stays right after a change anywhere
 * above it: world values, the reshape stamp, calls to a watcher and activity in the hierarchy.
 * Every test runs on a fresh chain of root, mid and leaf and changes one level at a time. The
 * answer is then compared with one worked out from the local values or by walking up the parents.
 * Many tests ask for the value before the change, since only then could an answer kept from
 * earlier show up as stale. Steps within a test build on each other, so their order matters.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Entity.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"

using engine::Node;

namespace {

// Three levels, each turned, scaled and moved, so every world value depends on every level.
struct Chain : ::testing::Test {
    // Members are initialised in the order they are declared: the scene must come before the nodes
    // it creates, and each parent before its child.
    engine::Scene scene{"chain", 0};
    Node& root = scene.CreateEntity("root").GetNode();
    Node& mid = scene.CreateEntity("mid", &root).GetNode();
    Node& leaf = scene.CreateEntity("leaf", &mid).GetNode();

    void SetUp() override {
        root.SetLocalPosition({1.0f, 2.0f, 0.0f});
        root.SetLocalAngle(30.0f);
        root.SetLocalScale({2.0f, 2.0f, 1.0f});
        mid.SetLocalPosition({0.5f, -1.0f, 0.0f});
        mid.SetLocalAngle(-45.0f);
        leaf.SetLocalPosition({0.25f, 0.75f, 0.0f});
    }
};

// What the placement is, worked out from the local values alone, the long way round.
glm::vec3 Expected(const Node& n) {
    // Takes one level only: a node without a parent is where its local position says, any other
    // goes through its parent's TransformPoint. The leaf is thus held against what mid answers,
    // which must itself be up to date.
    return n.Parent() ? n.Parent()->TransformPoint(n.LocalPosition()) : n.LocalPosition();
}

TEST_F(Chain, WorldValuesFollowEveryPlainWriteOfAnyLevel) {
    // Each write goes straight to a local field of one level, after the world values were asked for.
    const auto writes = {
        +[](Chain& c) { c.leaf.SetLocalX(c.leaf.LocalPosition().x + 1.0f); },
        +[](Chain& c) { c.mid.SetLocalY(3.0f); },
        +[](Chain& c) { c.mid.SetLocalScale({0.5f, c.mid.LocalScale().y, c.mid.LocalScale().z}); },
        +[](Chain& c) { c.root.SetLocalRotation(Node::AngleZ(90.0f)); },
        +[](Chain& c) { c.root.SetLocalPosition({-4.0f, 0.0f, 0.0f}); },
        +[](Chain& c) { c.root.SetLocalScale({c.root.LocalScale().x, -1.0f, c.root.LocalScale().z}); },
    };
    int n = 0;
    for (auto write : writes) {
        // Asked for before the write, so that an answer kept from here would be caught below. The
        // writes are not undone between rounds.
        const glm::vec3 before = leaf.Position();
        const glm::mat4 toWorld = leaf.LocalToWorld();
        write(*this);
        EXPECT_EQ(leaf.Position(), Expected(leaf)) << n;
        EXPECT_NE(leaf.Position(), before) << n;
        EXPECT_NE(leaf.LocalToWorld(), toWorld) << n;
        // The order of the product matters, as turns do not commute: the outermost node stands
        // first.
        EXPECT_EQ(leaf.Rotation(), root.LocalRotation() * mid.LocalRotation() * leaf.LocalRotation()) << n;
        // Scales multiply component by component, whatever the turns between them. After the third
        // write x is 2 from the root times 0.5 from mid, times the leaf's own.
        EXPECT_EQ(leaf.LossyScale(), root.LocalScale() * mid.LocalScale() * leaf.LocalScale()) << n;
        ++n;
    }
    // Two writes with nothing asked between them, in every order (a move keeps the turns and scales
    // below it; a turn or a scale after it must still reach them).
    for (auto first : writes)
        for (auto second : writes) {
            (void)leaf.Position();
            (void)leaf.Rotation();
            (void)leaf.LossyScale();
            // Six writes give 36 ordered pairs, a write followed by itself among them. Most set
            // fixed values, so a repeat may change nothing; that is why no check for a difference
            // stands here.
            first(*this);
            second(*this);
            ASSERT_EQ(leaf.Rotation(), root.LocalRotation() * mid.LocalRotation() * leaf.LocalRotation());
            ASSERT_EQ(mid.LossyScale(), root.LocalScale() * mid.LocalScale());
            ASSERT_EQ(leaf.LossyScale(), root.LocalScale() * mid.LocalScale() * leaf.LocalScale());
            ASSERT_EQ(leaf.Position(), Expected(leaf));
        }
}

TEST_F(Chain, ReparentingAndSettersAreSeen) {
    const glm::vec3 world = leaf.Position();
    // Keeping the placement means working out a new local position, which rounds; hence the
    // tolerance against the old world position, while the check against the new parent is exact.
    leaf.SetParent(&root);  // world placement kept
    EXPECT_EQ(leaf.Parent(), &root);
    EXPECT_EQ(leaf.Position(), Expected(leaf));
    EXPECT_NEAR(glm::distance(leaf.Position(), world), 0.0f, 1e-5f);
    // With false the local values are kept instead and the world placement may jump. Without a
    // parent the two positions are then the same.
    leaf.SetParent(nullptr, false);
    EXPECT_EQ(leaf.Position(), leaf.LocalPosition());
    leaf.SetParent(&mid, false);
    // Sets a world position on a node under a turned and doubled parent, so the local one has to
    // be solved for. The leaf, hooked back under mid just before, must follow.
    mid.SetPosition({7.0f, 7.0f, 0.0f});
    EXPECT_NEAR(glm::distance(mid.Position(), glm::vec3(7.0f, 7.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_EQ(leaf.Position(), Expected(leaf));
}

TEST_F(Chain, AVectorComesBackTurnedAndScaledNotMoved) {
    mid.SetLocalScale({0.5f, 3.0f, 1.0f});  // uneven under a turned parent
    for (const glm::vec3 v : {glm::vec3(1.0f, 0.0f, 0.0f), glm::vec3(-0.3f, 2.5f, 0.0f), glm::vec3(0.0f, 0.0f, 1.0f)}) {
        const glm::vec3 local = leaf.InverseTransformVector(v);
        // The leaf's own position maps to local zero, so the point v away from it must map to the
        // same local value as the vector v.
        EXPECT_NEAR(glm::distance(local, leaf.InverseTransformPoint(leaf.Position() + v)), 0.0f, 1e-5f);
        // The way back: TransformPoint adds the leaf's position, and taking it off again leaves
        // the vector.
        EXPECT_NEAR(glm::distance(leaf.TransformPoint(local) - leaf.Position(), v), 0.0f, 1e-5f);
    }
}

TEST_F(Chain, TheReshapeStampMovesWithEveryTurnScaleOrParentUpTheChainAndNothingElse) {
    Node& other = scene.CreateEntity("other").GetNode();
    struct Case {
        const char* what;
        std::function<void()> change;
        bool reshapes;
    } cases[] = {
        {"the leaf moves", [&] { leaf.SetLocalPosition({3.0f, 1.0f, 0.0f}); }, false},
        {"the root moves", [&] { root.SetLocalX(-2.0f); }, false},
        {"the mid turns to the turn it has", [&] { mid.SetLocalRotation(mid.LocalRotation()); }, false},
        {"another node turns", [&] { other.SetLocalAngle(10.0f); }, false},
        {"the root turns", [&] { root.SetLocalAngle(60.0f); }, true},
        {"the mid scales", [&] { mid.SetLocalScale({1.0f, 2.0f, 1.0f}); }, true},
        {"the leaf turns", [&] { leaf.SetLocalAngle(5.0f); }, true},
        {"the mid moves under another node", [&] { mid.SetParent(&other); }, true},
        {"another node, now above, scales", [&] { other.SetLocalScale({3.0f, 3.0f, 1.0f}); }, true},
        {"the leaf is unhooked", [&] { leaf.SetParent(nullptr); }, true},
    };
    // The cases run in order on the same nodes. The other node's turn is expected to leave the
    // stamp alone while it stands outside the chain; its scale counts once mid hangs under it.
    for (const Case& c : cases) {
        const std::uint64_t before = leaf.ChainReshapeStamp();
        c.change();
        // Only a difference is asked for, not a larger number or a certain step.
        EXPECT_EQ(leaf.ChainReshapeStamp() != before, c.reshapes) << c.what;
    }
}

// Counts calls without looking at the node, so tests compare with an earlier count.
struct MoveLog : Node::Watcher {
    int moved = 0;
    int gone = 0;
    void NodeMoved(Node&) override { ++moved; }
    void NodeGone(Node&) override { ++gone; }
};

TEST_F(Chain, AWatcherHearsEveryChangeOfTheWorldPlacementAndTheNodesEnd) {
    MoveLog log;
    leaf.Watch(&log, 7);
    EXPECT_EQ(leaf.WatchTag(), 7);
    const struct {
        const char* what;
        void (*change)(Chain&);
    } changes[] = {
        {"own position", [](Chain& c) { c.leaf.SetLocalY(1.0f); }},
        {"parent's turn", [](Chain& c) { c.mid.SetLocalAngle(10.0f); }},
        {"root's scale", [](Chain& c) { c.root.SetLocalScale({3.0f, 3.0f, 1.0f}); }},
        {"world position", [](Chain& c) { c.root.SetPosition({0.0f, -1.0f, 0.0f}); }},
        {"re-parented", [](Chain& c) { c.leaf.SetParent(&c.root, false); }},
        {"new parent moves", [](Chain& c) { c.root.SetLocalX(5.0f); }},
    };
    for (const auto& c : changes) {
        const int before = log.moved;
        // Each change needs the ones before it: the last is heard because the leaf has just been
        // put directly under the root. More than one call for a change is accepted.
        c.change(*this);
        EXPECT_GT(log.moved, before) << c.what;
    }
    const int before = log.moved;
    mid.SetLocalX(-3.0f);  // no longer an ancestor
    EXPECT_EQ(log.moved, before);

    engine::Entity& other = scene.CreateEntity("other");
    other.GetNode().Watch(&log);
    scene.Destroy(other);
    scene.FlushDestroyed();
    EXPECT_EQ(log.gone, 1) << "told before the node goes, so the watcher keeps no dangling node";
    // The root is the leaf's parent now, so its move would be heard if the watcher were still set.
    // The log is also a local that ends before the fixture's leaf does.
    leaf.Watch(nullptr);
    root.SetLocalX(1.0f);
    EXPECT_EQ(log.moved, before);
}

}  // namespace


namespace {

// Whether an entity is active in the hierarchy, the long way round: its own flag and every ancestor's.
bool WalkedActive(const engine::Entity& e) {
    // Starts at the entity itself and ends at the first flag that is off, or past the topmost
    // parent.
    for (const engine::Entity* up = &e; up; up = up->Parent())
        if (!up->ActiveSelf()) return false;
    return true;
}

TEST_F(Chain, ActivityInTheHierarchyFollowsFlagsAndParents) {
    engine::Entity& other = scene.CreateEntity("other");
    // No step touches this entity, so its answer can change only through the nodes above it.
    engine::Entity& below = scene.CreateEntity("below", &leaf);
    const auto steps = {
        +[](Chain& c, engine::Entity&) { c.root.GetEntity().SetActive(false); },
        +[](Chain& c, engine::Entity&) { c.leaf.GetEntity().SetActive(false); },
        +[](Chain& c, engine::Entity&) { c.root.GetEntity().SetActive(true); },
        +[](Chain& c, engine::Entity& o) { c.leaf.SetParent(&o.GetNode()); },  // under an active root
        +[](Chain& c, engine::Entity&) { c.leaf.GetEntity().SetActive(true); },
        +[](Chain&, engine::Entity& o) { o.SetActive(false); },
        +[](Chain& c, engine::Entity&) { c.leaf.SetParent(&c.mid, false); },  // back under an active chain
        +[](Chain& c, engine::Entity&) { c.mid.GetEntity().SetActive(false); },
        +[](Chain& c, engine::Entity& o) { c.mid.SetParent(&o.GetNode()); },  // inactive under inactive
        +[](Chain&, engine::Entity& o) { o.SetActive(true); },
        +[](Chain& c, engine::Entity&) { c.mid.GetEntity().SetActive(true); },
        +[](Chain& c, engine::Entity&) { c.mid.SetParent(nullptr); },
    };
    int n = 0;
    for (auto step : steps) {
        step(*this, other);
        // All five are checked after every step, not just the one changed. When the root is
        // switched back on in step 2, mid wakes, but the leaf's own flag still keeps it and the
        // entity below it inactive.
        for (const engine::Entity* e : {&root.GetEntity(), &mid.GetEntity(), &leaf.GetEntity(), &below, &other})
            EXPECT_EQ(e->ActiveInHierarchy(), WalkedActive(*e)) << "step " << n << ", " << e->name;
        ++n;
    }
    // By now every flag is on again, so the answer is known without the walk.
    EXPECT_TRUE(below.ActiveInHierarchy());
}

}  // namespace
