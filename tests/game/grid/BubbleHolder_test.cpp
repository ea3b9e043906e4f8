#include "game/grid/BubbleHolder.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/grid/BubblesGridManager.h"
#include "game/units/BubbleController.h"
#include "support/GridFixture.h"

using namespace game;

namespace {

using test::GridWorld;

std::vector<glm::ivec2> Positions(const std::vector<BubbleHolder*>& holders) {
    std::vector<glm::ivec2> out;
    for (BubbleHolder* h : holders) out.push_back(h ? h->gridPos : glm::ivec2(-99));
    return out;
}
using P = std::vector<glm::ivec2>;

// Six columns, five rows, every cell empty.
const std::vector<std::string> kOpenGrid = {
    ".  .  .  .  .  .",  // row 4
    ".  .  .  .  .  .",  // row 3
    ".  .  .  .  .  .",  // row 2
    ".  .  .  .  .  .",  // row 1
    ".  .  .  .  .  .",  // row 0
};

TEST(HolderGraph, NeighboursFollowTheEvenAndOddRowPattern) {
    GridWorld g;
    g.Load(kOpenGrid);
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();

    // Even row: the row above is (x, y+1), (x+1, y+1); odd row: (x-1, y+1), (x, y+1).
    EXPECT_EQ(Positions(g.Holder(3, 2)->frontNeighbours), (P{{3, 3}, {4, 3}}));
    EXPECT_EQ(Positions(g.Holder(3, 3)->frontNeighbours), (P{{2, 4}, {3, 4}}));
    // A full interior holder: front low x, front high x, side low, side high, back low, back high.
    EXPECT_EQ(Positions(g.Holder(3, 2)->allNeighbours), (P{{3, 3}, {4, 3}, {2, 2}, {4, 2}, {3, 1}, {4, 1}}));
    EXPECT_EQ(Positions(g.Holder(3, 3)->allNeighbours), (P{{2, 4}, {3, 4}, {2, 3}, {4, 3}, {2, 2}, {3, 2}}));
    // Edges: only holders that exist are listed.
    EXPECT_EQ(Positions(g.Holder(5, 2)->sideNeighbours), (P{{4, 2}}));
    EXPECT_EQ(Positions(g.Holder(5, 2)->frontNeighbours), (P{{5, 3}}));
    EXPECT_EQ(Positions(g.Holder(0, 3)->frontNeighbours), (P{{0, 4}}));
    EXPECT_TRUE(g.Holder(2, 0)->backNeighbours.empty());
    EXPECT_TRUE(g.Holder(2, 4)->frontNeighbours.empty());
}

TEST(HolderGraph, SetNeighboursRebuildsTheListsTheLevelCameWith) {
    GridWorld g;
    g.Load({"D* .  -  D", ".  .  D  .", "d  .  .  -"});
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    for (BubbleHolder* h : g.grid->bubblesHolders) {
        const P front = Positions(h->frontNeighbours), side = Positions(h->sideNeighbours),
                back = Positions(h->backNeighbours), all = Positions(h->allNeighbours);
        h->SetNeighbours(g.grid);  // asking the grid manager directly
        EXPECT_EQ(Positions(h->frontNeighbours), front);
        EXPECT_EQ(Positions(h->sideNeighbours), side);
        EXPECT_EQ(Positions(h->backNeighbours), back);
        EXPECT_EQ(Positions(h->allNeighbours), all);
        h->SetNeighbours();  // through the hook
        EXPECT_EQ(Positions(h->allNeighbours), all);
    }
    // The gap "-" at (2, 2) is no holder: (3, 2) has no side neighbour at x 2.
    EXPECT_EQ(Positions(g.Holder(3, 2)->sideNeighbours), P{});
}

TEST(HolderGraph, ConnectionFlagsFollowTheNeighboursOnTheFirstFrame) {
    GridWorld g;
    g.Load({"D* D*", " D  ."});
    g.world.Step();
    // Row 0 is even: (0, 0) touches (0, 1), (1, 1) above and (1, 0) beside.
    EXPECT_EQ(Positions(g.Holder(0, 0)->allNeighbours), (P{{0, 1}, {1, 1}, {1, 0}}));
    EXPECT_EQ(g.Holder(0, 0)->connections, (std::vector<bool>{true, true, false}));
}

// Falls --------------------------------------------------------------------------------------

// Row 2 is the base row. (0, 0) reaches it through (0, 1) and through (1, 1); (3, 0) only
// through (3, 1).
const std::vector<std::string> kChains = {
    "D*  .   .   D*",  // row 2
    "D   D   .   D",   // row 1
    "D   .   .   D",   // row 0
};

TEST(HolderGraph, AnEnemyCutOffFromEveryBaseFallsAndPaysOnce) {
    GridWorld g;
    g.Load(kChains);
    g.world.StepSeconds(0.5f);
    ASSERT_EQ(g.rewards.currency.size(), 0u) << "everything is linked at the start";

    BubbleController* cut = g.Unit(3, 0);
    g.Unit(3, 1)->Death(true, true);  // its only link
    g.world.StepSeconds(2.0f);
    EXPECT_FALSE(cut->GetEntity().ActiveSelf()) << "fell and popped";
    EXPECT_EQ(g.Holder(3, 0)->bubbleController, nullptr) << "its holder was emptied at the end of the fall";
    EXPECT_NEAR(cut->GetNode().Position().y, g.zoneY, 1e-4f);
    EXPECT_EQ(g.rewards.currency.size(), 2u) << "the killed unit and the fallen one";
    EXPECT_EQ(g.rewards.kills, 2);
}

TEST(HolderGraph, AnEnemyWithAnotherChainToABaseStays) {
    GridWorld g;
    g.Load(kChains);
    g.world.StepSeconds(0.5f);
    BubbleController* kept = g.Unit(0, 0);
    g.Unit(0, 1)->Death(true, false);
    g.world.StepSeconds(2.0f);
    EXPECT_TRUE(kept->GetEntity().ActiveSelf());
    EXPECT_EQ(g.Holder(0, 0)->GetBubble(), kept);
    EXPECT_FALSE(kept->IsDying());

    g.Unit(1, 1)->Death(true, false);  // now the second chain goes too
    g.world.StepSeconds(2.0f);
    EXPECT_FALSE(kept->GetEntity().ActiveSelf());
}

TEST(HolderGraph, APlayerUnitCutsAChainButNeverFalls) {
    GridWorld g;
    // (0, 0) reaches the base only through (0, 1), which a player unit holds; the player unit has
    // no base at all.
    g.Load({"D*  .", "d   .", "D   ."});
    BubbleController* enemy = g.Unit(0, 0);
    BubbleController* player = g.Unit(0, 1);
    g.world.StepSeconds(0.1f);
    EXPECT_FALSE(enemy->IsDying()) << "the first test runs 0.2 s after the start";
    g.world.StepSeconds(1.5f);
    EXPECT_FALSE(enemy->GetEntity().ActiveSelf());
    EXPECT_EQ(g.rewards.Count(false), 1) << "a fall at the start pays like any other";
    EXPECT_TRUE(player->GetEntity().ActiveSelf());
    EXPECT_EQ(g.Holder(0, 1)->GetBubble(), player);
}

// Counts the link-to-base tests and answers "linked", so that nothing falls.
struct LinkTestCounter {
    int tests = 0;
    bool Check(BubbleHolder*, std::vector<BubbleHolder*>&) {
        ++tests;
        return true;
    }
    LinkTestCounter() { BubblesGridManager::e_CheckForBaseConnection.Add<&LinkTestCounter::Check>(this); }
    ~LinkTestCounter() { BubblesGridManager::e_CheckForBaseConnection.Remove<&LinkTestCounter::Check>(this); }
};

TEST(HolderGraph, EmptyingAHolderReTestsEachNeighbourOnce) {
    GridWorld g;
    g.Load(kChains);
    g.world.StepSeconds(0.5f);
    LinkTestCounter counter;
    g.Holder(0, 1)->SetBubble(nullptr);
    EXPECT_EQ(counter.tests, 3) << "(0, 2) above, (1, 1) beside, (0, 0) below";
    EXPECT_EQ(g.Holder(0, 1)->connections, std::vector<bool>(3, false));
}

// Queries -----------------------------------------------------------------------------------

TEST(HolderGraph, AdvanceGoesToTheFrontHolderNearestTheClosestEnemyLowerXOnATie) {
    GridWorld g;
    // (1, 1) is odd: its front holders are (0, 2) and (1, 2). The enemy at (0, 3) is nearer to (0, 2).
    g.Load({"D*  .   .", ".   .   .", ".   d   .", ".   .   ."});
    EXPECT_EQ(g.Holder(1, 1)->GetEmptyFrontHolder(), g.Holder(0, 2));

    // An enemy straight above, equally far from both front holders of (1, 0): the first (lower x) wins.
    GridWorld tie;
    tie.Load({"-   D*  -", ".   .   .", ".   d   ."});
    // Row 0 is even: (1, 0)'s front holders are (1, 1) and (2, 1); the enemy at (1, 2) (even row)
    // sits at x 1.5, exactly between them.
    EXPECT_EQ(tie.Holder(1, 0)->GetEmptyFrontHolder(), tie.Holder(1, 1));
}

TEST(HolderGraph, AdvanceWithoutEnemiesPicksAFrontHolderAtRandom) {
    GridWorld g;
    g.Load({".  .  .", ".  d  ."});
    engine::Random::Seed(7);
    int first = 0, second = 0;
    for (int i = 0; i < 400; ++i) {
        BubbleHolder* h = g.Holder(1, 0)->GetEmptyFrontHolder();
        first += h == g.Holder(1, 1) ? 1 : 0;
        second += h == g.Holder(2, 1) ? 1 : 0;
    }
    EXPECT_EQ(first + second, 400);
    EXPECT_GT(first, 150);
    EXPECT_GT(second, 150);
}

TEST(HolderGraph, NoAdvanceWhenTheFrontIsFullOrThereIsNone) {
    GridWorld g;
    g.Load({"D* D* D*", "d  d  ."});
    EXPECT_EQ(g.Holder(0, 0)->GetEmptyFrontHolder(), nullptr);
    EXPECT_EQ(g.Holder(0, 1)->GetEmptyFrontHolder(), nullptr);
}

TEST(HolderGraph, TheFoeNextDoorIsTheFirstUnitOfTheOtherSideFrontBeforeSideBeforeBack) {
    GridWorld g;
    // (1, 1) is odd: front (0, 2) and (1, 2) hold player units, back (0, 0) holds an enemy.
    g.Load({"d  d  .", ".  .  .", "D* .  ."});
    EXPECT_EQ(g.Holder(1, 1)->GetTargetBubble(true), g.Unit(0, 0));
    EXPECT_EQ(g.Holder(1, 1)->GetTargetBubble(false), g.Unit(0, 2));

    GridWorld side;
    side.Load({"d  d  .", ".  .  D", "D* .  ."});
    EXPECT_EQ(side.Holder(1, 1)->GetTargetBubble(true), side.Unit(2, 1)) << "side before back";
    EXPECT_EQ(side.Holder(1, 0)->GetTargetBubble(false), nullptr) << "nothing of the other side next door";
}

TEST(HolderGraph, AUnitThatWentInactiveIsForgottenWithoutReTestingNeighbours) {
    GridWorld g;
    g.Load({"D* D", ".  ."});
    g.world.StepSeconds(0.5f);
    BubbleController* unit = g.Unit(1, 1);
    unit->GetEntity().SetActive(false);  // as if returned to its pool
    LinkTestCounter counter;
    EXPECT_EQ(g.Holder(1, 1)->GetBubble(), nullptr);
    EXPECT_EQ(counter.tests, 0);
    EXPECT_EQ(g.Holder(1, 1)->bubbleController, nullptr);
    EXPECT_EQ(unit->bubbleHolder, nullptr);
    EXPECT_TRUE(g.Unit(0, 1)->GetEntity().ActiveSelf());
}

TEST(HolderGraph, AUnitReusedInAnotherHolderIsNotClaimedByItsOldOne) {
    GridWorld g;
    g.Load({"d  .", ".  ."});
    BubbleController* unit = g.Unit(0, 1);
    // The unit leaves without its old holder hearing of it, and is placed elsewhere.
    unit->bubbleHolder = g.Holder(1, 1);
    g.Holder(1, 1)->bubbleController = unit;
    EXPECT_EQ(g.Holder(0, 1)->GetBubble(), nullptr);
    EXPECT_EQ(unit->bubbleHolder, g.Holder(1, 1)) << "the new link is kept";
    EXPECT_EQ(g.Holder(1, 1)->GetBubble(), unit);
}

TEST(HolderGraph, SetBubblePlacesTheUnitUnderTheHolderAndSlidesItToTheCentre) {
    GridWorld g;
    g.Load({".  .", "d  ."});
    BubbleController* unit = g.Unit(0, 0);
    g.Holder(0, 0)->SetBubble(nullptr);
    EXPECT_EQ(unit->bubbleHolder, nullptr);
    const glm::vec3 before = unit->GetNode().Position();
    g.Holder(1, 1)->SetBubble(unit);
    EXPECT_EQ(unit->GetNode().Parent(), &g.Holder(1, 1)->GetNode());
    EXPECT_EQ(unit->bubbleHolder, g.Holder(1, 1));
    EXPECT_NEAR(glm::distance(unit->GetNode().Position(), before), 0.0f, 1e-4f) << "world position kept";
    EXPECT_TRUE(unit->isMoving);
    g.world.StepSeconds(0.5f);
    EXPECT_FALSE(unit->isMoving);
    EXPECT_NEAR(glm::distance(unit->GetNode().Position(), g.Holder(1, 1)->GetNode().Position()), 0.0f, 1e-4f);
}

}  // namespace
