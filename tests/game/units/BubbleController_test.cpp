/*
 * Checks what a unit keeps about itself: its label, hit points, level, reward, death and looks,
 * and at the end the shadow below it. The grid tests load a few units, act on one through calls
 * such as TakeDamage, LevelUp, AddXP or Fall, and read the result from its fields, from its
 * holder, from the registry in g.units and from g.rewards, which collects payments and kills. Save
 * values are set before the grid is loaded, because units read them while starting up. An ending
 * has two stages: holder, registry and reward are settled first, then a pop hides the unit, so
 * tests step on and look again.
 */
#include "game/units/BubbleController.h"

#include <gtest/gtest.h>

#include "UnitFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TrailRenderer.h"
#include "game/combat/WeaponController.h"
#include "game/pools/UnitsPooler.h"
#include "game/shooting/ShooterController.h"
#include "game/units/DropShadowController.h"

using namespace game;

namespace {

using nlohmann::json;
using test::GridWorld;

// Only the template is registered here. A test that needs save data fills it in before calling
// Load; otherwise a unit of level 1 starts with the template's 10 hit points, the figure behind
// the damage and reward numbers below.
class UnitTest : public ::testing::Test {
protected:
    void SetUp() override { g.AddTemplate("units/Test", test::UnitTemplate()); }
    engine::Scene& Load(const std::vector<std::string>& rows) {
        engine::Scene& s = g.Load(rows, "units/Test");
        EXPECT_TRUE(g.errors.empty()) << g.errors.front();
        return s;
    }
    // A missing label gives a text that matches no expected value, so the check fails instead of
    // reading through a null pointer.
    static std::string Label(engine::TextLabel* label) { return label ? label->text : "(none)"; }

    GridWorld g;
};

TEST(UnitLabels, HitPointsShowTheDigitsAPlayerNeedsAndMoneyEndsInADollar) {
    // Rounding can carry a value into the next unit: 999999 is 999.999 thousand, which would round
    // to 1000K and is shown as 1M. A shortened number keeps one decimal below 100 of its unit
    // (12.3M) and none from there on (123M). The limit for shortening lies between 99999, still
    // written out, and 100000.
    const std::vector<std::pair<float, std::string>> cases = {
        // whole values as they are
        {30.0f, "30"}, {121.0f, "121"}, {0.0f, "0"}, {99999.0f, "99999"},
        // at most one decimal, no trailing ".0": the float noise players met
        {37.5f, "37.5"}, {43.2f, "43.2"}, {0.1f, "0.1"}, {1509.5989f, "1509.6"}, {25.250015f, "25.3"},
        {6.0400105f, "6"}, {117.01578f, "117"}, {43.2f - 0.7f, "42.5"}, {-2.5f, "-2.5"}, {-0.04f, "0"},
        // a living unit never reads 0
        {0.04f, "0.1"}, {0.0001f, "0.1"},
        // six digits and more are shortened
        {100000.0f, "100K"}, {123456.0f, "123K"}, {999999.0f, "1M"}, {1000000.0f, "1M"},
        {1234567.0f, "1.2M"}, {12345678.0f, "12.3M"}, {123456789.0f, "123M"}, {4.5e9f, "4.5B"},
        {-250000.0f, "-250K"}};
    for (const auto& [value, text] : cases) EXPECT_EQ(BubbleController::HitPointsText(value), text) << value;
    EXPECT_EQ(BubbleController::MoneyText(43), "43$");
}

// Stats ------------------------------------------------------------------------------------

TEST_F(UnitTest, APlayerUnitTakesItsHitPointsFromTheHealthTrack) {
    // Level 3 of the track means two raises of 10 percent on the base of 100: 100, 110, 121.
    SaveSystem::saveData.playerData.unitsList = {test::UnitEntry(BubbleType::Dagger, true, 3, 100.0f, 10.0f)};
    Load({"d  s"});
    BubbleController* dagger = g.Unit(0, 0);
    EXPECT_FLOAT_EQ(dagger->maxHitPoints, 121.0f);
    EXPECT_FLOAT_EQ(dagger->currentHitPoints, 121.0f);
    EXPECT_EQ(Label(dagger->healthText), "121");
    EXPECT_TRUE(dagger->canMerge);
    // A kind missing from the record keeps the template's values.
    BubbleController* spear = g.Unit(1, 0);
    EXPECT_FLOAT_EQ(spear->maxHitPoints, 10.0f);
    EXPECT_FALSE(spear->canMerge);
    // The first frame is when enemies are powered up, so the value is read again after it.
    g.world.Step();
    EXPECT_FLOAT_EQ(dagger->currentHitPoints, 121.0f) << "player units take no power-up";
}

TEST_F(UnitTest, AnEnemyIsTripledAtLevelTwoThenPoweredUpOnItsFirstFrame) {
    SaveSystem::saveData.playerData.levelSaveData.fakeLevel = 3;
    SaveSystem::saveData.enemiesPowerUpPercentage = 20;
    Load({"D2*  M2*"});
    BubbleController* dagger = g.Unit(0, 0);
    BubbleController* money = g.Unit(1, 0);
    // Level 2 triples the template's 10 to 30, and addedHealth holds the 20 gained. The power-up
    // is still to come, as no frame has run yet.
    EXPECT_FLOAT_EQ(dagger->currentHitPoints, 30.0f);
    EXPECT_EQ(Label(dagger->healthText), "30");
    EXPECT_FLOAT_EQ(dagger->addedHealth, 20.0f);
    g.world.Step();
    // Fake level 3 gives two raises of 20 percent: 30 x 1.2 x 1.2 = 43.2. Right after the power-up
    // the label shows the whole number 43, although HitPointsText would give 43.2; the money
    // amount is rounded to 43 as well.
    EXPECT_FLOAT_EQ(dagger->currentHitPoints, 43.2f);
    EXPECT_EQ(Label(dagger->healthText), "43");
    EXPECT_FLOAT_EQ(dagger->maxHitPoints, 10.0f) << "only the current hit points grow";
    EXPECT_EQ(money->amount, 43);
    EXPECT_EQ(Label(money->moneyText), "43$");
    // The next change shows the general form again.
    dagger->TakeDamage(0.7f);
    EXPECT_EQ(Label(dagger->healthText), BubbleController::HitPointsText(43.2f - 0.7f));
}

TEST_F(UnitTest, AHigherEnemyLevelTriplesOnceAndShowsItsModel) {
    Load({"D3*  D1*"});
    BubbleController* high = g.Unit(0, 0);
    // Level 3 also gives 10 x 3 = 30 and not 90: the tripling is applied once, however high the
    // level.
    EXPECT_FLOAT_EQ(high->currentHitPoints, 30.0f);
    EXPECT_EQ(high->currentUpgrade, high->upgrades[2]);
    EXPECT_TRUE(high->upgrades[2]->ActiveSelf());
    EXPECT_FALSE(high->upgrades[0]->ActiveSelf());
    EXPECT_FLOAT_EQ(g.Unit(1, 0)->currentHitPoints, 10.0f);
}

TEST_F(UnitTest, TheRewardIsTheHitPointsRoundedHalfToEven) {
    Load({"D*"});
    BubbleController* unit = g.Unit(0, 0);
    const std::vector<std::pair<float, int>> cases = {{2.5f, 2}, {3.5f, 4}, {2.6f, 3}, {7.0f, 7}};
    for (const auto& [hp, amount] : cases) {
        unit->currentHitPoints = hp;
        // Setting the level the unit already has works out the amount anew and leaves the hit
        // points alone. With halves going to the even neighbour, 2.5 pays 2 and 3.5 pays 4.
        unit->LevelUp(unit->level);
        EXPECT_EQ(unit->amount, amount) << hp;
    }
}

TEST_F(UnitTest, MergeExperienceLevelsUpOnTheSecondShareWithTheSummedHitPoints) {
    Load({"d"});
    BubbleController* unit = g.Unit(0, 0);
    unit->currentHitPoints = 10.0f;
    // Each share stands for one of the two units that fly onto the survivor in a merge of three.
    // The first share alone leaves the level at 1; the second raises it, and the hit points become
    // 10 + 12 + 8 = 30.
    unit->AddXP(1, 12.0f);
    EXPECT_EQ(unit->level, 1);
    unit->AddXP(1, 8.0f);
    EXPECT_EQ(unit->level, 2);
    EXPECT_FLOAT_EQ(unit->currentHitPoints, 30.0f);
    EXPECT_EQ(unit->xp, 0);
    EXPECT_FLOAT_EQ(unit->addedHealth, 0.0f);
    EXPECT_EQ(Label(unit->healthText), "30");
    EXPECT_EQ(unit->currentUpgrade, unit->upgrades[1]);
}

// Damage and death ---------------------------------------------------------------------------

TEST_F(UnitTest, DamageShakesTheModelAndLowersTheLabel) {
    Load({"D*"});
    BubbleController* unit = g.Unit(0, 0);
    unit->TakeDamage(2.5f);
    EXPECT_EQ(Label(unit->healthText), "7.5");
    // The two axes are squeezed one after the other: x is at 0.8 after 0.1 s, y only after 0.2 s.
    // After 0.4 s both are back at 1, so the shake leaves no lasting change of scale.
    g.world.StepSeconds(0.1f, 0.01f);
    EXPECT_NEAR(unit->modelHolder->LocalScale().x, 0.8f, 1e-3f);
    EXPECT_FLOAT_EQ(unit->modelHolder->LocalScale().y, 1.0f) << "y waits 0.1 s";
    g.world.StepSeconds(0.1f, 0.01f);
    EXPECT_NEAR(unit->modelHolder->LocalScale().y, 0.8f, 1e-3f);
    g.world.StepSeconds(0.2f, 0.01f);
    EXPECT_FLOAT_EQ(unit->modelHolder->LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(unit->modelHolder->LocalScale().y, 1.0f);
}

TEST_F(UnitTest, DamageToExactlyZeroKillsAndPaysGemsAndAKill) {
    Load({"D*  M*"});
    BubbleController* dagger = g.Unit(0, 0);
    BubbleController* money = g.Unit(1, 0);
    const glm::vec3 at = dagger->GetNode().Position();
    // The hit takes exactly the 10 hit points the unit has, so reaching 0 is already lethal.
    // Label, holder, registry and reward are checked with no frame in between: all of them are
    // settled within the call.
    dagger->TakeDamage(10.0f);
    EXPECT_FALSE(dagger->healthText->GetEntity().ActiveSelf());
    EXPECT_EQ(g.Holder(0, 0)->GetBubble(), nullptr);
    EXPECT_TRUE(g.units->enemyUnits == std::vector<BubbleController*>{money});
    ASSERT_EQ(g.rewards.currency.size(), 1u);
    EXPECT_FALSE(g.rewards.currency[0].isMoney);
    EXPECT_EQ(g.rewards.currency[0].value, 10);
    EXPECT_NEAR(glm::distance(g.rewards.currency[0].pos, at), 0.0f, 1e-5f);
    EXPECT_EQ(g.rewards.kills, 1);

    // The hit of 50 goes far beyond the 10 hit points, yet the reward stays at 10: it follows the
    // unit's amount, not the damage dealt.
    money->TakeDamage(50.0f);
    ASSERT_EQ(g.rewards.currency.size(), 2u);
    EXPECT_TRUE(g.rewards.currency[1].isMoney);
    EXPECT_EQ(g.rewards.currency[1].value, 10);
    EXPECT_EQ(g.rewards.kills, 1) << "money enemies count no kill";

    // The pop: collider off, shrink to nothing over 0.5 s, then the enemy is hidden.
    EXPECT_FALSE(dagger->bubbleCollider->IsEnabled());
    // As a child of the unit the effect would shrink and be hidden along with it.
    EXPECT_NE(dagger->popEffect->GetNode().Parent(), &dagger->GetNode()) << "the effect stays where it popped";
    EXPECT_TRUE(dagger->popEffect->IsPlaying());
    // Checks at 0.45 s and 0.55 s enclose the end of the pop at 0.5 s.
    g.world.StepSeconds(0.45f, 0.01f);
    EXPECT_TRUE(dagger->GetEntity().ActiveSelf());
    g.world.StepSeconds(0.1f, 0.01f);
    EXPECT_FALSE(dagger->GetEntity().ActiveSelf());
    EXPECT_NEAR(dagger->GetNode().LocalScale().x, 0.0f, 1e-5f);
}

TEST_F(UnitTest, APlayerUnitKilledByDamagePaysNothingAndGoesBackToItsPool) {
    g.AddTemplate("units/DaggerPlayer", test::UnitTemplate("BubbleController", {{"bubbleType", "Dagger"}, {"isPlayer", true}}));
    json pools = test::UnitsPool("Dagger", 2);
    g.LoadSection({{"rows", {"D*  ."}}, {"units", test::UnitLooks("units/Test")}}, json::array({pools}));
    ASSERT_TRUE(g.errors.empty()) << g.errors.front();
    g.world.Step();
    BubbleController* unit = BubblesManager::e_SpawnUnit.Invoke(glm::vec3(0.0f), BubbleType::Dagger, true);
    ASSERT_NE(unit, nullptr);
    // The spawned unit is registered by hand, so that the empty list after the hit shows that its
    // death took it out.
    BubblesManager::e_AddUnit.Invoke(unit);
    EXPECT_EQ(UnitsPooler::instance->unitsPooler.GetActivePooledObjects(BubbleType::Dagger), 1);
    unit->TakeDamage(100.0f);
    EXPECT_TRUE(g.units->playerUnits.empty());
    // The unit goes back to the pool when its pop has ended, not at the hit; 0.6 s covers the 0.5
    // s of the pop.
    g.world.StepSeconds(0.6f, 0.01f);
    EXPECT_FALSE(unit->GetEntity().ActiveSelf());
    EXPECT_EQ(UnitsPooler::instance->unitsPooler.GetActivePooledObjects(BubbleType::Dagger), 0);
    EXPECT_TRUE(g.rewards.currency.empty());
    EXPECT_EQ(g.rewards.kills, 0);

    // Taken again after it popped, it is a whole unit once more: the pop shrank it, switched its
    // collider and label off and stopped it; a flight had released its body and ended its trail.
    unit->rb->SetConstraints(engine::RigidbodyConstraints2D::None);
    unit->trailRenderer->GetEntity().SetActive(false);
    BubbleController* again = BubblesManager::e_SpawnUnit.Invoke(glm::vec3(0.0f), BubbleType::Dagger, true);
    ASSERT_EQ(again, unit) << "the copy given back comes next";
    EXPECT_EQ(again->GetNode().LocalScale(), glm::vec3(1.0f));
    EXPECT_TRUE(again->bubbleCollider->IsEnabled());
    EXPECT_TRUE(again->healthText->GetEntity().ActiveSelf());
    EXPECT_TRUE(again->canMove);
    EXPECT_EQ(again->rb->Constraints(), engine::RigidbodyConstraints2D::FreezeAll);
    EXPECT_TRUE(again->trailRenderer->GetEntity().ActiveSelf());
    EXPECT_FALSE(again->IsDying());
}

TEST_F(UnitTest, AUnitThatCannotDieKeepsItsPlaceAfterALethalHit) {
    Load({"D*"});
    BubbleController* unit = g.Unit(0, 0);
    // Without the ability to die, a lethal hit still hides the label and stops the unit from
    // moving, but holder, registry and rewards stay untouched. The wait of 1 s is twice the length
    // of a pop, so a pop started by mistake would have hidden the unit by then.
    unit->SetDeathAbility(false);
    unit->TakeDamage(20.0f);
    g.world.StepSeconds(1.0f);
    EXPECT_TRUE(unit->GetEntity().ActiveSelf());
    EXPECT_FALSE(unit->healthText->GetEntity().ActiveSelf());
    EXPECT_EQ(g.Holder(0, 0)->GetBubble(), unit);
    EXPECT_EQ(g.units->enemyUnits.size(), 1u);
    EXPECT_FALSE(unit->canMove);
    EXPECT_TRUE(g.rewards.currency.empty());
}

TEST_F(UnitTest, AFallEndsAtTheDangerZoneAndThenPops) {
    Load({"D*  .", " .  D"});
    BubbleController* unit = g.Unit(1, 0);
    unit->Fall(true);
    EXPECT_FALSE(unit->bubbleCollider->IsEnabled());
    EXPECT_EQ(unit->GetNode().Parent(), nullptr);
    EXPECT_EQ(g.Holder(1, 0)->GetBubble(), unit) << "the unit stays linked to its holder while it falls";
    EXPECT_EQ(g.units->enemyUnits.size(), 2u);
    // After 0.15 s of 0.2 s the fall, which speeds up with the cube of the time, has covered 0.75
    // cubed = 0.42 of the 8 units, about 3.4. At 0.25 s it is over, and only then are the holder
    // emptied and the reward paid.
    g.world.StepSeconds(0.15f, 0.01f);
    EXPECT_GT(unit->GetNode().Position().y, g.zoneY);
    g.world.StepSeconds(0.1f, 0.01f);
    EXPECT_NEAR(unit->GetNode().Position().y, g.zoneY, 1e-4f) << "8 below at 40 per second: 0.2 s";
    EXPECT_EQ(g.Holder(1, 0)->GetBubble(), nullptr);
    EXPECT_EQ(g.rewards.currency.size(), 1u);
    g.world.StepSeconds(0.6f, 0.01f);
    EXPECT_FALSE(unit->GetEntity().ActiveSelf());
}

// Each life ends once --------------------------------------------------------------------------

TEST_F(UnitTest, AFallingUnitDoesNotFallOrPayAgainWhenItsHolderIsReTested) {
    // W at (1, 1) is the only link of U at (0, 1) and V at (0, 0) below it. Without W both fall; V has
    // less far to go, and when its fall ends its holder empties and re-tests U's holder, which still
    // holds the falling U.
    Load({".  D*  .", "D   D  .", "D   .  ."});
    g.world.StepSeconds(0.5f);
    BubbleController* u = g.Unit(0, 1);
    BubbleController* v = g.Unit(0, 0);
    // This death passes false as its second argument and pays nothing, so W adds no entry to the
    // rewards counted below. U and V count as dying as soon as their fall begins.
    g.Unit(1, 1)->Death(true, false);
    EXPECT_TRUE(u->IsDying());
    EXPECT_TRUE(v->IsDying());
    g.world.StepSeconds(2.0f);
    EXPECT_FALSE(u->GetEntity().ActiveSelf());
    EXPECT_FALSE(v->GetEntity().ActiveSelf());
    EXPECT_EQ(g.rewards.currency.size(), 2u) << "U and V, each paid once";
    EXPECT_EQ(g.rewards.kills, 2);
}

TEST_F(UnitTest, ASecondDeathOrLethalHitOnAPoppingUnitDoesNothing) {
    Load({"D*  D*"});
    BubbleController* unit = g.Unit(0, 0);
    unit->TakeDamage(10.0f);
    // The first hit has already started the pop. From then on further damage, another death and a
    // fall are all ignored, whichever comes first.
    unit->TakeDamage(10.0f);
    unit->Death(true, true);
    unit->Fall(true);
    EXPECT_EQ(g.rewards.currency.size(), 1u);
    EXPECT_EQ(g.rewards.kills, 1);
    // Counted once more after the pop has ended, so that a late second payment would show up too.
    g.world.StepSeconds(1.0f);
    EXPECT_EQ(g.rewards.currency.size(), 1u);
    EXPECT_FALSE(unit->GetEntity().ActiveSelf());
}

TEST_F(UnitTest, AFallingUnitHitAgainIsPaidForOnceAtTheEndOfItsFall) {
    Load({"D*  .", " .  D"});
    BubbleController* unit = g.Unit(1, 0);
    unit->Fall(true);
    // The hit would be lethal, but a falling unit already counts as dying. It neither pops in the
    // air nor pays early; the one reward comes at the danger zone.
    unit->TakeDamage(50.0f);  // an arrow on the way down
    unit->Fall(true);         // and another holder test
    g.world.StepSeconds(1.0f);
    EXPECT_EQ(g.rewards.currency.size(), 1u);
    EXPECT_EQ(g.rewards.kills, 1);
}

// Visual states -----------------------------------------------------------------------------

TEST_F(UnitTest, TheUnitOnTheLauncherHighlightsThePlayerUnitsOfItsKind) {
    Load({"w  w  d  W*"});
    BubbleController* loaded = g.Unit(0, 0);
    BubbleController* sword = g.Unit(1, 0);
    BubbleController* dagger = g.Unit(2, 0);
    BubbleController* enemySword = g.Unit(3, 0);
    // The loaded unit hears its own event and has the right kind, yet it stays normal: it leaves
    // itself out of the highlight.
    ShooterController::e_OnChangeShooter.Invoke(loaded);
    EXPECT_EQ(sword->lv1Renderer->material, engine::SpriteMaterial::Highlight);
    EXPECT_EQ(loaded->lv1Renderer->material, engine::SpriteMaterial::Normal);
    EXPECT_EQ(dagger->lv1Renderer->material, engine::SpriteMaterial::Normal);
    EXPECT_EQ(enemySword->lv1Renderer->material, engine::SpriteMaterial::Normal) << "enemies do not listen";
    ShooterController::e_OnChangeShooter.Invoke(nullptr);
    EXPECT_EQ(sword->lv1Renderer->material, engine::SpriteMaterial::Normal);
    // The three player units listen, whatever their kind. Deactivating one takes its handler away,
    // so a unit resting in the pool does not react.
    EXPECT_EQ(ShooterController::e_OnChangeShooter.HandlerCount(), 3);
    sword->GetEntity().SetActive(false);
    EXPECT_EQ(ShooterController::e_OnChangeShooter.HandlerCount(), 2);
}

TEST_F(UnitTest, GreyVersionFlashAndShadow) {
    Load({"d"});
    BubbleController* unit = g.Unit(0, 0);
    unit->SetGreyScaleVersion();
    EXPECT_TRUE(unit->greyScaleObject->ActiveSelf());

    unit->SwitchDropShadow(false);
    g.world.StepSeconds(0.5f, 0.01f);
    EXPECT_NEAR(unit->dropShadow->color.a, 0.0f, 1e-4f);
    unit->SwitchDropShadow(true);
    g.world.StepSeconds(0.5f, 0.01f);
    // The shadow fades back to an alpha of 0.5, its full strength, and not to 1.
    EXPECT_NEAR(unit->dropShadow->color.a, 0.5f, 1e-4f);
}

TEST(DropShadow, KeepsItsWorldOffsetHoweverTheUnitTurns) {
    test::TestWorld world;
    DropShadowController* shadow = nullptr;
    engine::Entity* unit = nullptr;
    world.LoadWith([&](engine::Scene& s) {
        unit = &s.CreateEntity("unit");
        unit->GetNode().SetLocalPosition(glm::vec3(2.0f, 1.0f, 0.0f));
        engine::Entity& e = s.CreateEntity("shadow", &unit->GetNode());
        e.GetNode().SetLocalPosition(glm::vec3(0.1f, -0.15f, 0.0f));
        shadow = &e.AddComponent<DropShadowController>();
    });
    world.Step();
    // Carried along by the turn of 90 degrees, the offset (0.1, -0.15) would become (0.15, 0.1).
    // It has to stay as it was in world space, which puts the shadow at (-1 + 0.1, 3 - 0.15) =
    // (-0.9, 2.85).
    unit->GetNode().SetLocalAngle(90.0f);
    unit->GetNode().SetLocalPosition(glm::vec3(-1.0f, 3.0f, 0.0f));
    world.Step();
    EXPECT_NEAR(glm::distance(shadow->GetNode().Position(), glm::vec3(-0.9f, 2.85f, 0.0f)), 0.0f, 1e-5f);

    // Under a turned, moved holder and scaled unevenly, as a unit popping in is.
    engine::Entity& holder = world.Scene().CreateEntity("holder");
    holder.GetNode().SetLocalPosition(glm::vec3(0.5f, 0.5f, 0.0f));
    holder.GetNode().SetLocalAngle(-30.0f);
    unit->GetNode().SetParent(&holder.GetNode());
    // With an uneven scale below a turned holder, the shadow's local position has to undo rotation
    // and scale together; turning the offset back alone would leave it stretched.
    unit->GetNode().SetLocalScale(glm::vec3(0.5f, 2.0f, 1.0f));
    world.Step();
    const glm::vec3 offset = shadow->GetNode().Position() - unit->GetNode().Position();
    EXPECT_NEAR(glm::distance(offset, glm::vec3(0.1f, -0.15f, 0.0f)), 0.0f, 1e-5f);

    // Only the holder turns (the shadow is placed again though its unit did not change); the holder
    // only moves, and someone else moves the shadow (placed again all the same).
    auto offsetNow = [&] { return shadow->GetNode().Position() - unit->GetNode().Position(); };
    holder.GetNode().SetLocalAngle(75.0f);
    world.Step();
    EXPECT_NEAR(glm::distance(offsetNow(), glm::vec3(0.1f, -0.15f, 0.0f)), 0.0f, 1e-5f);
    holder.GetNode().SetLocalPosition(glm::vec3(-2.0f, 0.25f, 0.0f));
    shadow->GetNode().SetLocalPosition(glm::vec3(5.0f, 5.0f, 0.0f));
    world.Step();
    EXPECT_NEAR(glm::distance(offsetNow(), glm::vec3(0.1f, -0.15f, 0.0f)), 0.0f, 1e-5f);

    // Shrunk to nothing, the unit has no inverse: the shadow keeps its last place instead of going to NaN.
    const glm::vec3 kept = shadow->GetNode().LocalPosition();
    unit->GetNode().SetLocalScale(glm::vec3(0.0f));
    world.Step();
    // Compared exactly, as the position must not be touched at all. NaN is unequal to everything,
    // so it would fail here as well.
    EXPECT_EQ(shadow->GetNode().LocalPosition(), kept);
}

}  // namespace
