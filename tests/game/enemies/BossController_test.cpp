// The boss beside a wall: stones at the strongest player unit, its fall and its reward.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/enemies/BossController.h"
#include "game/frame/GameManager.h"
#include "game/frame/SaveSystem.h"
#include "support/GridFixture.h"

namespace {

// A grid with a wall that carries the boss, and two player units that differ only in their hit
// points: 10 for the weak one and 30 for the strong one.
struct BossWorld {
    test::GridWorld g;
    BossController* boss = nullptr;
    BubbleController* weak = nullptr;
    BubbleController* strong = nullptr;

    BossWorld() {
        g.withWall = true;
        // The last string is row 0, so its two lower-case units are at (0, 0) and (2, 0).
        engine::Scene& scene = g.Load({"D*  D*  D*  D*", "  d   .   d   ."}, test::PlainUnit(10.0f));
        weak = g.Unit(0, 0);
        strong = g.Unit(2, 0);
        strong->currentHitPoints = 30.0f;
        engine::Entity& stone = scene.CreateEntity("stone");
        // The template itself stays inactive and serves only as the pattern for the stones.
        stone.SetActive(false);
        boss = &g.wall->GetEntity().AddComponent<BossController>();
        boss->stoneTemplate = &stone;
        boss->stoneInterval = 3.0f;
        boss->firstStoneDelay = 1.0f;
        boss->stoneFlightSeconds = 0.5f;
        boss->stoneDamage = 5.0f;
        boss->chapterReward = 80;
    }
};

TEST(Boss, HurlsAStoneAtTheStrongestPlayerUnitAtItsIntervalFromStonesMadeAtTheStart) {
    BossWorld w;
    w.g.world.Step(1);
    EXPECT_EQ(w.boss->StonesMade(), 2);
    w.g.world.StepSeconds(1.4f);  // thrown at 1 s, lands at 1.5 s
    EXPECT_FLOAT_EQ(w.strong->currentHitPoints, 30.0f);
    w.g.world.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(w.strong->currentHitPoints, 25.0f);
    EXPECT_FLOAT_EQ(w.weak->currentHitPoints, 10.0f);

    // Paused, it throws nothing.
    engine::Time::SetScale(0.0f);
    // At an interval of 3 s, ten running seconds would have brought several throws.
    w.g.world.StepSeconds(10.0f);
    engine::Time::SetScale(1.0f);
    EXPECT_FLOAT_EQ(w.strong->currentHitPoints, 25.0f);

    // About 4.6 s of running time have now passed: the second throw came at 4 s and landed at 4.5
    // s.
    w.g.world.StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(w.strong->currentHitPoints, 20.0f);
    EXPECT_EQ(w.boss->StonesMade(), 2);  // the same stones again
}

TEST(Boss, AStoneWhoseTargetDiedOnTheWayHurtsNobody) {
    BossWorld w;
    w.g.world.StepSeconds(1.2f);  // in flight
    w.strong->TakeDamage(100.0f);
    w.g.world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(w.weak->currentHitPoints, 10.0f);
    EXPECT_TRUE(w.boss->HurlStone());  // the next one goes at the unit left
    // This ends at about 3.2 s, before the boss's own throw at 4 s, so the 5 points lost come from
    // the stone hurled by hand.
    w.g.world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(w.weak->currentHitPoints, 5.0f);
}

TEST(Boss, EndedWithTheBattleItThrowsNoMore) {
    BossWorld w;
    w.g.world.Step(1);
    GameManager::e_GameOver.InvokeIfServed(false, nullptr);
    // Long enough for the throws due at 1, 4 and 7 s.
    w.g.world.StepSeconds(8.0f);
    EXPECT_FLOAT_EQ(w.strong->currentHitPoints, 30.0f);
    // A direct call is refused as well, not just the timed throw.
    EXPECT_FALSE(w.boss->HurlStone());
}

TEST(Boss, ItsFallPaysTheChapterRewardOnce) {
    BossWorld w;
    w.g.world.Step(2);
    w.g.wall->currentHitPoints = -4.0f;
    // The time runs past the first throw due at 1 s and gives a repeated payment many frames to
    // show up.
    w.g.world.StepSeconds(3.0f);
    EXPECT_TRUE(w.boss->HasCollapsed());
    ASSERT_EQ(w.g.rewards.Count(false), 1);
    EXPECT_EQ(w.g.rewards.currency[0].value, 80);
    EXPECT_FLOAT_EQ(w.strong->currentHitPoints, 30.0f);  // no stone after the fall
}

}  // namespace
