// The built-in player's shot planning: flights that rebound off the side edges, the cell a shot comes
// to rest in, and the choice between a merge, the worst threat and nothing reachable. Grids are drawn
// in the compact grid format and read from the loaded scene, as the player reads a battle.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/autoplay/BattleReader.h"
#include "game/autoplay/ShotPlanner.h"
#include "support/GridFixture.h"

using namespace game;

namespace {

TEST(ShotPlannerTest, FlightsStopAtTheFirstTouchAfterRebounds) {
    // One unit at (0, 3); the shot (radius 0.5) starts at (0, -5); the edges are x = +-5.4, so the
    // shot's centre rebounds at x = +-4.9.
    ShotWorld world;
    world.launch = {0.0f, -5.0f};
    world.units.push_back({{0.0f, 3.0f}, 0.5f});
    ShotPlanner planner(world);
    struct Case {
        const char* name;
        glm::vec2 aim;
        glm::vec2 drift;
        glm::vec2 contact;
        int bounces;
    };
    const std::vector<Case> cases = {
        {"straight up", {0.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 2.0f}, 0},
        // Aimed at the unit's mirror image beyond the right edge (x 9.8): one rebound, then it comes
        // in from the lower right and touches one unit-width short of the centre.
        {"off the right edge", {9.8f, 8.0f}, {0.0f, 0.0f}, {0.7747f, 2.3676f}, 1},
        {"off the left edge", {-9.8f, 8.0f}, {0.0f, 0.0f}, {-0.7747f, 2.3676f}, 1},
        // The grid drifts right at 0.5 while the shot flies up at 12: seen from the grid the shot
        // slants left and touches left of the centre line.
        {"against a drifting grid", {0.0f, 1.0f}, {0.5f, 0.0f}, {-0.2935f, 2.0443f}, 0},
    };
    for (const Case& c : cases) {
        world.drift = c.drift;
        const ShotPlanner::Landing landing = planner.Trace(c.aim);
        ASSERT_TRUE(landing.hit) << c.name;
        EXPECT_NEAR(landing.contact.x, c.contact.x, 2e-3f) << c.name;
        EXPECT_NEAR(landing.contact.y, c.contact.y, 2e-3f) << c.name;
        EXPECT_EQ(landing.bounces, c.bounces) << c.name;
    }

    EXPECT_FALSE(planner.Trace({0.0f, 0.0f}).hit) << "no direction, no flight";
    world.units.clear();
    EXPECT_FALSE(planner.Trace({0.3f, 1.0f}).hit) << "nothing to touch: it gives up after a few rebounds";
}

class PlanTest : public testing::Test {
protected:
    // A grid with contact circles on every unit, centred so that its nine columns fit the screen.
    void Load(const std::vector<std::string>& rows, nlohmann::json origin = {-4.0f, 0.0f}) {
        nlohmann::json unit = test::PlainUnit();
        unit["components"].push_back({{"type", "CircleCollider2D"}, {"radius", 0.5f}});
        grid.Load(rows, unit, {{"origin", origin}});
        reader.Attach(grid.world.Scene());
        reader.Read(world, nullptr);
    }
    int Cell(int x, int y) const {
        const auto& holders = grid.grid->bubblesHolders;
        for (size_t i = 0; i < holders.size(); ++i)
            if (holders[i]->gridPos == glm::ivec2(x, y)) return static_cast<int>(i);
        return -1;
    }

    test::GridWorld grid;
    BattleReader reader;
    ShotWorld world;
};

TEST_F(PlanTest, AMergeComesFirst) {
    // (2, 1) is empty between two player daggers; the enemy at (4, 1) hangs lowest on the right.
    Load({"D* D* D* D* D*",
          "D  D  D  D  D",
          "D  d  .  d  D",
          "  .  .  .  .  ."});
    world.launch = {-2.0f, -5.0f};
    ShotPlanner planner(world);
    const ShotPlanner::Shot shot = planner.Plan({BubbleType::Dagger, 1, true});
    ASSERT_TRUE(shot.found);
    EXPECT_TRUE(shot.merge);
    EXPECT_EQ(shot.cell, Cell(2, 1));
    EXPECT_EQ(planner.Trace(shot.direction).cell, Cell(2, 1));

    // Another kind, or one that may not merge, has no merge there.
    EXPECT_FALSE(planner.Plan({BubbleType::Spear, 1, true}).merge);
    EXPECT_FALSE(planner.Plan({BubbleType::Dagger, 1, false}).merge);
    EXPECT_FALSE(planner.Plan({BubbleType::Dagger, 2, true}).merge) << "the daggers there are level 1";

    // Plans sharing one fan of flights choose as plans of their own do, whichever unit comes first.
    ShotPlanner::Fan fan;
    for (const ShotUnit unit : {ShotUnit{BubbleType::Spear, 1, true}, ShotUnit{BubbleType::Dagger, 1, true},
                                ShotUnit{BubbleType::Dagger, 1, false}}) {
        const ShotPlanner::Shot own = planner.Plan(unit), shared = planner.Plan(unit, fan);
        EXPECT_EQ(shared.direction, own.direction);
        EXPECT_EQ(shared.cell, own.cell);
        EXPECT_EQ(shared.merge, own.merge);
        EXPECT_EQ(shared.score, own.score);
    }
}

TEST_F(PlanTest, WithoutAMergeItGoesForTheEnemyClosestToTheDangerZone) {
    Load({"D* D* D* D* D*",
          "D  .  .  .  D",
          ".  .  .  .  D",
          "  .  .  .  .  ."});
    world.launch = {-2.0f, -5.0f};
    const ShotPlanner::Shot shot = ShotPlanner(world).Plan({BubbleType::Dagger, 1, true});
    ASSERT_TRUE(shot.found);
    EXPECT_FALSE(shot.merge);
    const BubbleHolder* threat = grid.Holder(4, 1);
    const BubbleHolder* landing = grid.grid->bubblesHolders[shot.cell];
    const auto& around = threat->allNeighbours;
    EXPECT_NE(std::find(around.begin(), around.end(), landing), around.end())
        << "rests next to (4, 1), not at " << landing->gridPos.x << "," << landing->gridPos.y;
}

TEST(ShotPlannerTest, AMergeBehindAnObstacleIsReachedOffASideEdge) {
    // A block over the launcher catches every direct shot (they rest in the cell under it); the
    // merge cell T above it, under two player daggers, is reached only by rebounding off an edge.
    ShotWorld world;
    world.launch = {0.0f, -5.0f};
    world.gates.push_back({{-1.5f, -3.0f}, {1.5f, -2.0f}});
    world.occupants = {{true, BubbleType::Dagger, 1, true, 0.0f}, {true, BubbleType::Dagger, 1, true, 0.0f}};
    world.cells = {{{0.0f, 2.0f}, -1, {1, 2}},        // T
                   {{-0.5f, 2.866f}, 0, {0, 2}},      // a dagger
                   {{0.5f, 2.866f}, 1, {0, 1}},       // a dagger
                   {{0.0f, -3.7f}, -1, {}}};          // under the block
    world.units = {{{-0.5f, 2.866f}, 0.5f}, {{0.5f, 2.866f}, 0.5f}};
    ShotPlanner planner(world);
    EXPECT_EQ(planner.Trace({0.0f, 1.0f}).cell, 3) << "the straight shot rests under the block";

    const ShotPlanner::Shot shot = planner.Plan({BubbleType::Dagger, 1, true});
    ASSERT_TRUE(shot.found);
    EXPECT_TRUE(shot.merge);
    EXPECT_EQ(shot.cell, 0);
    EXPECT_GE(shot.bounces, 1);
    EXPECT_EQ(planner.Trace(shot.direction).cell, 0);
}

TEST_F(PlanTest, AReadLeavesNothingOfTheWorldBeforeAndNumbersCellsByTheirFirstListing) {
    Load({"D* D* D*", "D  d  .", "  .  .  ."});
    ShotWorld fresh;
    reader.Read(fresh, nullptr);
    // A world left from a larger battle, read over.
    ShotWorld used;
    used.cells.assign(40, {{7.0f, 7.0f}, 3, {1, 2, 3}});
    used.units.assign(50, {{1.0f, 1.0f}, 2.0f});
    used.gates.assign(3, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    used.occupants.assign(5, {});
    reader.Read(used, nullptr);
    ASSERT_EQ(used.cells.size(), fresh.cells.size());
    for (size_t i = 0; i < fresh.cells.size(); ++i) {
        EXPECT_EQ(used.cells[i].position, fresh.cells[i].position) << i;
        EXPECT_EQ(used.cells[i].occupant, fresh.cells[i].occupant) << i;
        EXPECT_EQ(used.cells[i].neighbours, fresh.cells[i].neighbours) << i;
    }
    EXPECT_EQ(used.units.size(), fresh.units.size());
    EXPECT_EQ(used.gates.size(), fresh.gates.size());
    EXPECT_EQ(used.occupants.size(), fresh.occupants.size());

    // A holder listed again (and an empty entry) adds no cell; cells go by the first listings.
    auto& holders = grid.grid->bubblesHolders;
    const size_t count = holders.size();
    holders.insert(holders.begin() + 1, holders.back());
    holders.insert(holders.begin() + 2, holders.front());
    holders.insert(holders.begin() + 3, nullptr);
    reader.Read(used, nullptr);
    ASSERT_EQ(used.cells.size(), count);
    EXPECT_EQ(used.cells[0].position, fresh.cells[0].position);
    EXPECT_EQ(used.cells[1].position, fresh.cells[count - 1].position);
    for (size_t i = 2; i < count; ++i) EXPECT_EQ(used.cells[i].position, fresh.cells[i - 1].position) << i;
    holders.erase(holders.begin() + 1, holders.begin() + 4);

    // Back to the first listing, then with a holder's neighbours changed between reads: each read
    // sees the neighbours as they are.
    reader.Read(used, nullptr);
    for (size_t i = 0; i < fresh.cells.size(); ++i) EXPECT_EQ(used.cells[i].neighbours, fresh.cells[i].neighbours) << i;
    auto& around = holders.front()->allNeighbours;
    ASSERT_GE(around.size(), 2u);
    const auto kept = around;
    std::swap(around.front(), around.back());
    around.push_back(holders.back());
    reader.Read(used, nullptr);
    std::vector<int> swapped = fresh.cells[0].neighbours;
    std::swap(swapped.front(), swapped.back());
    swapped.push_back(static_cast<int>(count) - 1);
    EXPECT_EQ(used.cells[0].neighbours, swapped);
    for (size_t i = 1; i < fresh.cells.size(); ++i) EXPECT_EQ(used.cells[i].neighbours, fresh.cells[i].neighbours) << i;
    around = kept;
}

TEST_F(PlanTest, NothingToPlanWhenNoCellIsFree) {
    Load({"D* D* D*", "D  D  D"});
    world.launch = {-3.0f, -5.0f};
    EXPECT_FALSE(ShotPlanner(world).Plan({BubbleType::Dagger, 1, true}).found);
}

}  // namespace

namespace {

// The empty cell nearest to a point, by looking at every cell: the least distance, the first listed.
int NearestByScan(const ShotWorld& world, glm::vec2 point) {
    int best = -1;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int i = 0; i < static_cast<int>(world.cells.size()); ++i) {
        if (world.cells[i].occupant >= 0) continue;
        const glm::vec2 d = world.cells[i].position - point;
        if (glm::dot(d, d) < bestDistance) {
            bestDistance = glm::dot(d, d);
            best = i;
        }
    }
    return best;
}

TEST(ShotPlannerTest, TheNearestEmptyCellIsTheFirstListedOfTheNearest) {
    // Ties: the later listed cell (1) lies in a bucket looked at before the first (0) and (3), which
    // repeats cell 2's place.
    ShotWorld ties;
    ties.cells = {{{2.0f, 0.0f}, -1, {}}, {{0.0f, 0.0f}, -1, {}}, {{1.0f, 3.0f}, -1, {}}, {{1.0f, 3.0f}, -1, {}}};
    const ShotPlanner tied(ties);
    EXPECT_EQ(tied.NearestEmptyCell({1.0f, 0.0f}), 0);
    EXPECT_EQ(tied.NearestEmptyCell({1.0f, 2.9f}), 2);
    EXPECT_EQ(tied.NearestEmptyCell({std::nanf(""), 0.0f}), -1);

    // Battle-like grids (rows half a cell apart, a third to all of the cells held), asked about
    // points on and between the cells, near them and far off.
    std::mt19937 random(7);
    for (const float held : {0.3f, 0.8f, 0.97f, 1.0f}) {
        ShotWorld world;
        std::bernoulli_distribution occupied(held);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 10; ++x) {
                const glm::vec2 at(-4.5f + static_cast<float>(x) + (y % 2 ? 0.5f : 0.0f), 2.0f + 0.866f * static_cast<float>(y));
                world.cells.push_back({at, occupied(random) ? 0 : -1, {}});
            }
        world.occupants.resize(1);
        const ShotPlanner planner(world);
        std::vector<glm::vec2> points;
        std::uniform_real_distribution<float> across(-8.0f, 8.0f), down(-4.0f, 14.0f);
        for (int i = 0; i < 400; ++i) points.push_back({across(random), down(random)});
        for (size_t i = 0; i + 1 < world.cells.size(); ++i) {
            points.push_back(world.cells[i].position);
            points.push_back(0.5f * (world.cells[i].position + world.cells[i + 1].position));
        }
        points.push_back({1.0e6f, -3.0e5f});
        points.push_back({-30.0f, 40.0f});
        for (const glm::vec2 p : points)
            ASSERT_EQ(planner.NearestEmptyCell(p), NearestByScan(world, p)) << "held " << held << " at " << p.x << "," << p.y;
    }

    // Scattered cells, some on the same place, asked on a fine lattice (the searches' squares have
    // edges on it) and just beside the cells, where the nearest changes within a hair.
    for (int field = 0; field < 20; ++field) {
        ShotWorld world;
        std::uniform_real_distribution<float> across(-5.0f, 5.0f), down(-2.0f, 9.0f);
        std::bernoulli_distribution occupied(0.2 + 0.035 * field);
        for (int i = 0; i < 60; ++i) {
            const glm::vec2 at = i % 7 == 6 ? world.cells[static_cast<size_t>(i - 3)].position : glm::vec2(across(random), down(random));
            world.cells.push_back({at, occupied(random) ? 0 : -1, {}});
        }
        world.occupants.resize(1);
        const ShotPlanner planner(world);
        std::vector<glm::vec2> points;
        for (float y = -5.0f; y <= 12.0f; y += 0.25f)
            for (float x = -8.0f; x <= 8.0f; x += 0.25f) points.push_back({x, y});
        std::uniform_real_distribution<float> jitter(-1e-3f, 1e-3f);
        for (size_t i = 0; i + 1 < world.cells.size(); ++i) {
            const glm::vec2 middle = 0.5f * (world.cells[i].position + world.cells[i + 1].position);
            points.push_back(middle + glm::vec2(jitter(random), jitter(random)));
        }
        for (const glm::vec2 p : points)
            ASSERT_EQ(planner.NearestEmptyCell(p), NearestByScan(world, p)) << "field " << field << " at " << p.x << "," << p.y;
    }
}

}  // namespace

namespace {

TEST(ShotPlannerTest, APlansFlightsAreThoseTracedOneByOne) {
    // The plan traces its fan with shortcuts of its own; each flight must be the one Trace gives.
    // Fields of scattered units of mixed sizes, some over or right by the launch point, a drifting
    // grid and a gate.
    std::mt19937 random(11);
    std::uniform_real_distribution<float> across(-5.0f, 5.0f), down(-7.0f, 9.0f), size(0.2f, 0.8f);
    for (int field = 0; field < 30; ++field) {
        ShotWorld world;
        world.launch = {across(random) * 0.3f, -7.4f};
        world.drift = {across(random) * 0.1f, -0.05f};
        world.gates.push_back({{-5.4f, 9.3f}, {5.4f, 10.0f}});
        for (int i = 0; i < 40; ++i) world.units.push_back({{across(random), down(random)}, size(random)});
        if (field % 3 == 0) world.units.push_back({world.launch + glm::vec2(0.3f, 0.2f), 0.5f});
        if (field % 3 == 1) world.units.push_back({world.launch + glm::vec2(0.0f, 1.0f + 1e-4f), 0.5f});
        for (int i = 0; i < 30; ++i) world.cells.push_back({{across(random), down(random)}, -1, {}});
        ShotPlanner planner(world);
        ShotPlanner::Fan fan;
        planner.Plan({BubbleType::Dagger, 1, false}, fan);
        ASSERT_EQ(fan.landings.size(), fan.directions.size());
        for (size_t i = 0; i < fan.landings.size(); ++i) {
            const ShotPlanner::Landing one = planner.Trace(fan.directions[i]);
            const ShotPlanner::Landing& planned = fan.landings[i];
            ASSERT_EQ(planned.hit, one.hit) << "field " << field << ", direction " << i;
            EXPECT_EQ(planned.contact, one.contact) << "field " << field << ", direction " << i;
            EXPECT_EQ(planned.bounces, one.bounces) << "field " << field << ", direction " << i;
            EXPECT_EQ(planned.cell, one.cell) << "field " << field << ", direction " << i;
        }
    }
}

}  // namespace

namespace {

// The plan as a walk through the fan in order: the first of the highest totals, a landing that is
// not stable lowered by 10000.
ShotPlanner::Shot PlanInOrder(const ShotPlanner& planner, const ShotUnit& unit) {
    ShotPlanner::Shot best;
    float bestTotal = -std::numeric_limits<float>::infinity();
    for (float angle = -ShotPlanner::kMaxAngle; angle <= ShotPlanner::kMaxAngle + 1e-3f; angle += ShotPlanner::kAngleStep) {
        const glm::vec2 direction = ShotPlanner::DirectionAt(angle);
        const ShotPlanner::Landing landing = planner.Trace(direction);
        if (!landing.hit || landing.cell < 0) continue;
        bool merge = false;
        const float score = planner.Score(landing.cell, unit, &merge);
        float total = score - 2.0f * landing.bounces - 0.01f * std::fabs(angle);
        if (!planner.IsStable(direction, landing)) total -= 10000.0f;
        if (total <= bestTotal) continue;
        bestTotal = total;
        best = {true, direction, landing.cell, score, merge, landing.bounces};
    }
    return best;
}

TEST(ShotPlannerTest, APlanIsTheBestOfTheFanWalkedInOrder) {
    // Fields from crowded to nearly bare (where few landings are stable), with enemies and player
    // units of two kinds for merges and threats, and units of the kinds that planned for.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> across(-4.5f, 4.5f), down(-1.0f, 8.5f), size(0.3f, 0.6f);
    for (int field = 0; field < 40; ++field) {
        ShotWorld world;
        world.launch = {across(random) * 0.2f, -7.4f};
        world.drift = {0.0f, -0.05f * static_cast<float>(field % 3)};
        if (field % 2 == 0) world.gates.push_back({{-5.4f, 9.3f}, {5.4f, 10.0f}});
        std::bernoulli_distribution held(0.1 + 0.02 * field);
        const int cells = 4 + 2 * field;
        for (int i = 0; i < cells; ++i) {
            ShotWorld::Cell cell;
            cell.position = {across(random), down(random)};
            for (int n = 0; n < cells; ++n)
                if (n != i && (n * 7 + i) % 5 == 0) cell.neighbours.push_back(n);
            if (held(random)) {
                ShotWorld::Occupant o;
                o.isPlayer = i % 3 != 0;
                o.kind = static_cast<BubbleType>(i % 2);
                o.threat = o.isPlayer ? 0.0f : -cell.position.y;
                cell.occupant = static_cast<int>(world.occupants.size());
                world.occupants.push_back(o);
                world.units.push_back({cell.position, size(random)});
            }
            world.cells.push_back(cell);
        }
        const ShotPlanner planner(world);
        for (const ShotUnit unit : {ShotUnit{BubbleType::Dagger, 1, true}, ShotUnit{BubbleType::Spear, 1, false}}) {
            const ShotPlanner::Shot planned = planner.Plan(unit);
            const ShotPlanner::Shot walked = PlanInOrder(planner, unit);
            ASSERT_EQ(planned.found, walked.found) << "field " << field;
            EXPECT_EQ(planned.direction, walked.direction) << "field " << field;
            EXPECT_EQ(planned.cell, walked.cell) << "field " << field;
            EXPECT_EQ(planned.score, walked.score) << "field " << field;
            EXPECT_EQ(planned.merge, walked.merge) << "field " << field;
            EXPECT_EQ(planned.bounces, walked.bounces) << "field " << field;
        }
    }
}

}  // namespace
