#include "game/grid/BubblesGridManager.h"

#include <gtest/gtest.h>

#include "game/grid/BubbleHolder.h"
#include "game/units/BubbleController.h"
#include "support/GridFixture.h"

using namespace game;

namespace {

using test::GridWorld;

glm::vec3 Midpoint(BubbleHolder* a, BubbleHolder* b) { return (a->GetNode().Position() + b->GetNode().Position()) * 0.5f; }

TEST(GridQueries, TheClosestEmptyHolderSkipsOccupiedOnesAndBreaksTiesByListOrder) {
    GridWorld g;
    g.Load({".  d  .  ."});
    // Exactly between (2, 0) and (3, 0): the one listed first (lower x) wins.
    EXPECT_EQ(g.grid->GetClosestHolder(Midpoint(g.Holder(2, 0), g.Holder(3, 0))), g.Holder(2, 0));
    // Right on the occupied (1, 0): the nearest empty one, (0, 0) and (2, 0) tie, (0, 0) comes first.
    EXPECT_EQ(g.grid->GetClosestHolder(g.Holder(1, 0)->GetNode().Position()), g.Holder(0, 0));
    EXPECT_EQ(BubblesGridManager::e_GetHolder.Invoke(g.Holder(3, 0)->GetNode().Position()), g.Holder(3, 0));
}

TEST(GridQueries, AHolderWhoseUnitWentBackToItsPoolCountsAsEmpty) {
    GridWorld g;
    g.Load({"d  ."});
    const glm::vec3 at = g.Holder(0, 0)->GetNode().Position();
    EXPECT_EQ(g.grid->GetClosestHolder(at), g.Holder(1, 0));
    g.Unit(0, 0)->GetEntity().SetActive(false);
    EXPECT_EQ(g.grid->GetClosestHolder(at), g.Holder(0, 0));
}

TEST(GridQueries, AFullGridHasNoHolderToGive) {
    GridWorld g;
    g.Load({"D* D*", " d  d"});
    EXPECT_EQ(g.grid->GetClosestHolder(glm::vec3(0.0f)), nullptr);
}

TEST(GridQueries, HolderByGridPosition) {
    GridWorld g;
    g.Load({".  -  .", ".  .  ."});
    EXPECT_EQ(g.grid->GetBubbleHolderBygridPos({2, 1})->gridPos, glm::ivec2(2, 1));
    EXPECT_EQ(g.grid->GetBubbleHolderBygridPos({1, 1}), nullptr) << "a gap";
    EXPECT_EQ(BubblesGridManager::e_GetHolderByGridPos.Invoke({5, 0}), nullptr);
}

TEST(GridQueries, TheLinkToTheBaseRunsThroughEnemyHeldHoldersOnly) {
    GridWorld g;
    // Row 1: an enemy on a base, an empty base, a player unit on a base.
    // Row 0: A - B - C in a line, C in a base holder; and an enemy next to the player's base.
    g.Load({"D*  .*  d*  .", " D   D   D*  D"});
    std::vector<BubbleHolder*> visited;
    EXPECT_TRUE(g.grid->CheckForNeighboringBase(g.Holder(0, 1), visited));
    EXPECT_EQ(visited.size(), 1u) << "a base holding an enemy answers at once";
    visited.clear();
    EXPECT_FALSE(g.grid->CheckForNeighboringBase(g.Holder(1, 1), visited)) << "an empty base";
    visited.clear();
    EXPECT_FALSE(g.grid->CheckForNeighboringBase(g.Holder(2, 1), visited)) << "a base held by a player unit";
    visited.clear();

    // A (0, 0) reaches C (2, 0) through B (1, 0) — and through (0, 1) above as well.
    EXPECT_TRUE(g.grid->CheckForNeighboringBase(g.Holder(0, 0), visited));
    visited.clear();
    g.Holder(0, 1)->bubbleController = nullptr;
    g.Holder(1, 0)->bubbleController->bubbleHolder = nullptr;
    g.Holder(1, 0)->bubbleController = nullptr;
    EXPECT_FALSE(g.grid->CheckForNeighboringBase(g.Holder(0, 0), visited)) << "B's holder emptied";
    visited.clear();

    // (3, 0) is linked through C beside it, although the holders above it are empty or missing.
    EXPECT_TRUE(g.grid->CheckForNeighboringBase(g.Holder(3, 0), visited));
}

TEST(GridQueries, APlayerUnitBetweenAnEnemyAndItsBaseCutsTheLink) {
    GridWorld g;
    g.Load({"D*", "d", "D"});
    std::vector<BubbleHolder*> visited;
    EXPECT_FALSE(g.grid->CheckForNeighboringBase(g.Holder(0, 0), visited));
    visited.clear();
    EXPECT_TRUE(BubblesGridManager::e_CheckForBaseConnection.Invoke(g.Holder(0, 2), visited));
}

// Like units ---------------------------------------------------------------------------------

std::vector<BubbleController*> Similar(GridWorld& g, int x, int y, int count = 3) {
    std::vector<BubbleHolder*> holders;
    std::vector<BubbleController*> units;
    BubbleController* target = g.Unit(x, y);
    std::vector<BubbleController*>* result =
        BubblesGridManager::e_GetSimilarBubbles.Invoke(target, g.Holder(x, y), count, holders, units);
    EXPECT_EQ(result, &units) << "the filled list is the caller's";
    return units;
}

TEST(GridQueries, FourLikeUnitsGiveExactlyThreeStartingWithTheOwnUnit) {
    GridWorld g;
    g.Load({"d  d  .", " d  d  ."});
    std::vector<BubbleController*> found = Similar(g, 1, 0);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], g.Unit(1, 0));
    // Depth first in neighbour order: (1, 0) is even, its first front neighbour is (1, 1), whose
    // first matching neighbour is (0, 1) beside it.
    EXPECT_EQ(found[1], g.Unit(1, 1));
    EXPECT_EQ(found[2], g.Unit(0, 1));
}

TEST(GridQueries, LikeUnitsMustShareKindSideAndLevel) {
    GridWorld g;
    // (0, 0) Dagger 1 beside a Dagger 2, a Spear 1 and an enemy Dagger 1; (3, 0) Dagger 1 beyond.
    g.Load({"d  s  D*  .", " d  D  d   d"});
    g.Unit(0, 1)->LevelUp(2);  // player units start at level 1; merging raises them
    std::vector<BubbleController*> found = Similar(g, 0, 0);
    EXPECT_EQ(found, std::vector<BubbleController*>{g.Unit(0, 0)});
    // The level-2 unit finds no partner of its own level either.
    EXPECT_EQ(Similar(g, 0, 1), std::vector<BubbleController*>{g.Unit(0, 1)});
    // The two level-1 Daggers at (2, 0) and (3, 0) find each other, not more.
    EXPECT_EQ(Similar(g, 2, 0), (std::vector<BubbleController*>{g.Unit(2, 0), g.Unit(3, 0)}));
}

TEST(GridQueries, TheLikeUnitSearchFromAnEmptyHolderRecordsNothing) {
    GridWorld g;
    g.Load({"d  .  d"});
    std::vector<BubbleHolder*> holders;
    std::vector<BubbleController*> units;
    g.grid->GetSimilarBubbles(g.Unit(0, 0), g.Holder(1, 0), 3, holders, units);
    EXPECT_TRUE(holders.empty());
    EXPECT_TRUE(units.empty());
}

TEST(GridQueries, EnemyUnitsNeverMatch) {
    GridWorld g;
    g.Load({"D*  D*  D*"});
    EXPECT_TRUE(Similar(g, 1, 0).empty());
}

// Rows and hooks -----------------------------------------------------------------------------

TEST(GridQueries, TheLastRowIsKnownFromTheFirstFrame) {
    GridWorld g;
    g.Load({".", ".", ".", ".", ".", ".", ".", "."});
    EXPECT_EQ(BubblesGridManager::e_ReturnTotalLinesIndex.Invoke(), 0) << "before the first frame";
    g.world.Step();
    EXPECT_EQ(BubblesGridManager::e_ReturnTotalLinesIndex.Invoke(), 7);
    EXPECT_EQ(BubblesGridManager::e_GetPushingWall.Invoke(), g.grid);
}

TEST(GridQueries, TheHooksAreServedWhileTheGridIsActive) {
    GridWorld g;
    g.Load({"."});
    EXPECT_EQ(BubblesGridManager::e_GetHolder.HandlerCount(), 1);
    g.grid->GetEntity().SetActive(false);
    EXPECT_FALSE(BubblesGridManager::e_GetPushingWall.IsServed());
    EXPECT_FALSE(BubblesGridManager::e_GetHolder.IsServed());
    EXPECT_FALSE(BubblesGridManager::e_GetHolderByGridPos.IsServed());
    EXPECT_FALSE(BubblesGridManager::e_CheckForBaseConnection.IsServed());
    EXPECT_FALSE(BubblesGridManager::e_GetSimilarBubbles.IsServed());
    EXPECT_FALSE(BubblesGridManager::e_ReturnTotalLinesIndex.IsServed());
    g.grid->GetEntity().SetActive(true);
    EXPECT_EQ(BubblesGridManager::e_ReturnTotalLinesIndex.HandlerCount(), 1);
}

}  // namespace
