// Bombers, healers and armoured enemies on small grids of plain units.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "game/enemies/ArmouredEnemy.h"
#include "game/enemies/BomberEnemy.h"
#include "game/enemies/EnemyIntroPanel.h"
#include "game/enemies/HealerEnemy.h"
#include "game/frame/GameManager.h"
#include "game/frame/SaveSystem.h"
#include "support/GridFixture.h"

namespace {

using nlohmann::json;

// The looks the marks add, reduced to the parts the behaviours point at.
void AddLooks(test::GridWorld& g) {
    g.AddTemplate("enemies/BomberLook", json::parse(R"({"id": "look", "children": [{"id": "fuse"},
        {"id": "blast", "components": [{"type": "ParticleEffect"}]}]})"));
    g.AddTemplate("enemies/HealerLook", json::parse(R"({"id": "look", "children": [
        {"id": "pulse", "components": [{"type": "SpriteRenderer"}]}]})"));
    g.AddTemplate("enemies/ArmourLook", json::parse(R"({"id": "look", "children": [
        {"id": "plate", "components": [{"type": "SpriteRenderer"}]},
        {"id": "shards", "components": [{"type": "ParticleEffect"}]}]})"));
}

// Returns null for a missing unit as well as for one without the behaviour, so a single
// ASSERT_TRUE covers both.
template <class T>
T* Behaviour(BubbleController* unit) {
    return unit ? unit->GetComponent<T>() : nullptr;
}

TEST(Bomber, BeatenDownItHurtsThePlayerUnitsNextToItOnly) {
    test::GridWorld g;
    AddLooks(g);
    // Row 1: the bomber at (1, 1) under the base; row 0: a player unit next to it at (1, 0), one far off at (3, 0).
    g.Load({"D*  D*  D*  D*  D*", "D   Db  D   .   .", "  .   d   .   d   ."}, test::PlainUnit(10.0f),
           {{"marks", {{"b", {{"blastDamage", 4}}}}}});
    // The message is built only when the check fails, which means that the list has an entry and
    // front() is valid.
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    BubbleController* bomber = g.Unit(1, 1);
    BubbleController* near = g.Unit(1, 0);
    BubbleController* far = g.Unit(3, 0);  // player units move up into empty cells: keep them now
    g.world.Step(2);
    ASSERT_TRUE(bomber && near && far);
    ASSERT_TRUE(Behaviour<BomberEnemy>(bomber));
    ASSERT_TRUE(near->isPlayer);

    // 50 points against 10 kill it at once. The blast is expected within the two frames that
    // follow and takes 4 from the neighbour: 10 - 4 = 6.
    bomber->TakeDamage(50.0f);
    g.world.Step(2);
    EXPECT_TRUE(Behaviour<BomberEnemy>(bomber)->HasBlown());
    EXPECT_FLOAT_EQ(near->currentHitPoints, 6.0f);
    EXPECT_FLOAT_EQ(far->currentHitPoints, 10.0f);
    EXPECT_FLOAT_EQ(g.Unit(0, 1)->currentHitPoints, 10.0f);  // enemies are spared

    // Sixty more frames, in which a blast repeated by the dying unit would cost the neighbour
    // another 4.
    g.world.Step(60);  // once only
    EXPECT_FLOAT_EQ(near->currentHitPoints, 6.0f);
}

TEST(Bomber, OneThatFallsDoesNotBlowUp) {
    test::GridWorld g;
    AddLooks(g);
    // The bomber at (2, 0) hangs from the base through (2, 1) only, a player unit beside it.
    g.Load({"  D*  D*  D*  D*", ".   -   D   .", "  d   .   Db  d"}, test::PlainUnit(10.0f));
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    BubbleController* falling = g.Unit(2, 0);
    BubbleController* beside = g.Unit(3, 0);
    g.world.Step(2);
    ASSERT_TRUE(Behaviour<BomberEnemy>(falling));
    g.Unit(2, 1)->TakeDamage(50.0f);  // cut the link: the bomber falls
    g.world.StepSeconds(2.0f);
    // This proves that the bomber did go down. Otherwise the next check would also pass for one
    // that is still hanging in place.
    EXPECT_TRUE(falling->IsDying());
    EXPECT_FALSE(Behaviour<BomberEnemy>(falling)->HasBlown());
    EXPECT_FLOAT_EQ(beside->currentHitPoints, 10.0f);
}

TEST(Bomber, NoBlastOnceTheBattleIsOver) {
    test::GridWorld g;
    AddLooks(g);
    g.Load({"D*  D*", "  Db  d"}, test::PlainUnit(10.0f));
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    BubbleController* player = g.Unit(1, 0);
    g.world.Step(2);
    BomberEnemy* bomber = Behaviour<BomberEnemy>(g.Unit(0, 0));
    ASSERT_TRUE(bomber);
    // The battle has to end before the bomber is beaten; the other way round the blast would be
    // allowed.
    GameManager::e_GameOver.InvokeIfServed(true, nullptr);
    g.Unit(0, 0)->TakeDamage(50.0f);
    g.world.Step(2);
    EXPECT_FALSE(bomber->HasBlown());
    EXPECT_FLOAT_EQ(player->currentHitPoints, 10.0f);
}

TEST(Healer, MendsNeighboursAtItsIntervalNeverAboveTheirStartAfterThePowerUp) {
    test::GridWorld g;
    AddLooks(g);
    // Battle 3 means two power-ups of 10 %, compounded: 10 x 1.1 x 1.1 = 12.1, and the same factor
    // for the heal.
    SaveSystem::saveData.playerData.levelSaveData.fakeLevel = 3;
    SaveSystem::saveData.enemiesPowerUpPercentage = 10;  // 10 -> 12.1 hit points, heal 2 -> 2.42
    g.Load({"D*  Dh*  D*  D*"}, test::PlainUnit(10.0f), {{"marks", {{"h", {{"interval", 2.0}, {"healAmount", 2.0}}}}}});
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    // The power-up is applied in this frame. The healing limit has to be the value after it, or
    // the patients would stop at 10.
    g.world.Step(1);
    BubbleController* left = g.Unit(0, 0);
    BubbleController* right = g.Unit(2, 0);
    BubbleController* far = g.Unit(3, 0);
    ASSERT_NEAR(left->currentHitPoints, 12.1f, 1e-4f);
    left->TakeDamage(5.0f);   // 7.1: two heals and a capped third
    right->TakeDamage(1.0f);  // 11.1: one capped heal
    far->TakeDamage(5.0f);    // not a neighbour

    // Just short of the 2 s interval; the following 0.2 s carry the clock past it.
    g.world.StepSeconds(1.9f);
    EXPECT_NEAR(left->currentHitPoints, 7.1f, 1e-4f);  // not yet
    g.world.StepSeconds(0.2f);
    EXPECT_NEAR(left->currentHitPoints, 9.52f, 1e-3f);
    EXPECT_NEAR(right->currentHitPoints, 12.1f, 1e-4f);
    // The heals at 4 s and 6 s fall into this step. The left unit goes from 9.52 to 11.94, and the
    // third heal is cut to 0.16 so that it ends at 12.1.
    g.world.StepSeconds(4.0f);
    EXPECT_NEAR(left->currentHitPoints, 12.1f, 1e-4f);
    EXPECT_NEAR(right->currentHitPoints, 12.1f, 1e-4f);
    // It sits two cells from the healer, so its 7.1 never changes.
    EXPECT_NEAR(far->currentHitPoints, 7.1f, 1e-4f);

    // Paused, nothing is mended.
    left->TakeDamage(3.0f);
    engine::Time::SetScale(0.0f);
    // Five running seconds would include at least two heals.
    g.world.StepSeconds(5.0f);
    EXPECT_NEAR(left->currentHitPoints, 9.1f, 1e-4f);
    // The time scale is shared by the whole program, so it is set back for the tests that follow.
    engine::Time::SetScale(1.0f);
}

TEST(Healer, ADyingHealerOrADyingPatientGetsNoHealing) {
    test::GridWorld g;
    AddLooks(g);
    g.Load({"D*  Dh*  D*"}, test::PlainUnit(10.0f));
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    g.world.Step(1);
    HealerEnemy* healer = Behaviour<HealerEnemy>(g.Unit(1, 0));
    ASSERT_TRUE(healer);
    BubbleController* left = g.Unit(0, 0);
    BubbleController* right = g.Unit(2, 0);
    right->TakeDamage(4.0f);
    left->TakeDamage(50.0f);  // dies: popping, not mended back
    // The return value is the number of units mended. The left one is dying and is left out, so
    // only the right one counts.
    EXPECT_EQ(healer->HealNeighbours(), 1);
    EXPECT_FLOAT_EQ(right->currentHitPoints, 10.0f);
    right->TakeDamage(4.0f);
    g.Unit(1, 0)->TakeDamage(50.0f);  // the healer dies mid-battle
    EXPECT_EQ(healer->HealNeighbours(), 0);
    // The direct call above returned 0; these seconds check that the healer's own timer does
    // nothing either.
    g.world.StepSeconds(8.0f);
    EXPECT_FLOAT_EQ(right->currentHitPoints, 6.0f);
}

TEST(Armour, ThePlateTakesTheFirstBlowsWholeThenBreaks) {
    test::GridWorld g;
    AddLooks(g);
    g.Load({"Da*  D*"}, test::PlainUnit(10.0f), {{"marks", {{"a", {{"plateHits", 2}}}}}});
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    g.world.Step(1);
    BubbleController* unit = g.Unit(0, 0);
    ArmouredEnemy* armour = Behaviour<ArmouredEnemy>(unit);
    ASSERT_TRUE(armour);
    ASSERT_TRUE(armour->plate);
    EXPECT_EQ(armour->plate->sprite, "enemies/plate_0");
    // The plate takes the blow whole: none of the 100 points pass through to the unit's 10.
    unit->TakeDamage(100.0f);  // a killing blow, taken by the plate
    EXPECT_FLOAT_EQ(unit->currentHitPoints, 10.0f);
    EXPECT_FALSE(unit->IsDying());
    // One blow of two moves the look from plate_0 to plate_2, so the number in the sprite's name
    // is not the count of blows taken.
    EXPECT_EQ(armour->plate->sprite, "enemies/plate_2");
    // A blow of 3 uses up the plate just as the one of 100 did: it counts hits, not damage.
    unit->TakeDamage(3.0f);
    EXPECT_EQ(armour->HitsLeft(), 0);
    EXPECT_FLOAT_EQ(unit->currentHitPoints, 10.0f);
    g.world.StepSeconds(1.0f);
    EXPECT_FALSE(armour->plate->GetEntity().ActiveInHierarchy());  // broken off and faded
    // With no hits left the damage reaches the unit: 10 - 3 = 7.
    unit->TakeDamage(3.0f);
    EXPECT_FLOAT_EQ(unit->currentHitPoints, 7.0f);
    EXPECT_FLOAT_EQ(g.Unit(1, 0)->currentHitPoints, 10.0f);
}

TEST(EnemyMarks, BadMarksAreReportedWithTheCell) {
    struct Case {
        std::vector<std::string> rows;
        json extra;
        const char* message;
    };
    // The first two rows have a bad mark in the grid itself: an unknown letter, and a known one on
    // a player unit. The other two have bad settings: an unknown key, and a number where an object
    // of fields belongs.
    const Case cases[] = {
        {{"Dx*"}, json::object(), "unknown enemy mark 'x'"},
        {{"D* db"}, json::object(), "only enemy units take a behaviour mark"},
        {{"D*"}, {{"marks", {{"q", json::object()}}}}, "expected an enemy mark"},
        {{"D*"}, {{"marks", {{"b", 3}}}}, "expected an object of the behaviour's fields"},
    };
    for (const Case& c : cases) {
        test::GridWorld g;
        AddLooks(g);
        g.Load(c.rows, test::PlainUnit(), c.extra);
        // The list must not be empty before front() is read on the next line.
        ASSERT_FALSE(g.errors.empty()) << c.message;
        // Only a part of the message is compared, so the text around it can name the place.
        EXPECT_NE(g.errors.front().find(c.message), std::string::npos) << g.errors.front();
    }
}

TEST(EnemyIntro, EachBehaviourIsIntroducedOncePerSave) {
    test::GameWorld world;
    EnemyIntroPanel* panel = nullptr;
    world.LoadWith([&](engine::Scene& s) {
        engine::Entity& group = s.CreateEntity("intro");
        engine::CanvasGroup& canvas = group.AddComponent<engine::CanvasGroup>();
        group.SetActive(false);
        // The panel sits on an entity of its own, because the group it shows starts inactive and
        // the panel has to receive frames before that.
        engine::Entity& host = s.CreateEntity("panel");
        panel = &host.AddComponent<EnemyIntroPanel>();
        panel->canvasGroup = &canvas;
    });
    // Three meetings arrive before a single frame has run. They have to wait in order and be shown
    // one at a time, and the last name, which has no introduction, must not open a panel.
    EnemyIntroPanel::e_MeetEnemy.Invoke("Bomber");
    EnemyIntroPanel::e_MeetEnemy.Invoke("Healer");
    EnemyIntroPanel::e_MeetEnemy.Invoke("Nobody");
    world.Step(1);
    EXPECT_TRUE(panel->IsShowing());
    // An open panel stops game time, and Dismiss starts it again. A panel left open would leave
    // the battle frozen.
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    EXPECT_TRUE(panel->canvasGroup->GetEntity().ActiveInHierarchy());
    panel->Dismiss();
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    world.Step(1);  // the healer's panel follows
    EXPECT_TRUE(panel->IsShowing());
    panel->Dismiss();
    // The save lists the two introduced enemies in the order they were met, and the unknown name
    // is not stored.
    EXPECT_EQ(SaveSystem::saveData.metEnemies, (std::vector<std::string>{"Bomber", "Healer"}));

    EnemyIntroPanel::e_MeetEnemy.Invoke("Bomber");  // met: no panel again
    world.Step(1);
    EXPECT_FALSE(panel->IsShowing());
}

}  // namespace
