/*
 * Checks the registry that lists the units of a battle by side: finding the closest target, adding
 * and removing units, ending a battle and spawning from a pool. A test builds its own GridWorld
 * from rows of text, the top row first, and then asks the registry through its static hooks or
 * directly through g.units. Loading lists the placed units, so the tests start from filled lists
 * and often edit those lists or a unit's fields by hand to reach a state. Time passes only where a
 * test steps the world, which deaths and falls need before their units go inactive.
 */
#include "game/grid/BubblesManager.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/units/BubbleController.h"
#include "support/GridFixture.h"

using namespace game;

namespace {

using nlohmann::json;
using test::GridWorld;

TEST(UnitRegistry, TheClosestTargetIsOfTheOtherSideAndTheFirstListedOnATie) {
    GridWorld g;
    // Row 0 (even): enemies at x 0.5 and 2.5, a player unit between them at 1.5.
    g.Load({"D*  d  D*"});
    const glm::vec3 between = g.Holder(1, 0)->GetNode().Position();
    // The flag gives the asker's side: true looks among the enemies, false among the player units.
    // Both enemies are 1 away from the point (1.5 against 0.5 and 2.5), so list order alone
    // decides.
    EXPECT_EQ(BubblesManager::e_GetTarget.Invoke(between, true), g.Unit(0, 0));
    EXPECT_EQ(BubblesManager::e_GetTarget.Invoke(between, false), g.Unit(1, 0));
    EXPECT_EQ(BubblesManager::e_GetAttackTarget.Invoke(between, true), g.Unit(0, 0));
    // Listed the other way round, the other one wins the tie.
    std::reverse(g.units->enemyUnits.begin(), g.units->enemyUnits.end());
    EXPECT_EQ(BubblesManager::e_GetTarget.Invoke(between, true), g.Unit(2, 0));
}

TEST(UnitRegistry, AMoneyEnemyIsATargetForWeaponsButNotForTheDangerZone) {
    GridWorld g;
    g.Load({"M*  d"});
    EXPECT_EQ(BubblesManager::e_GetTarget.Invoke(glm::vec3(0.0f), true), g.Unit(0, 0));
    // The money enemy is the only enemy listed, so leaving it out must give null and not fall back
    // to it.
    EXPECT_EQ(BubblesManager::e_GetAttackTarget.Invoke(glm::vec3(0.0f), true), nullptr);
    EXPECT_EQ(BubblesManager::e_GetAttackTarget.Invoke(glm::vec3(0.0f), false), g.Unit(1, 0))
        << "enemies asking find every player unit";
}

TEST(UnitRegistry, DeadOrInactiveUnitsAreNeverAnsweredWhileStillListed) {
    GridWorld g;
    g.Load({"D*  D*  D*"});
    const glm::vec3 at = g.Holder(0, 0)->GetNode().Position();
    // Writing the field directly runs no death, so the unit stays in the list and the query itself
    // has to pass over it. The answer below is the farthest of the three, 2 away, because the
    // nearer two are dead and inactive.
    g.Unit(0, 0)->currentHitPoints = 0.0f;
    g.Unit(1, 0)->GetEntity().SetActive(false);
    EXPECT_EQ(g.units->enemyUnits.size(), 3u);
    EXPECT_EQ(g.units->GetClosestUnitTarget(at, true), g.Unit(2, 0));
    g.Unit(2, 0)->currentHitPoints = -1.0f;
    EXPECT_EQ(g.units->GetClosestUnitTarget(at, true), nullptr);
}

// The search reads a grid of buckets kept up to date by watching the units' nodes; whatever moves,
// turns, leaves or is re-listed, it must answer exactly as the plain scan of the list.
TEST(UnitRegistry, TheSearchAnswersAsThePlainScanWhateverChanges) {
    // The world is not stepped in this test: each change must show in the very next query, with no
    // frame in between to refresh the buckets.
    GridWorld g;
    const std::vector<std::string> rows = {"D*  M*  D*  D*  D*  D*", "  D   D   .   D   D", "D   D   D   M   D   D",
                                           "  D   D   D   D   D"};
    std::vector<std::string> field;  // three times those rows: long enough a list to be searched, not scanned
    // Later copies skip the starred row, so bases stand in the top row only. That gives 4 + 3 + 3
    // = 10 rows holding 21 + 15 + 15 = 51 enemies; the assertion below stops the test if a larger
    // scan limit would leave the buckets unused.
    for (int copy = 0; copy < 3; ++copy) field.insert(field.end(), rows.begin() + (copy ? 1 : 0), rows.end());
    g.Load(field);
    // A reference to the registry's own list, not a copy: the changes below reorder, lengthen and
    // shorten what the search reads.
    std::vector<BubbleController*>& enemies = g.units->enemyUnits;
    ASSERT_GT(enemies.size(), UnitIndex::kScanUpTo + 16);
    // The fixed seed repeats the same run of changes, so a failing round number can be reached
    // again.
    std::mt19937 random(7);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    // The remainder needs a list that is not empty; the size test in the loop sees to that.
    auto pick = [&] { return enemies[random() % enemies.size()]; };
    engine::Node& gridNode = g.grid->GetNode();
    const struct {
        const char* what;
        std::function<void()> change;
    } changes[] = {
        {"nothing", [] {}},
        {"a unit moves", [&] { pick()->GetNode().SetPosition({uniform(-6, 6), uniform(-6, 6), 0}); }},
        {"a unit leaves the buckets' area", [&] { pick()->GetNode().SetPosition({uniform(40, 90), 0, 0}); }},
        {"the grid moves", [&] { gridNode.SetLocalPosition({uniform(-1, 1), uniform(-3, 3), 0}); }},
        {"the grid turns", [&] { gridNode.SetLocalAngle(uniform(-30, 30)); }},
        {"the grid scales", [&] { gridNode.SetLocalScale({uniform(0.5f, 2), uniform(0.5f, 2), 1}); }},
        {"a unit changes holder",
         [&] {
             // Two separate picks: the first lends its parent, the second moves there. The first
             // may have lost its parent in an earlier round, hence the null test.
             if (engine::Node* to = pick()->GetNode().Parent()) pick()->GetNode().SetParent(to, false);
         }},
        {"a unit is re-parented to nothing", [&] { pick()->GetNode().SetParent(nullptr); }},
        {"a unit dies", [&] { pick()->currentHitPoints = 0.0f; }},
        {"a unit heals", [&] { pick()->currentHitPoints = 10.0f; }},
        {"a unit is switched off", [&] { pick()->GetEntity().SetActive(false); }},
        {"the list is reordered", [&] { std::swap(enemies[random() % enemies.size()], enemies.back()); }},
        {"a unit is delisted", [&] { BubblesManager::e_RemoveUnit.Invoke(pick()); }},
        {"a unit is listed twice", [&] { enemies.push_back(enemies.front()); }},
        {"the twin goes", [&] { enemies.pop_back(); }},
    };
    // Changes pile up from round to round without a reset, so the search also meets mixtures, such
    // as a dead unit listed twice under a turned grid.
    for (int round = 0; round < 300; ++round) {
        const auto& c = changes[random() % std::size(changes)];
        // A change removes at most one entry, so the list keeps at least two and pick() stays
        // valid. Once it is down to two, the remaining rounds only repeat queries.
        if (enemies.size() > 2) c.change();
        for (int q = 0; q < 12; ++q) {
            // Points between units give exact ties; some lie off the buckets' area.
            glm::vec3 at = q < 4 ? pick()->GetNode().Position() : glm::vec3(uniform(-9, 9), uniform(-9, 9), 0);
            // Points 0 and 3 sit right on a unit, at distance 0; 1 lies halfway between a picked
            // unit and the first listed one; 2 is shifted far to the side; 4 to 11 are free
            // points.
            if (q == 1) at = 0.5f * (at + enemies.front()->GetNode().Position());
            if (q == 2) at.x += 60.0f;
            // Pointers are compared, not distances, so among equally close units the search must
            // also choose the same one as the scan.
            EXPECT_EQ(g.units->GetClosestUnitTarget(at, true), UnitIndex::Scan(enemies, at, false))
                << "round " << round << " after: " << c.what;
            EXPECT_EQ(g.units->GetClosestAttackUnitTarget(at, true), UnitIndex::Scan(enemies, at, true))
                << "round " << round << " after: " << c.what;
            // Within a reach: the closest when it lies within, else nothing, however short the search.
            BubbleController* closest = UnitIndex::Scan(enemies, at, false);
            // Reaches are squared distances like d, so 16 means 4 units of length. Reach d itself
            // must still find the unit, and the next smaller float must not, unless d is 0, where
            // both values are 0. With no target, closest is null and so is every expected answer.
            const float d = closest ? SqrDistance(closest->GetNode().Position(), at) : 0.0f;
            for (float reach : {0.0f, 0.3f, 1.0f, 2.5f, 16.0f, d, std::nextafter(d, 0.0f), uniform(0, 40)})
                EXPECT_EQ(g.units->GetClosestUnitTargetWithin(at, true, reach), d <= reach ? closest : nullptr)
                    << "round " << round << " reach " << reach << " after: " << c.what;
        }
    }
}

TEST(UnitRegistry, UnitsAreListedBySideAndRemovedOnce) {
    GridWorld g;
    g.Load({"D*  d  ."});
    BubbleController* enemy = g.Unit(0, 0);
    BubbleController* player = g.Unit(1, 0);
    EXPECT_EQ(g.units->enemyUnits, std::vector<BubbleController*>{enemy});
    EXPECT_EQ(g.units->playerUnits, std::vector<BubbleController*>{player});
    BubblesManager::e_AddUnit.Invoke(player);  // no duplicate test
    EXPECT_EQ(g.units->playerUnits.size(), 2u);
    // The player unit is listed twice here, once from loading and once from the call above; one
    // removal takes out one entry, not both.
    BubblesManager::e_RemoveUnit.Invoke(player);
    EXPECT_EQ(g.units->playerUnits, std::vector<BubbleController*>{player});
    BubblesManager::e_RemoveUnit.Invoke(player);
    BubblesManager::e_RemoveUnit.Invoke(player);  // not listed any more: harmless
    EXPECT_TRUE(g.units->playerUnits.empty());
    EXPECT_EQ(g.units->enemyUnits, std::vector<BubbleController*>{enemy});
}

// Records the order of deaths (the registry hears of each one).
struct DeathOrder {
    std::vector<BubbleController*> units;
    void Removed(BubbleController* unit) { units.push_back(unit); }
    // The recorder joins the registry on the same hook, so both hear of a removal. The hook is
    // static and outlives the test, so the destructor must take the recorder off again, or later
    // removals would call a dead object.
    DeathOrder() { BubblesManager::e_RemoveUnit.Add<&DeathOrder::Removed>(this); }
    ~DeathOrder() { BubblesManager::e_RemoveUnit.Remove<&DeathOrder::Removed>(this); }
};

TEST(UnitRegistry, AWinKillsEveryEnemyLowestFirstThenThePlayerUnitsAndPaysNothing) {
    GridWorld g;
    // A column of five enemies (rows 4 to 0) and two player units; row 0 holds two enemies at the
    // same height.
    g.Load({"D*  d", "D   .", "D   .", "D   d", "D   D"});
    g.world.StepSeconds(0.5f);
    // Copies, because the win empties the registry's lists and the units are still needed for the
    // comparisons.
    std::vector<BubbleController*> enemies = g.units->enemyUnits;
    std::vector<BubbleController*> players = g.units->playerUnits;
    ASSERT_EQ(enemies.size(), 6u);
    // List them highest first, so that only the sort puts them in order.
    std::reverse(g.units->enemyUnits.begin(), g.units->enemyUnits.end());
    DeathOrder order;
    BubblesManager::e_EndAllBubbles.Invoke(true, nullptr);

    // The deaths are reported during the call itself, before the world is stepped. Reversed, the
    // list ends with enemies[1], enemies[0], both in row 0; a sort that did not keep equal heights
    // in order could swap them.
    ASSERT_EQ(order.units.size(), 8u);
    // Row 0's two enemies keep their (reversed) list order; then rows 1 to 4.
    std::vector<BubbleController*> enemiesLowestFirst = {enemies[1], enemies[0], enemies[2], enemies[3], enemies[4],
                                                        enemies[5]};
    EXPECT_EQ(std::vector<BubbleController*>(order.units.begin(), order.units.begin() + 6), enemiesLowestFirst);
    EXPECT_EQ(std::vector<BubbleController*>(order.units.begin() + 6, order.units.end()), players);
    EXPECT_TRUE(g.units->enemyUnits.empty());
    EXPECT_TRUE(g.units->playerUnits.empty());

    // The units left the lists at once, but their entities get a second to go inactive. Rewards
    // are checked after it, so a late payment would show as well.
    g.world.StepSeconds(1.0f);
    for (BubbleController* u : enemies) EXPECT_FALSE(u->GetEntity().ActiveSelf());
    EXPECT_TRUE(g.rewards.currency.empty());
    EXPECT_EQ(g.rewards.kills, 0);
}

TEST(UnitRegistry, AWinPaysNothingForUnitsItsDeathsCutOffNorForFallsUnderWay) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        bool fallBeforeTheWin;
    };
    // In both layouts (2, 1) hangs on one chain: (1, 0), (0, 0), (0, 1) and the base at (0, 2).
    // When (0, 0) dies, (1, 0) and (2, 1) lose their link together.
    const Case cases[] = {
        // The lowest enemy dies first and cuts the one at (2, 1) off: it falls, already dying.
        {"cut off by an end-of-battle death", {"D* .  .", "D  .  D", "D  D  ."}, false},
        {"falling when the battle is won", {"D* .  .", "D  .  D", "D  D  ."}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridWorld g;
        g.Load(c.rows);
        g.world.StepSeconds(0.2f);
        // Started by hand while the unit is still linked, so that the win finds it already in
        // mid-fall.
        if (c.fallBeforeTheWin) g.Unit(2, 1)->Fall(true);
        BubblesManager::e_EndAllBubbles.Invoke(true, nullptr);
        // Long enough for a fall to end, so a reward paid on landing would be counted.
        g.world.StepSeconds(3.0f);
        EXPECT_TRUE(g.rewards.currency.empty());
        EXPECT_EQ(g.rewards.kills, 0);
    }
}

TEST(UnitRegistry, AWinSparesTheExceptionUnitForGood) {
    GridWorld g;
    g.Load({"D*  D*"});
    BubbleController* spared = g.Unit(1, 0);
    g.units->EndAllBubbles(true, spared);
    // The protection outlasts the call: damage that comes after the win must not kill the unit or
    // empty its holder.
    EXPECT_FALSE(spared->canDie);
    spared->TakeDamage(100.0f);
    g.world.StepSeconds(1.0f);
    EXPECT_TRUE(spared->GetEntity().ActiveSelf());
    EXPECT_EQ(g.Holder(1, 0)->GetBubble(), spared);
    // The holder of the dead enemy may already be empty, so Unit can give null and is tested
    // before use.
    EXPECT_FALSE(g.Unit(0, 0) && g.Unit(0, 0)->GetEntity().ActiveSelf());
}

TEST(UnitRegistry, ALossGreysEveryUnitButTheOneThatReachedTheZone) {
    GridWorld g;
    // The grey child starts inactive, so finding it active later shows that the ending switched it
    // on.
    g.AddTemplate("units/Grey", {{"components",
                                  {{{"type", "BubbleController"}, {"maxHitPoints", 10}, {"greyScaleObject", "grey"}}}},
                                 {"children", {{{"id", "grey"}, {"active", false}}}}});
    g.Load({"D*  D*  D*", " d   d   ."}, "units/Grey");
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    BubbleController* culprit = g.Unit(1, 1);
    // With false for a loss, the second argument is the one unit left ungreyed; in a win it is the
    // one left alive.
    BubblesManager::e_EndAllBubbles.Invoke(false, culprit);
    auto grey = [](BubbleController* u) { return u->greyScaleObject->ActiveSelf(); };
    EXPECT_TRUE(grey(g.Unit(0, 1)));
    EXPECT_FALSE(grey(culprit));
    EXPECT_TRUE(grey(g.Unit(2, 1)));
    EXPECT_TRUE(grey(g.Unit(0, 0)));
    EXPECT_TRUE(grey(g.Unit(1, 0)));
    EXPECT_EQ(g.units->enemyUnits.size(), 3u) << "nobody dies";
    EXPECT_EQ(g.units->playerUnits.size(), 2u);
    EXPECT_TRUE(g.Unit(1, 0)->GetEntity().ActiveSelf());
}

TEST(UnitRegistry, SpawnTakesAUnitOfTheKindFromThePoolWithTheTemplatesSide) {
    GridWorld g;
    g.AddTemplate("units/DaggerPlayer",
                  {{"components", {{{"type", "BubbleController"}, {"bubbleType", "Dagger"}, {"isPlayer", true}}}}});
    json pools = test::UnitsPool("Dagger", 2);
    g.LoadSection({{"rows", {"D*"}}, {"units", test::UnitLooks(test::PlainUnit())}}, json::array({pools}));
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    g.world.Step();  // the pool builds its copies on its first frame

    // The last argument is false, yet the unit comes out as a player unit, because its template
    // says so.
    BubbleController* unit = BubblesManager::e_SpawnUnit.Invoke(glm::vec3(1.0f, -6.0f, 0.0f), BubbleType::Dagger, false);
    ASSERT_NE(unit, nullptr);
    EXPECT_TRUE(unit->GetEntity().ActiveInHierarchy());
    EXPECT_TRUE(unit->isPlayer) << "the side is the template's";
    EXPECT_EQ(unit->bubbleType, BubbleType::Dagger);
    EXPECT_NEAR(glm::distance(unit->GetNode().Position(), glm::vec3(1.0f, -6.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_TRUE(g.units->playerUnits.empty()) << "not registered until shot";

    // Replaced on the launcher before being shot: its death finds it in no list.
    unit->Death(true, true);
    EXPECT_TRUE(g.units->playerUnits.empty());
    // The one enemy placed by the section is still listed: the death of an unlisted unit must not
    // take out another entry.
    EXPECT_EQ(g.units->enemyUnits.size(), 1u);

    engine::LogCapture log;
    // The only pool loaded is for Daggers, so a request for a Sword gives null and not a unit of
    // another kind.
    EXPECT_EQ(BubblesManager::e_SpawnUnit.Invoke(glm::vec3(0.0f), BubbleType::Sword, true), nullptr);
}

}  // namespace
