/*
 * Checks when a weapon attacks, what it aims at, how far it reaches and how its damage, pace and
 * range are worked out. The tests build a small battle, set the fields inside the Load callback,
 * then step frames or raise levels and read the weapon's public fields and counters. The save data
 * is static and shared: a new Battle starts it empty, so a test that needs a record writes it
 * after creating the Battle and before Load, where player weapons take their stats from it. An
 * enemy's power-up comes later, in its first frame, so that test has to step once before reading
 * the damage.
 */
#include "game/combat/WeaponController.h"

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "support/BattleFixture.h"
#include "engine/core/Log.h"
#include "game/front/PushingWallController.h"

using namespace game;

using battle_test::Battle;
using battle_test::CountingWeapon;

namespace {
// An interval of 0.5 is exactly four of these frames. A step such as 1/60 leaves rounding
// remainders that could move an attack by a frame.
constexpr float kFrame = 0.125f;  // exact in binary, so countdowns land on 0
}

TEST(WeaponCountdown, AttacksOnTheFirstInRangeFrameAndPausesWhileNothingIsInRange) {
    Battle b;
    CountingWeapon* weapon = nullptr;
    BubbleController* enemy = nullptr;
    b.Load([&](engine::Scene& s) {
        BubbleController& player = b.Unit(s, true, {0.0f, 0.0f, 0.0f});
        weapon = &b.Weapon<CountingWeapon>(s, player);
        weapon->attackRate = 0.5f;
        weapon->range = 1.0f;
        enemy = &b.Unit(s, false, {0.0f, 2.0f, 0.0f});
    });

    b.world.Step(1, kFrame);
    EXPECT_EQ(weapon->attacks, 1) << "nextAttack starts at 0";
    EXPECT_EQ(weapon->target, &enemy->GetNode());
    // The first attack sets the countdown to 0.5, and these frames take it through 0.375, 0.25 and
    // 0.125 to 0. Reaching 0 does not attack in the same frame; that happens in the next one.
    b.world.Step(4, kFrame);
    EXPECT_EQ(weapon->attacks, 1);
    b.world.Step(1, kFrame);
    EXPECT_EQ(weapon->attacks, 2) << "one interval of in-range time, plus the attack frame";
    // Ticks rise in each in-range frame, those with an attack included: six frames, six ticks.
    EXPECT_EQ(weapon->ticks, 6);

    b.world.Step(1, kFrame);
    EXPECT_FLOAT_EQ(weapon->nextAttack, 0.375f);
    enemy->GetNode().SetLocalY(5.0f);  // 25 / 10 > 1
    b.world.Step(3, kFrame);
    EXPECT_FLOAT_EQ(weapon->nextAttack, 0.375f) << "the countdown waits out of range";
    EXPECT_EQ(weapon->ticks, 7);
    EXPECT_EQ(weapon->target, nullptr) << "no wall served: nothing left to aim at";

    // Back at 4 / 10 the weapon is in range again, and a single frame takes the kept 0.375 to
    // 0.25.
    enemy->GetNode().SetLocalY(2.0f);
    b.world.Step(1, kFrame);
    EXPECT_FLOAT_EQ(weapon->nextAttack, 0.25f) << "and resumes where it stopped";
    EXPECT_EQ(weapon->attacks, 2);
}

// The enemy is in reach all the time, at 1 / 10, so only the unit's state can hold the weapon
// back.
TEST(WeaponCountdown, AUnitInFlightOrMergingNeitherCountsDownNorAttacks) {
    for (bool flying : {true, false}) {
        SCOPED_TRACE(flying ? "in flight" : "merging");
        Battle b;
        CountingWeapon* weapon = nullptr;
        BubbleController* player = nullptr;
        b.Load([&](engine::Scene& s) {
            player = &b.Unit(s, true, {0.0f, 0.0f, 0.0f});
            weapon = &b.Weapon<CountingWeapon>(s, *player);
            weapon->attackRate = 0.5f;
            weapon->range = 1.0f;
            b.Unit(s, false, {0.0f, 1.0f, 0.0f});
        });
        (flying ? player->isShot : player->isMerging) = true;
        // With no ticks in these frames the countdown keeps its starting value of 0, which is why
        // the first frame after the flag is cleared attacks at once.
        b.world.Step(3, kFrame);
        EXPECT_EQ(weapon->attacks, 0);
        EXPECT_EQ(weapon->ticks, 0);
        (flying ? player->isShot : player->isMerging) = false;
        b.world.Step(1, kFrame);
        EXPECT_EQ(weapon->attacks, 1);
    }
}

TEST(WeaponRange, ReachIsATenthOfTheSquaredDistanceOverThreeAxes) {
    struct Case {
        glm::vec3 enemy;
        float range;
        bool inRange;
    };
    // The squared distance is summed over x, y and z and divided by 10, then compared with the
    // range, the edge included. Moving the enemy from y 3 to 3.01 gives 1 + 9.0601 = 10.0601, a
    // tenth of which is just over 1.
    const Case cases[] = {
        {{1.0f, 3.0f, 0.0f}, 1.0f, true},     // exactly at the edge: 10 / 10
        {{1.0f, 3.01f, 0.0f}, 1.0f, false},
        {{0.0f, 2.0f, 0.0f}, 0.4f, true},     // 4 / 10
        {{0.0f, 0.0f, 2.0f}, 0.4f, true},     // depth counts too
        {{0.0f, 0.0f, 2.0f}, 0.39f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "enemy at " << c.enemy.x << "," << c.enemy.y << "," << c.enemy.z
                                        << " range " << c.range);
        Battle b;
        CountingWeapon* weapon = nullptr;
        b.Load([&](engine::Scene& s) {
            BubbleController& player = b.Unit(s, true, {0.0f, 0.0f, 0.0f});
            weapon = &b.Weapon<CountingWeapon>(s, player);
            weapon->range = c.range;
            b.Unit(s, false, c.enemy);
        });
        // The countdown starts at 0, so one frame decides: one attack in range, none outside it.
        b.world.Step(1, kFrame);
        EXPECT_EQ(weapon->attacks, c.inRange ? 1 : 0);
    }
}

// The target search looks no farther than ReachOf(range): every squared distance the range check
// takes must lie within it, down to the last bit.
TEST(WeaponRange, TheSearchReachCoversEverySquaredDistanceTheRangeCheckTakes) {
    // Besides ordinary ranges these cover zero with both signs, values too small for a normal
    // float, and the top end: ten times 3e37 still fits a float, while ten times 2e38 overflows to
    // infinity.
    std::vector<float> ranges = {0.12f, 0.32f, 1.6f, 1.0f, 0.1f, 0.0f, -0.0f, 1e-40f, 1e-38f, 3e37f, 2e38f};
    // The fixed seed repeats the same ranges on each run, so a failure can be reproduced.
    std::mt19937 random(5);
    for (int i = 0; i < 2000; ++i) ranges.push_back(std::uniform_real_distribution<float>(0.0f, 40.0f)(random));
    for (float range : ranges) {
        // The largest squared distance that passes `d / 10 <= range`.
        float d = range * 10.0f;
        while (std::isfinite(d) && d / 10.0f > range) d = std::nextafter(d, -1.0f);
        // Multiplying by 10 rounds, so the product can land on either side of the true edge. After
        // the step down to a value that passes, this walks up one float at a time while the next
        // still passes. At range 0 that ends slightly above 0, because a tenth of the very
        // smallest floats rounds to 0.
        for (float up = std::nextafter(d, INFINITY); std::isfinite(up) && up / 10.0f <= range;
             up = std::nextafter(d, INFINITY))
            d = up;
        // When the product has overflowed, infinity does not pass the range check, so there is no
        // finite edge to compare for that range.
        if (d / 10.0f <= range) {
            EXPECT_LE(d, WeaponController::ReachOf(range)) << "range " << range;
        }
    }
    // An unlimited range has to stay unlimited in the search as well.
    EXPECT_EQ(WeaponController::ReachOf(INFINITY), INFINITY);
}

TEST(WeaponRange, AStandingWallCountsOnlyByHeightAndOnlyPlayerUnitsAimAtIt) {
    Battle b;
    CountingWeapon* playerWeapon = nullptr;
    CountingWeapon* enemyWeapon = nullptr;
    PushingWallController* wall = nullptr;
    engine::Node* point = nullptr;
    b.Load([&](engine::Scene& s) {
        engine::Entity& w = s.CreateEntity("wall");
        w.tag = "Gate";
        w.GetNode().SetLocalPosition({0.0f, 5.0f, 0.0f});
        wall = &w.AddComponent<PushingWallController>();
        wall->maxHitPoints = 100.0f;
        point = &s.CreateEntity("targetPoint", &w.GetNode()).GetNode();
        point->SetLocalPosition({0.0f, -2.0f, 0.0f});  // world (0, 3)
        wall->targetPoint = point;

        // 3 to the side and 3 below the target point: 18 / 10 in full, 9 / 10 by height alone.
        BubbleController& player = b.Unit(s, true, {3.0f, 0.0f, 0.0f});
        playerWeapon = &b.Weapon<CountingWeapon>(s, player);
        playerWeapon->range = 1.0f;
        // The enemy mirrors the player's place, so by height alone the wall is 9 / 10 away for it
        // too. Its target stays null because of its side, not because of the distance.
        BubbleController& enemy = b.Unit(s, false, {-3.0f, 0.0f, 0.0f});
        enemyWeapon = &b.Weapon<CountingWeapon>(s, enemy);
        enemyWeapon->range = 1.0f;
    });
    // Only the wall is in anyone's reach (the two units are 6 apart).
    b.world.Step(1, kFrame);
    EXPECT_EQ(playerWeapon->target, point);
    EXPECT_EQ(playerWeapon->attacks, 1);
    EXPECT_EQ(enemyWeapon->target, nullptr) << "enemy units never attack the wall";
    EXPECT_EQ(enemyWeapon->attacks, 0);

    // From here the 3 units to the side count again, giving 1.8 against a reach of 1, so the
    // attack count must stand still.
    wall->currentHitPoints = 0.0f;
    b.world.Step(8, kFrame);
    EXPECT_EQ(playerWeapon->attacks, 1) << "a fallen wall: the full distance counts";
    EXPECT_EQ(playerWeapon->target, point) << "the target point stays the aim, in range or not";
}

// Against a standing wall the target's x is taken as the weapon's own, so a weapon set off to the side
// of its unit measures that offset too: 3 across and 3 down is out of a reach of 1 (18 / 10).
TEST(WeaponRange, AgainstTheWallTheWeaponsOwnXStandsInForTheTargets) {
    Battle b;
    CountingWeapon* weapon = nullptr;
    engine::Node* point = nullptr;
    b.Load([&](engine::Scene& s) {
        engine::Entity& w = s.CreateEntity("wall");
        w.tag = "Gate";
        auto& wall = w.AddComponent<PushingWallController>();
        wall.maxHitPoints = 100.0f;
        point = &s.CreateEntity("targetPoint", &w.GetNode()).GetNode();
        point->SetLocalPosition({0.0f, 3.0f, 0.0f});
        wall.targetPoint = point;
        BubbleController& player = b.Unit(s, true, {0.0f, 0.0f, 0.0f});
        weapon = &b.Weapon<CountingWeapon>(s, player);
        // Only the weapon's node is moved; the unit stays at x 0, in line with the wall's target
        // point.
        weapon->GetNode().SetLocalPosition({3.0f, 0.0f, 0.0f});
        weapon->range = 1.0f;
    });
    b.world.Step(1, kFrame);
    EXPECT_EQ(weapon->attacks, 0);
    // Nothing has been attacked so far, so the countdown is still 0 and one frame is enough to
    // show the difference.
    weapon->GetNode().SetLocalPosition({0.0f, 0.0f, 0.0f});
    b.world.Step(1, kFrame);
    EXPECT_EQ(weapon->attacks, 1) << "in line with the unit: 9 / 10";
}

TEST(WeaponRange, AnEnemyUnitInReachComesBeforeTheWall) {
    Battle b;
    CountingWeapon* weapon = nullptr;
    BubbleController* enemy = nullptr;
    b.Load([&](engine::Scene& s) {
        engine::Entity& w = s.CreateEntity("wall");
        auto& wall = w.AddComponent<PushingWallController>();
        wall.maxHitPoints = 100.0f;
        // The wall's own node is its target point and lies where the player stands, at distance 0,
        // while the enemy is at 2 / 10. Picking by nearness alone would choose the wall.
        wall.targetPoint = &w.GetNode();
        BubbleController& player = b.Unit(s, true, {0.0f, 0.0f, 0.0f});
        weapon = &b.Weapon<CountingWeapon>(s, player);
        weapon->range = 1.0f;
        enemy = &b.Unit(s, false, {1.0f, 1.0f, 0.0f});
    });
    b.world.Step(1, kFrame);
    EXPECT_EQ(weapon->target, &enemy->GetNode());
}

TEST(WeaponStats, APlayerWeaponTakesDamageAndPaceFromTheSaveRecordAndLogsTheDamage) {
    struct Case {
        int damageLevel;
        float expectedDamage;
        const char* logged;
    };
    // Level 1 is the base and each level above it multiplies by 1.1: 100 x 1.1 x 1.1 = 121 at
    // level 3. Level 0 counts like level 1, and the highest level ends at the largest float rather
    // than at infinity.
    const Case cases[] = {{3, 121.0f, "121"},
                          {1, 100.0f, "100"},
                          {0, 100.0f, "100"},
                          // The largest float takes 39 digits: the whole number is logged, nothing else.
                          {std::numeric_limits<int>::max(), std::numeric_limits<float>::max(),
                           "340282346638528859811704183484516925440"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "damage level " << c.damageLevel);
        Battle b;  // a run of its own: the save record starts empty
        UnitUpgradeSaveData damageTrack;
        damageTrack.level = c.damageLevel;
        damageTrack.originalValue = 100.0f;
        damageTrack.addPercentage = 10.0f;
        UnitUpgradeSaveData rateTrack;
        rateTrack.upgradeType = UpgradeType::AttackRateUpgrade;
        rateTrack.level = 2;
        rateTrack.originalValue = 1.0f;
        rateTrack.addPercentage = 100.0f;  // a speed of 2: half the time between attacks
        // This has to stand between the creation of the Battle and Load. Written later, the weapon
        // would have started without the record and kept its own damage of 5.
        SaveSystem::saveData.playerData.unitsList = {
            UnitSaveData(BubbleType::Dagger, true, {}, damageTrack, {}, rateTrack)};

        // The damage is logged while the scene loads, so the capture has to begin before that.
        engine::LogCapture log;
        CountingWeapon* weapon = nullptr;
        b.Load([&](engine::Scene& s) {
            weapon = &b.Weapon<CountingWeapon>(s, b.Unit(s, true, {0.0f, 0.0f, 0.0f}));
            weapon->damage = 5.0f;
            weapon->attackRate = 2.0f;
        });
        EXPECT_FLOAT_EQ(weapon->damage, c.expectedDamage);
        EXPECT_FLOAT_EQ(weapon->originalDamage, c.expectedDamage);
        // The saved speed is 1 at level 1 and doubles to 2 at level 2. It divides the weapon's own
        // interval: 2 / 2 = 1. The result goes into currentAttackRate, and attackRate stays as the
        // base for later calculations.
        EXPECT_FLOAT_EQ(weapon->currentAttackRate, 1.0f);
        EXPECT_FLOAT_EQ(weapon->attackRate, 2.0f) << "never changed by code";
        EXPECT_TRUE(log.Contains(c.logged));
        // The 39-digit number is the hard case: a text that is cut off wrongly or not ended would
        // show here as stray bytes.
        for (const auto& line : log.Lines())
            for (char ch : line.text) EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << "unprintable byte in " << line.text;
    }
}

// A speed of 0 or less would stop a weapon for good (or make it attack every frame): the saved speed
// and the per-level speed-up each fall back to the weapon's own pace.
TEST(WeaponStats, ASpeedOfZeroOrLessKeepsTheWeaponsOwnPace) {
    struct Case {
        float savedSpeed;
        float perLevelPercentage;
        float expectedRate;  // at merge level 2, attackRate 2
        int warnings;
    };
    // The per-level percentage is the full ratio, not an addition: 200 means twice the speed, so 2
    // / 2 = 1 at level 2. That differs from the save record, where addPercentage 100 is what
    // doubles the speed. In the second row the saved 0 is skipped, leaving 2, and the level then
    // halves it to 1.
    const Case cases[] = {
        {1.0f, 200.0f, 1.0f, 0},   // the working case: twice as fast at level 2
        {0.0f, 200.0f, 1.0f, 1},   // a saved speed of 0: the template's pace, with a warning
        {-3.0f, 200.0f, 1.0f, 1},
        {1.0f, 0.0f, 2.0f, 0},     // a speed-up of 0 % per level: the level keeps the pace
        {1.0f, -50.0f, 2.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "saved " << c.savedSpeed << ", per level " << c.perLevelPercentage);
        Battle b;  // a run of its own: the save record starts empty
        UnitUpgradeSaveData rateTrack;
        rateTrack.upgradeType = UpgradeType::AttackRateUpgrade;
        rateTrack.originalValue = c.savedSpeed;
        SaveSystem::saveData.playerData.unitsList = {UnitSaveData(BubbleType::Dagger, true, {}, {}, {}, rateTrack)};
        engine::LogCapture log;
        CountingWeapon* weapon = nullptr;
        b.Load([&](engine::Scene& s) {
            weapon = &b.Weapon<CountingWeapon>(s, b.Unit(s, true, {0.0f, 0.0f, 0.0f}));
            weapon->attackRate = 2.0f;
            weapon->attackRateUpgradePercentage = c.perLevelPercentage;
        });
        // The saved speed was applied during Load, so this call brings in the second factor and
        // the result shows both.
        weapon->LevelUp(2);
        EXPECT_FLOAT_EQ(weapon->currentAttackRate, c.expectedRate);
        EXPECT_TRUE(std::isfinite(weapon->currentAttackRate));
        // Only a bad saved speed is worth a warning; a per-level figure of 0 or less is passed
        // over silently.
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.warnings);
    }
}

// Without an entry for its kind the weapon has nothing to replace its stats with, so the values
// set in the callback must come through Load untouched.
TEST(WeaponStats, AKindMissingFromTheSaveRecordKeepsItsOwnStats) {
    Battle b;  // a run of its own: the save record starts empty
    SaveSystem::saveData.playerData.unitsList.clear();
    CountingWeapon* weapon = nullptr;
    b.Load([&](engine::Scene& s) {
        weapon = &b.Weapon<CountingWeapon>(s, b.Unit(s, true, {0.0f, 0.0f, 0.0f}));
        weapon->damage = 7.0f;
        weapon->attackRate = 1.5f;
    });
    EXPECT_FLOAT_EQ(weapon->damage, 7.0f);
    EXPECT_FLOAT_EQ(weapon->currentAttackRate, 1.5f);
}

// No frame is stepped here, so the enemy's power-up for the battle number, applied in its first
// frame, does not enter the figures.
TEST(WeaponStats, LevelsCompoundFromTheBaseAndSwapTheLookWhileThereIsOne) {
    Battle b;
    CountingWeapon* weapon = nullptr;
    engine::Entity* looks[2] = {};
    b.Load([&](engine::Scene& s) {
        weapon = &b.Weapon<CountingWeapon>(s, b.Unit(s, false, {0.0f, 0.0f, 0.0f}));
        weapon->damage = 10.0f;
        weapon->attackRate = 2.0f;
        weapon->range = 1.0f;
        weapon->damageUpgradePercentage = 10.0f;
        weapon->rangeUpgradePercentage = 20.0f;
        weapon->attackRateUpgradePercentage = 125.0f;
        // The look at index i belongs to level i + 1, so levels 1 and 2 have one and level 3 has
        // none.
        for (int i = 0; i < 2; ++i) {
            looks[i] = &s.CreateEntity("look", &weapon->GetNode());
            weapon->Upgrades.push_back(looks[i]);
        }
        // The start state must agree with currentUpgrade: one look active, the other hidden.
        looks[1]->SetActive(false);
        weapon->currentUpgrade = looks[0];
    });
    weapon->LevelUp(2);
    EXPECT_EQ(weapon->currentUpgrade, looks[1]);
    EXPECT_TRUE(looks[1]->ActiveSelf());
    EXPECT_FALSE(looks[0]->ActiveSelf());

    weapon->LevelUp(3);
    EXPECT_EQ(weapon->level, 3);
    // Two levels above the base: 10 x 1.1 x 1.1 = 12.1 for damage, 2 / 1.25 / 1.25 = 1.28 for the
    // interval and 1 x 1.2 x 1.2 = 1.44 for range.
    EXPECT_FLOAT_EQ(weapon->damage, 12.1f);
    EXPECT_FLOAT_EQ(weapon->currentAttackRate, 1.28f) << "divided by 1.25 per level";
    EXPECT_FLOAT_EQ(weapon->range, 1.44f);
    EXPECT_EQ(weapon->currentUpgrade, looks[1]) << "no look for level 3: the look stays";
    EXPECT_TRUE(looks[1]->ActiveSelf());

    // Going down to level 1 gives the base values back exactly, which works because a level is
    // calculated from the base and not from the current figures.
    weapon->LevelUp(1);
    EXPECT_FLOAT_EQ(weapon->damage, 10.0f);
    EXPECT_FLOAT_EQ(weapon->range, 1.0f);
    EXPECT_EQ(weapon->currentUpgrade, looks[0]);
}

TEST(WeaponStats, APlayerWeaponTakenAgainFromThePoolStartsWithItsTemplateReach) {
    for (bool saved : {true, false}) {
        SCOPED_TRACE(saved ? "kind in the save record" : "kind missing from the save record");
        Battle b;  // a run of its own: the save record starts empty
        SaveSystem::saveData.playerData.unitsList.clear();
        if (saved) {
            UnitUpgradeSaveData damageTrack;
            damageTrack.originalValue = 20.0f;
            UnitUpgradeSaveData rateTrack;
            rateTrack.originalValue = 1.0f;
            SaveSystem::saveData.playerData.unitsList = {
                UnitSaveData(BubbleType::Dagger, true, {}, damageTrack, {}, rateTrack)};
        }
        // The record's 20 replaces the template's 10 where there is one. Range has no such source,
        // so its base is 1 in both passes.
        const float baseDamage = saved ? 20.0f : 10.0f;

        BubbleController* player = nullptr;
        CountingWeapon* weapon = nullptr;
        b.Load([&](engine::Scene& s) {
            player = &b.Unit(s, true, {0.0f, 0.0f, 0.0f});
            weapon = &b.Weapon<CountingWeapon>(s, *player);
            weapon->damage = 10.0f;
            weapon->range = 1.0f;
            weapon->rangeUpgradePercentage = 50.0f;
            weapon->damageUpgradePercentage = 50.0f;
        });
        // The level is raised through the unit, which passes it on to its weapon.
        player->LevelUp(2);
        player->LevelUp(3);
        EXPECT_FLOAT_EQ(weapon->range, 2.25f) << "1 -> 1.5 -> 2.25, each level from the template's reach";
        EXPECT_FLOAT_EQ(weapon->damage, baseDamage * 2.25f);

        // Back to the pool and out again.
        player->GetEntity().SetActive(false);
        // Becoming active again must bring back level 1 and the base stats, or the unit would
        // return with the strength of its last use.
        player->GetEntity().SetActive(true);
        EXPECT_EQ(weapon->level, 1);
        EXPECT_FLOAT_EQ(weapon->range, 1.0f);
        EXPECT_FLOAT_EQ(weapon->damage, baseDamage);
        // This catches a wrong base that the checks above could miss: had the raised 2.25 been
        // taken as the new base, level 2 would give 3.375 instead of 1.5.
        player->LevelUp(2);
        EXPECT_FLOAT_EQ(weapon->range, 1.5f);
    }
}

TEST(WeaponStats, EnemyDamageGrowsWithTheBattleNumber) {
    struct Case {
        int fakeLevel;
        int percent;
        int unitLevel;
        float expected;
    };
    // The power-ups compound, 10 x 1.1 x 1.1 = 12.1, where plain adding would give 12. Merge level
    // 2 then multiplies by 1.5, which makes 18.15.
    const Case cases[] = {
        {1, 50, 1, 10.0f},   // the first battle: template strength
        {3, 10, 1, 12.1f},   // two power-ups
        {3, 10, 2, 18.15f},  // then the merge level on top (50 % per level)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "battle " << c.fakeLevel << " level " << c.unitLevel);
        Battle b;  // a run of its own: the save record starts empty
        SaveSystem::saveData.playerData.levelSaveData.fakeLevel = c.fakeLevel;
        SaveSystem::saveData.enemiesPowerUpPercentage = c.percent;
        CountingWeapon* weapon = nullptr;
        b.Load([&](engine::Scene& s) {
            BubbleController& enemy = b.Unit(s, false, {0.0f, 0.0f, 0.0f});
            // The level is set as a field before the first frame, so the power-up has to keep the
            // merge level in its result.
            enemy.level = c.unitLevel;
            weapon = &b.Weapon<CountingWeapon>(s, enemy);
            weapon->damage = 10.0f;
            weapon->damageUpgradePercentage = 50.0f;
        });
        b.world.Step(1, kFrame);  // the enemy's first frame applies the power-up
        EXPECT_FLOAT_EQ(weapon->damage, c.expected);
    }
}

TEST(WeaponCountdown, TheEndOfTheBattleStopsEveryWeapon) {
    Battle b;
    CountingWeapon* weapon = nullptr;
    b.Load([&](engine::Scene& s) {
        weapon = &b.Weapon<CountingWeapon>(s, b.Unit(s, true, {0.0f, 0.0f, 0.0f}));
        weapon->attackRate = 0.25f;
        weapon->range = 1.0f;
        b.Unit(s, false, {0.0f, 1.0f, 0.0f});
    });
    b.world.Step(1, kFrame);
    ASSERT_EQ(weapon->attacks, 1);
    GameManager::e_GameOver.Invoke(true, nullptr);
    // The signal takes effect at once, before another frame runs.
    EXPECT_FALSE(weapon->canAttack);
    // At an interval of 0.25 these eight frames would hold two more attacks, so an unchanged count
    // means that the weapon has really stopped.
    b.world.Step(8, kFrame);
    EXPECT_EQ(weapon->attacks, 1);
}
