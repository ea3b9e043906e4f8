/*
 * Runs units in a live world and checks how they merge, advance, turn, slide, fall, fly as shots
 * and start afresh from the pool. Each test writes its grid as rows of text, top row first, so the
 * last string is row 0; capitals are enemies, small letters player units. It then fetches units by
 * column and row, changes one by hand, steps the world in short frames and reads back holders,
 * flags, positions and scales. Event times are checked by stepping to just before and just after
 * them. The shot tests add a flight on top of the same fixture, often reporting the collision
 * directly instead of waiting for physics.
 */
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "UnitFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/WeaponController.h"
#include "game/pools/UnitsPooler.h"
#include "game/units/BubbleController.h"

using namespace game;

namespace {

using nlohmann::json;
using test::GridWorld;

class MotionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The template and the save record are in place before a test loads its grid. Daggers get
        // the merge unlock and spears do not, which decides canMerge for each kind.
        g.AddTemplate("units/Test", test::UnitTemplate());
        SaveSystem::saveData.playerData.unitsList = {test::UnitEntry(BubbleType::Dagger, true),
                                                     test::UnitEntry(BubbleType::Spear, false)};
    }
    engine::Scene& Load(const std::vector<std::string>& rows) {
        engine::Scene& s = g.Load(rows, "units/Test");
        // The streamed message is evaluated only if the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(g.errors.empty()) << g.errors.front();
        return s;
    }
    // Moves a unit of the grid into another holder, as a shot coming to rest there would.
    void Place(BubbleController* unit, int x, int y) {
        // The old holder is emptied first, otherwise two holders would name the same unit. The
        // null test lets a unit without a holder be placed too. Callers pick an empty target
        // holder.
        if (unit->bubbleHolder) unit->bubbleHolder->SetBubble(nullptr);
        g.Holder(x, y)->SetBubble(unit);
    }
    // Steps until the unit starts merging; returns false if it never does.
    bool StepUntilMerging(BubbleController* unit, float limit = 2.0f) {
        // The limit is in game seconds: 2.0 gives about 200 frames. The flag is read before each
        // step, so the loop stops on the first merging frame and times counted from there are at
        // most about one frame of 0.01 s late. The read after the loop catches a merge begun by
        // the final step.
        for (float t = 0.0f; t < limit; t += 0.01f) {
            if (unit->isMerging) return true;
            g.world.Step(1, 0.01f);
        }
        return unit->isMerging;
    }

    GridWorld g;
};

// Merging ------------------------------------------------------------------------------------

TEST_F(MotionTest, ThreeLikeUnitsMergeIntoTheOneThatSlidIn) {
    // Two daggers side by side are one short of a merge. The third stands at column 4, apart from
    // them, until it is placed at column 2 next to the pair.
    Load({"d  d  .  .  d"});
    BubbleController* a = g.Unit(0, 0);
    BubbleController* b = g.Unit(1, 0);
    BubbleController* survivor = g.Unit(4, 0);
    a->currentHitPoints = 12.0f;
    b->currentHitPoints = 8.0f;
    Place(survivor, 2, 0);
    ASSERT_TRUE(StepUntilMerging(survivor));
    // The merge starts when the slide ends; from here on the timeline runs.
    EXPECT_TRUE(a->isMerging);
    EXPECT_TRUE(b->isMerging);
    for (BubbleController* u : {a, b, survivor}) EXPECT_FALSE(u->bubbleCollider->IsEnabled());

    // The steps from here add up to 0.25, 0.30, 0.48, 0.53, 0.83, 0.87 and 1.07 s after the merge
    // was seen. Each event is bracketed: level 1 at 0.48 s and level 2 at 0.53 s put the level-up
    // near 0.5 s, with room for a frame either way.
    g.world.StepSeconds(0.25f, 0.01f);
    EXPECT_NEAR(survivor->GetNode().LocalScale().x, 1.5f, 0.02f) << "all three grow to 1.5";
    EXPECT_NEAR(a->GetNode().LocalScale().x, 1.5f, 0.02f);
    g.world.StepSeconds(0.05f, 0.01f);  // 0.30 s
    EXPECT_TRUE(survivor->flashObject->ActiveSelf());
    EXPECT_TRUE(a->flashObject->ActiveSelf());
    g.world.StepSeconds(0.18f, 0.01f);  // 0.48 s
    EXPECT_EQ(survivor->level, 1);
    EXPECT_TRUE(survivor->isMerging);
    EXPECT_FALSE(survivor->flashObject->ActiveSelf()) << "the flash lasts 0.2 s";
    g.world.StepSeconds(0.05f, 0.01f);  // 0.53 s
    EXPECT_EQ(survivor->level, 2);
    EXPECT_FLOAT_EQ(survivor->currentHitPoints, 30.0f) << "10 + 12 + 8";
    EXPECT_FALSE(survivor->isMerging) << "it may fight and advance again";
    // Both merge counters are back at zero, so the shares of this merge cannot count towards the
    // next one.
    EXPECT_EQ(survivor->xp, 0);
    EXPECT_FLOAT_EQ(survivor->addedHealth, 0.0f);
    // The model index is the level minus one: level 2 shows upgrades[1].
    EXPECT_EQ(survivor->currentUpgrade, survivor->upgrades[1]);
    EXPECT_NEAR(glm::distance(a->GetNode().Position(), survivor->GetNode().Position()), 0.0f, 1e-3f)
        << "the others flew onto the survivor";
    EXPECT_EQ(g.Holder(0, 0)->GetBubble(), nullptr);
    EXPECT_EQ(g.Holder(1, 0)->GetBubble(), nullptr);
    EXPECT_FALSE(survivor->bubbleCollider->IsEnabled());
    g.world.StepSeconds(0.30f, 0.01f);  // 0.83 s
    EXPECT_FALSE(survivor->bubbleCollider->IsEnabled());
    g.world.StepSeconds(0.04f, 0.01f);  // 0.87 s
    EXPECT_TRUE(survivor->bubbleCollider->IsEnabled()) << "collider back at 0.85 s";
    EXPECT_NEAR(survivor->GetNode().LocalScale().x, 1.0f, 1e-3f);
    g.world.StepSeconds(0.2f, 0.01f);
    EXPECT_FALSE(a->GetEntity().ActiveSelf()) << "the others popped";
    EXPECT_FALSE(b->GetEntity().ActiveSelf());
    EXPECT_TRUE(survivor->GetEntity().ActiveSelf());
    EXPECT_TRUE(g.rewards.currency.empty());
}

TEST_F(MotionTest, OfFourLikeUnitsExactlyThreeMerge) {
    // The three daggers loaded side by side do not merge by themselves; the one that slides in
    // starts the search. A fourth like unit must neither be used up nor add a second level.
    Load({"d  d  d  .  .  d"});
    BubbleController* survivor = g.Unit(5, 0);
    Place(survivor, 3, 0);
    ASSERT_TRUE(StepUntilMerging(survivor));
    g.world.StepSeconds(1.2f, 0.01f);
    EXPECT_EQ(survivor->level, 2);
    // Depth first from (3, 0): (2, 0) then (1, 0); (0, 0) is left over.
    EXPECT_EQ(g.Holder(0, 0)->GetBubble()->level, 1);
    EXPECT_EQ(g.Holder(1, 0)->GetBubble(), nullptr);
    EXPECT_EQ(g.Holder(2, 0)->GetBubble(), nullptr);
}

TEST_F(MotionTest, NoMergeAcrossLevels) {
    Load({"d  d  .  .  d"});
    BubbleController* third = g.Unit(4, 0);
    // The level is raised before the move, so the units already differ when the slide ends. A
    // passing test waits out its whole limit, hence 0.5 s here instead of the default 2 s.
    third->LevelUp(2);
    Place(third, 2, 0);
    EXPECT_FALSE(StepUntilMerging(third, 0.5f));
}

TEST_F(MotionTest, NoMergeForAKindWithoutTheMergeUnlock) {
    Load({"s  s  .  .  s"});
    BubbleController* third = g.Unit(4, 0);
    // Checked before the move, so that a wrong unlock shows up here and not as a fault of the
    // merge rule.
    EXPECT_FALSE(third->canMerge);
    Place(third, 2, 0);
    EXPECT_FALSE(StepUntilMerging(third, 0.5f));
}

TEST_F(MotionTest, AUnitAtItsHighestLevelStartsNoMerge) {
    Load({"d  d  .  .  d"});
    // All three are raised, so their levels match and only the level limit can prevent the merge.
    // With three models the last index is 2; a level 4 would need upgrades[3].
    for (BubbleController* u : {g.Unit(0, 0), g.Unit(1, 0), g.Unit(4, 0)}) u->LevelUp(3);  // three models
    BubbleController* third = g.Unit(4, 0);
    Place(third, 2, 0);
    EXPECT_FALSE(StepUntilMerging(third, 0.5f));
}

// Advancing and facing -------------------------------------------------------------------------

TEST_F(MotionTest, APlayerUnitAdvancesTowardsTheClosestEnemyUntilOneIsNextToIt) {
    Load({"D*  .   .   .",  // row 3
          ".   .   .   .",  // row 2
          ".   .   .   .",  // row 1
          ".   .   d   ."});
    BubbleController* unit = g.Unit(2, 0);
    // A holder is recorded only when it differs from the last one, so frames spent waiting or
    // sliding add nothing. The first entry is (2, 1) and not the start (2, 0), because the unit
    // moves on within the first frame. The 300 frames cover 3 s, long enough to show that it stays
    // at (1, 3).
    std::vector<glm::ivec2> path;
    for (int i = 0; i < 300; ++i) {
        g.world.Step(1, 0.01f);
        if (unit->bubbleHolder && (path.empty() || path.back() != unit->bubbleHolder->gridPos))
            path.push_back(unit->bubbleHolder->gridPos);
    }
    // Each step goes to the empty front holder nearest the enemy at (0, 3).
    EXPECT_EQ(path, (std::vector<glm::ivec2>{{2, 1}, {1, 2}, {1, 3}}));
    EXPECT_EQ(unit->target, &g.Unit(0, 3)->GetNode()) << "the enemy beside it stops it";
    EXPECT_NEAR(glm::distance(unit->GetNode().Position(), g.Holder(1, 3)->GetNode().Position()), 0.0f, 1e-4f);
}

TEST_F(MotionTest, APlayerUnitWithAnEnemyNextToItStaysUntilTheEnemyIsGone) {
    Load({"D*  .   .", "d   .   .", "D   .   ."});
    BubbleController* unit = g.Unit(0, 1);
    g.world.StepSeconds(0.1f);
    EXPECT_EQ(unit->bubbleHolder, g.Holder(0, 1));
    g.Unit(0, 2)->Death(true, false);
    g.Unit(0, 0)->Death(true, false);
    g.world.StepSeconds(0.1f);
    ASSERT_NE(unit->bubbleHolder, g.Holder(0, 1)) << "no enemy left: on into the empty front holder";
    // Only the row is checked: any holder in row 2 counts as having moved on.
    EXPECT_EQ(unit->bubbleHolder->gridPos.y, 2);
}

TEST_F(MotionTest, InTheLastRowAPlayerUnitTargetsTheWallAndFacesItStraight) {
    // The wall is built along with the grid, so both fields are set before Load.
    g.withWall = true;
    g.wallPosition = glm::vec3(3.0f, 9.0f, 0.0f);
    // Row 1 is the last row; the enemy at (0, 0) is not next to the player unit at (2, 1).
    Load({".   .   d   .", "D*  .   .   ."});
    BubbleController* unit = g.Unit(2, 1);
    // The weapon aims at the enemy down to the left (its own choice; here set by hand).
    unit->weapon->target = &g.Unit(0, 0)->GetNode();
    // One frame is enough here for the unit to complete its turn. The test of the look speed below
    // lowers that speed to see the steps in between.
    g.world.Step();
    EXPECT_EQ(unit->target, &g.wall->GetNode());
    EXPECT_NEAR(glm::distance(unit->GetNode().Up(), glm::vec3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-4f)
        << "straight up at the wall, whatever the horizontal offset";
    EXPECT_EQ(unit->bubbleHolder, g.Holder(2, 1));

    // Once the wall has no hit points left the unit faces its weapon's target instead.
    g.wall->currentHitPoints = 0.0f;
    g.world.Step();
    const glm::vec3 toEnemy = glm::normalize(g.Unit(0, 0)->GetNode().Position() - unit->GetNode().Position());
    EXPECT_NEAR(glm::distance(unit->GetNode().Up(), toEnemy), 0.0f, 1e-4f);
    // The x, y and z parts of a rotation quaternion are the axis times the sine of half the angle.
    // Their length is therefore 0 exactly when there is no turn, whichever sign w has.
    EXPECT_NEAR(glm::length(glm::vec3(unit->lightRenderersHolder->Rotation().x, unit->lightRenderersHolder->Rotation().y,
                                      unit->lightRenderersHolder->Rotation().z)),
                0.0f, 1e-5f)
        << "the light sprites do not turn";
}

TEST_F(MotionTest, AnEnemyHoldsItsCellAndTurnsToItsTargetOrUp) {
    Load({"D*  .   d"});
    BubbleController* enemy = g.Unit(0, 0);
    BubbleController* player = g.Unit(2, 0);
    enemy->weapon->target = &player->GetNode();
    g.world.Step();
    const glm::vec3 toPlayer = glm::normalize(player->GetNode().Position() - enemy->GetNode().Position());
    EXPECT_NEAR(glm::distance(enemy->GetNode().Up(), toPlayer), 0.0f, 1e-4f);
    enemy->weapon->target = nullptr;
    g.world.Step();
    EXPECT_NEAR(glm::distance(enemy->GetNode().Up(), glm::vec3(0.0f, 1.0f, 0.0f)), 0.0f, 1e-4f);
    // The empty holder beside it at (1, 0) is not taken: unlike player units, the enemy does not
    // advance.
    EXPECT_EQ(enemy->bubbleHolder, g.Holder(0, 0));
}

TEST_F(MotionTest, AUnitTurnsToItsTargetAtItsLookSpeed) {
    Load({"D*  .   d"});
    BubbleController* enemy = g.Unit(0, 0);
    enemy->weapon->target = &g.Unit(2, 0)->GetNode();  // straight to the right
    enemy->lookSpeed = 5.0f;
    // Each frame closes deltaTime x lookSpeed of the gap: a tenth in a frame of 0.02 s.
    g.world.Step(1, 0.02f);
    // The turn blends direction vectors and normalizes the result. With 0.02 x 5 = 0.1, up (0, 1)
    // moves a tenth of the way to (1, 0) and becomes (0.1, 0.9), about 6.3 degrees. The second
    // frame starts from that normalized vector and reaches about 12.6 degrees, so the steps depend
    // on the gap that is left.
    const glm::vec3 first = glm::normalize(glm::vec3(0.1f, 0.9f, 0.0f));
    EXPECT_NEAR(glm::distance(enemy->GetNode().Up(), first), 0.0f, 1e-4f);
    g.world.Step(1, 0.02f);
    const glm::vec3 second = glm::normalize(first + (glm::vec3(1.0f, 0.0f, 0.0f) - first) * 0.1f);
    EXPECT_NEAR(glm::distance(enemy->GetNode().Up(), second), 0.0f, 1e-4f);
}

TEST_F(MotionTest, ASettledUnitStillFollowsATurnFromElsewhereAndItsHoldersTurn) {
    // Once settled, a unit's turn is not worked out again while nothing changes; anything that turns
    // the unit or what holds it must still be followed.
    Load({"D*  .   d"});
    BubbleController* enemy = g.Unit(0, 0);
    enemy->weapon->target = &g.Unit(2, 0)->GetNode();
    g.world.Step(30);
    // The direction is worked out from the current positions on each call, so the check still
    // holds after the holder has been turned.
    const auto facesTarget = [&] {
        const glm::vec3 to =
            glm::normalize(g.Unit(2, 0)->GetNode().Position() - enemy->GetNode().Position());
        return glm::distance(enemy->GetNode().Up(), to) < 1e-4f;
    };
    const auto lightsUpright = [&] {
        const glm::quat q = enemy->lightRenderersHolder->Rotation();
        return glm::length(glm::vec3(q.x, q.y, q.z)) < 1e-5f;
    };
    ASSERT_TRUE(facesTarget());
    enemy->GetNode().SetLocalAngle(135.0f);  // a turn from elsewhere
    g.world.Step();
    EXPECT_TRUE(facesTarget());
    EXPECT_TRUE(lightsUpright());
    // This changes the unit's world rotation but not its local one, so a settled state judged by
    // the local rotation alone would miss it.
    enemy->GetNode().Parent()->SetLocalAngle(40.0f);  // the holder turns
    g.world.Step();
    EXPECT_TRUE(facesTarget());
    EXPECT_TRUE(lightsUpright());
    // Here the unit and its holder stay as they are; only the lights' own rotation shows that
    // something changed.
    enemy->lightRenderersHolder->SetLocalAngle(10.0f);  // the lights turned from elsewhere
    g.world.Step();
    EXPECT_TRUE(lightsUpright());
}

// A slide into a holder runs at an even pace; a fall starts slowly and speeds up (InCubic).
TEST_F(MotionTest, ASlideIsEvenAndAFallSpeedsUp) {
    Load({"D*"});
    BubbleController* unit = g.Unit(0, 0);
    unit->weapon = nullptr;
    // Move slides to the local origin, which is the centre of the holder. A distance of 2 at speed
    // 20 takes 0.1 s, so an even slide is at x = 1 after 0.05 s and has arrived after 0.11 s.
    unit->GetNode().SetLocalPosition({2.0f, 0.0f, 0.0f});
    unit->Move();  // moveSpeed 20: 0.1 s
    g.world.StepSeconds(0.05f, 0.005f);
    EXPECT_NEAR(unit->GetNode().LocalPosition().x, 1.0f, 0.06f);
    g.world.StepSeconds(0.06f, 0.005f);
    EXPECT_NEAR(unit->GetNode().LocalPosition().x, 0.0f, 1e-4f);

    const float startY = unit->GetNode().Position().y;
    const float endY = DangerZoneController::e_GetDangerZoneController.Invoke()->GetNode().Position().y;
    const float duration = std::fabs(startY - endY) / unit->fallSpeed;
    // Stops the test if the unit hangs almost at the danger zone, where the share below would
    // divide by a height near zero.
    ASSERT_GT(duration, 0.05f);
    unit->Fall(true);
    // InCubic gives 0.5 cubed = 0.125 at half time, where an even fall would give 0.5. Around that
    // point the share grows by 0.75 of the time share. Even with the shortest duration allowed,
    // 0.05 s, a frame of 0.002 s shifts it by only 0.04 x 0.75 = 0.03, the tolerance.
    g.world.StepSeconds(duration / 2.0f, 0.002f);
    const float share = (unit->GetNode().Position().y - startY) / (endY - startY);
    EXPECT_NEAR(share, 0.125f, 0.03f) << "half the time, an eighth of the way";
}

// The shot and coming to rest --------------------------------------------------------------------

class ShotTest : public MotionTest {
protected:
    // Builds a box whose collider the tests hand to HandleCollisionEnter themselves, so it need
    // not really touch the unit.
    engine::Entity& Collider(const std::string& tag, glm::vec3 at) {
        engine::Entity& e = g.world.Scene().CreateEntity(tag);
        e.tag = tag;
        e.GetNode().SetLocalPosition(at);
        e.AddComponent<engine::BoxCollider2D>();
        return e;
    }
    // A player unit taken out of the grid and shot from below.
    BubbleController* Shoot(int x, int y, glm::vec2 direction) {
        BubbleController* unit = g.Unit(x, y);
        // The holder lets go before the unit leaves its parent and is moved below the grid. The
        // old cell is then free again, and a shot may come to rest in it.
        g.Holder(x, y)->SetBubble(nullptr);
        unit->GetNode().SetParent(nullptr, true);
        unit->GetNode().SetPosition(glm::vec3(0.0f, -6.0f, 0.0f));
        BubblesManager::e_RemoveUnit.Invoke(unit);  // placed by the level; registered anew when shot
        BubblesManager::e_AddUnit.Invoke(unit);
        unit->trailRenderer->GetEntity().SetActive(true);
        unit->Shoot(direction);
        return unit;
    }
};

TEST_F(ShotTest, AShotFliesAtItsForceWithASpinAndIsHeldByNothing) {
    Load({"D*  .   .", ".   .   d"});
    BubbleController* unit = Shoot(2, 0, glm::vec2(0.6f, 0.8f));
    EXPECT_TRUE(unit->isShot);
    EXPECT_EQ(unit->rb->Constraints(), engine::RigidbodyConstraints2D::None);
    // The direction (0.6, 0.8) has length 1, so the speed is the shot force of 15: 0.6 x 15 = 9
    // and 0.8 x 15 = 12.
    EXPECT_NEAR(glm::distance(unit->rb->Velocity(), glm::vec2(9.0f, 12.0f)), 0.0f, 1e-4f);
    g.world.Step(1, 0.02f);
    EXPECT_GT(std::abs(unit->rb->AngularVelocity()), 0.0f) << "a torque of 100 one way or the other";
    EXPECT_GT(unit->GetNode().Position().y, -6.0f);
}

TEST_F(ShotTest, AShotComesToRestInTheEmptyHolderNearestToWhereItTouchesAUnit) {
    Load({"D*  .   .   d"});
    BubbleController* unit = Shoot(3, 0, glm::vec2(0.0f, 1.0f));
    BubbleController* enemy = g.Unit(0, 0);
    // It touches the enemy while it is nearer to (2, 0) than to any other empty holder.
    unit->GetNode().SetPosition(g.Holder(2, 0)->GetNode().Position() + glm::vec3(0.1f, 0.2f, 0.0f));
    unit->HandleCollisionEnter(*enemy->bubbleCollider);
    EXPECT_FALSE(unit->isShot);
    // Holder, parent, velocity and trail change within the collision call itself. Only the
    // position is left to a slide, which is why isMoving stays true for a while.
    EXPECT_EQ(unit->bubbleHolder, g.Holder(2, 0));
    EXPECT_EQ(g.Holder(2, 0)->GetBubble(), unit);
    EXPECT_EQ(unit->GetNode().Parent(), &g.Holder(2, 0)->GetNode());
    EXPECT_FALSE(unit->trailRenderer->GetEntity().ActiveSelf());
    EXPECT_NEAR(glm::length(unit->rb->Velocity()), 0.0f, 1e-5f);
    EXPECT_TRUE(unit->isMoving);
    g.world.StepSeconds(0.1f, 0.01f);
    EXPECT_NEAR(enemy->modelHolder->LocalScale().y, 1.2f, 0.05f) << "both squash on contact";
    EXPECT_NEAR(unit->modelHolder->LocalScale().x, 0.7f, 0.05f);
    g.world.StepSeconds(0.3f, 0.01f);
    EXPECT_FALSE(unit->isMoving);
    EXPECT_NEAR(glm::distance(unit->GetNode().Position(), g.Holder(2, 0)->GetNode().Position()), 0.0f, 1e-4f);
    EXPECT_NEAR(enemy->modelHolder->LocalScale().y, 1.0f, 1e-3f);
}

TEST_F(ShotTest, TheWallStopsAShotAndSideWallsDoNot) {
    Load({".   .   .", ".   .   d", ".   d   ."});
    BubbleController* unit = Shoot(2, 1, glm::vec2(0.0f, 1.0f));
    // The tag Wall marks a side edge here, while the tag Gate marks the wall that ends a flight.
    unit->HandleCollisionEnter(*Collider("Wall", glm::vec3(5.0f, 0.0f, 0.0f)).GetComponent<engine::Collider2D>());
    EXPECT_TRUE(unit->isShot) << "a side edge only bounces it";
    unit->GetNode().SetPosition(g.Holder(1, 2)->GetNode().Position());
    unit->HandleCollisionEnter(*Collider("Gate", glm::vec3(0.0f, 9.0f, 0.0f)).GetComponent<engine::Collider2D>());
    EXPECT_FALSE(unit->isShot);
    EXPECT_EQ(unit->bubbleHolder, g.Holder(1, 2));

    // A shot also stops on a unit of its own side.
    BubbleController* second = Shoot(1, 0, glm::vec2(0.0f, 1.0f));
    second->GetNode().SetPosition(g.Holder(0, 1)->GetNode().Position());
    second->HandleCollisionEnter(*unit->bubbleCollider);
    EXPECT_EQ(second->bubbleHolder, g.Holder(0, 1));
}

TEST_F(ShotTest, AShotIntoAFullGridPopsAtOnceWithoutAReward) {
    Load({"D*  D*", " d   d"});
    BubbleController* unit = Shoot(1, 0, glm::vec2(0.0f, 1.0f));
    // Another unit takes the one free holder while the shot is in the air.
    engine::Entity& copy = g.world.Scene().Instantiate(g.Unit(0, 0)->GetEntity());
    g.Holder(1, 0)->SetBubble(copy.GetComponent<BubbleController>());
    ASSERT_EQ(g.grid->GetClosestHolder(glm::vec3(0.0f)), nullptr);

    unit->HandleCollisionEnter(*g.Unit(1, 1)->bubbleCollider);
    EXPECT_FALSE(unit->isShot);
    EXPECT_EQ(unit->bubbleHolder, nullptr);
    EXPECT_TRUE(std::find(g.units->playerUnits.begin(), g.units->playerUnits.end(), unit) == g.units->playerUnits.end())
        << "it left the registry";
    g.world.StepSeconds(0.6f, 0.01f);
    EXPECT_FALSE(unit->GetEntity().ActiveSelf()) << "popped instead of being left parked";
    EXPECT_TRUE(g.rewards.currency.empty());
}

TEST_F(ShotTest, ARealShotFliesUpAndComesToRestBelowTheEnemyItHits) {
    Load({".   D*  .   .", ".   .   .   .", ".   .   .   d"});
    BubbleController* unit = g.Unit(3, 0);
    g.Holder(3, 0)->SetBubble(nullptr);
    BubblesManager::e_RemoveUnit.Invoke(unit);
    unit->GetNode().SetParent(nullptr, true);
    const glm::vec3 enemy = g.Unit(1, 2)->GetNode().Position();
    unit->GetNode().SetPosition(glm::vec3(enemy.x, -4.0f, 0.0f));
    BubblesManager::e_AddUnit.Invoke(unit);
    unit->Shoot(glm::vec2(0.0f, 1.0f));
    // The real physics contact ends the loop. At 15 units per second, 200 frames of 0.01 s allow a
    // flight of 30 units; a shot that misses leaves isShot set and fails the next check.
    for (int i = 0; i < 200 && unit->isShot; ++i) g.world.Step(1, 0.01f);
    ASSERT_FALSE(unit->isShot) << "it touched the enemy";
    ASSERT_NE(unit->bubbleHolder, nullptr);
    EXPECT_EQ(unit->bubbleHolder->gridPos.y, 1) << "in the row below the enemy";
    g.world.StepSeconds(0.5f, 0.01f);
    EXPECT_NEAR(glm::distance(unit->GetNode().Position(), unit->bubbleHolder->GetNode().Position()), 0.0f, 1e-3f);
}

// A new life ---------------------------------------------------------------------------------

TEST_F(MotionTest, AUnitTakenAgainFromThePoolStartsClean) {
    g.AddTemplate("units/DaggerPlayer", test::UnitTemplate("BubbleController", {{"bubbleType", "Dagger"}, {"isPlayer", true}}));
    // With a single copy in the pool the second spawn must return the same object, so the checks
    // below see a reset unit and not a fresh one.
    json pools = test::UnitsPool("Dagger", 1, false);
    g.LoadSection({{"rows", {"D*"}}, {"units", test::UnitLooks("units/Test")}}, json::array({pools}));
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    g.world.Step();
    BubbleController* unit = BubblesManager::e_SpawnUnit.Invoke(glm::vec3(0.0f), BubbleType::Dagger, true);
    ASSERT_NE(unit, nullptr);
    // A life cut short in the middle of everything.
    unit->isShot = true;
    unit->isMerging = true;
    unit->isMoving = true;
    unit->xp = 1;
    unit->addedHealth = 12.0f;
    // Given back directly, without a death or a pop, so the flags have to be cleared by the way
    // through the pool itself.
    UnitsPooler::instance->unitsPooler.DespawnObjectFromPool(BubbleType::Dagger, unit);
    ASSERT_FALSE(unit->GetEntity().ActiveSelf());

    BubbleController* again = BubblesManager::e_SpawnUnit.Invoke(glm::vec3(0.0f), BubbleType::Dagger, true);
    ASSERT_EQ(again, unit) << "the one copy comes back";
    EXPECT_FALSE(again->isShot);
    EXPECT_FALSE(again->isMerging);
    EXPECT_FALSE(again->isMoving);
    EXPECT_EQ(again->xp, 0);
    EXPECT_FLOAT_EQ(again->addedHealth, 0.0f);
    EXPECT_FALSE(again->IsDying());
    EXPECT_EQ(again->level, 1);
    EXPECT_TRUE(again->canMerge);
}

}  // namespace
