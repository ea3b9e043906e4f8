// Purchase slots: price arithmetic, upgrades on the first frame, purchases, recovery, the look.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "HudScene.h"

namespace hudtest {
namespace {

using SlotController = UnitUIGamePlaySlotController;

// Only the rise is truncated, and it is then added to the whole price: 57 at 15 % gives 855 / 100
// = 8, so 65. A cheap unit with a small percentage can therefore stay at the same price for good.
TEST(SlotPriceArithmetic, RiseTruncatesAndCompounds) {
    struct Case {
        int price, percent, expected;
    };
    // In the last row price times percent alone already exceeds the int range, so the sum must be
    // formed in a wider type and then clamped.
    const Case cases[] = {
        {10, 15, 11},   // 10 + 150 / 100
        {11, 15, 12},   // the second purchase rises from the raised price
        {5, 10, 5},     // 50 / 100 truncates to 0
        {50, 15, 57},
        {57, 15, 65},
        {10, -20, 8},   // a negative rise (inflation pushed below 0) lowers the price
        {7, -10, 7},    // -70 / 100 truncates toward zero
        {std::numeric_limits<int>::max() - 5, 50, std::numeric_limits<int>::max()},  // saturates
    };
    for (const Case& c : cases)
        EXPECT_EQ(SlotController::RaisedPrice(c.price, c.percent), c.expected) << c.price << " +" << c.percent << "%";
}

// The result is upgrade times base divided by 100, rounded to the nearest whole number, with exact
// halves going to the even neighbour. Rates end up whole too, so a scaled rate of 0.5 or less
// becomes 0, which means no recovery.
TEST(SlotPriceArithmetic, UpgradeScalingRoundsHalvesToEven) {
    EXPECT_EQ(SlotController::ScaledPercentage(90, 25), 22);   // 22.5
    EXPECT_EQ(SlotController::ScaledPercentage(90, 15), 14);   // 13.5
    EXPECT_EQ(SlotController::ScaledPercentage(100, 15), 15);
    EXPECT_EQ(SlotController::ScaledPercentage(-10, 25), -2);  // -2.5
    EXPECT_EQ(SlotController::ScaledRate(130, 1.0f), 1.0f);    // 1.3: no gain
    EXPECT_EQ(SlotController::ScaledRate(150, 1.0f), 2.0f);    // 1.5
    EXPECT_EQ(SlotController::ScaledRate(100, 0.4f), 0.0f);
}

// The arguments are price, step and base, and the base is the floor. The period is 1 / rate, with
// infinity for zero or negative rates, so a countdown started from it never runs out.
TEST(SlotPriceArithmetic, RecoveryStepLandsOnTheBaseAndZeroRateNeverRecovers) {
    EXPECT_EQ(SlotController::LoweredPrice(15, 3, 10), 12);
    EXPECT_EQ(SlotController::LoweredPrice(12, 3, 10), 10);  // would be 9: lands exactly on the base
    EXPECT_EQ(SlotController::LoweredPrice(10, 3, 10), 10);
    EXPECT_FLOAT_EQ(SlotController::RecoveryPeriod(2.0f), 0.5f);
    EXPECT_TRUE(std::isinf(SlotController::RecoveryPeriod(0.0f)));
    EXPECT_TRUE(std::isinf(SlotController::RecoveryPeriod(-1.0f)));
}

class SlotTest : public HudTest {};

// 90 % of 25 is 22.5 and goes to 22, while 90 % of 15 is 13.5 and goes to 14. The rate of 1.0 at
// 150 % rounds up to 2, so the timer starts with a full period of 0.5 s.
TEST_F(SlotTest, FirstFrameAppliesThePriceUpgradesFromTheSave) {
    SaveSystem::saveData.playerData.priceInflationData.value = 90;
    SaveSystem::saveData.playerData.priceRecoveryData.value = 150;
    Build(0, {{BubbleType::Dagger, 40, 25, 1, 1.0f}, {BubbleType::Spear, 40, 15, 1, 1.0f}});
    world.Step();
    EXPECT_EQ(slots[0]->priceIncreasePercentage, 22);
    EXPECT_EQ(slots[1]->priceIncreasePercentage, 14);
    EXPECT_EQ(slots[0]->priceDecreaseRate, 2.0f);
    EXPECT_FLOAT_EQ(slots[0]->nextPriceDecrease, 0.5f);
    EXPECT_EQ(slots[0]->originalPrice, 40);
    EXPECT_EQ(slots[0]->priceText->text, "40");
}

// Each purchase costs the price shown before its own rise: 100 - 10 = 90, then 90 - 11 = 79. The
// zero rate keeps recovery from disturbing the numbers.
TEST_F(SlotTest, PurchasesTakeTheMoneyAndCompoundThePrice) {
    Build(100, {{BubbleType::Dagger, 10, 15, 1, 0.0f}});
    world.Step();
    SlotController& slot = *slots[0];
    slot.Buy();
    EXPECT_EQ(slot.price, 11);
    EXPECT_EQ(slot.priceText->text, "11");
    EXPECT_EQ(hud->GetMoney(), 90);
    slot.Buy();
    EXPECT_EQ(slot.price, 12);
    EXPECT_EQ(hud->GetMoney(), 79);
    EXPECT_EQ(Flying<UnitUIMovingClone>().size(), 2u);  // each purchase flies its own icon
}

// Buy is called directly, past the button's interactable flag, so the refusal has to come from Buy
// itself.
TEST_F(SlotTest, APressWithTooLittleMoneyChangesNothing) {
    Build(9, {{BubbleType::Dagger, 10}});
    world.Step();
    slots[0]->Buy();
    EXPECT_EQ(slots[0]->price, 10);
    EXPECT_EQ(hud->GetMoney(), 9);
    EXPECT_TRUE(Flying<UnitUIMovingClone>().empty());
}

TEST_F(SlotTest, RecoveryStepsOncePerPeriodAndLandsExactlyOnTheBase) {
    // Base 10, +50 % per purchase, -4 per step, 2 steps a second.
    Build(100, {{BubbleType::Dagger, 10, 50, 4, 2.0f}});
    world.Step();
    SlotController& slot = *slots[0];
    world.StepSeconds(3.0f, kFrame);  // at the base the timer does not run
    EXPECT_FLOAT_EQ(slot.nextPriceDecrease, 0.5f);

    slot.Buy();
    ASSERT_EQ(slot.price, 15);
    // The first step is due at 0.5 s: nothing has happened at 0.45 s, and 15 - 4 = 11 shows at
    // 0.55 s. The second falls due at 1.0 s, inside the next wait.
    world.StepSeconds(0.45f, kFrame);
    EXPECT_EQ(slot.price, 15);
    world.StepSeconds(0.1f, kFrame);
    EXPECT_EQ(slot.price, 11);
    EXPECT_EQ(slot.priceText->text, "11");
    world.StepSeconds(0.55f, kFrame);
    EXPECT_EQ(slot.price, 10);  // 11 - 4 would be 7
    EXPECT_EQ(slot.priceText->text, "10");
    // On reaching the base the timer is refilled and then stands still, so the next purchase gets
    // a full period before its first step.
    const float frozen = slot.nextPriceDecrease;
    world.StepSeconds(2.0f, kFrame);
    EXPECT_EQ(slot.price, 10);
    EXPECT_FLOAT_EQ(slot.nextPriceDecrease, frozen);
    EXPECT_FLOAT_EQ(frozen, 0.5f);
}

TEST_F(SlotTest, PastTheFirstRoundThePriceAndItsFallBackGrowTogether) {
    // Battle 11 of 10 is the first battle after the wrap: one round of growth, coins follow all of it.
    SaveData& save = SaveSystem::saveData;
    // One finished round at 100 % growth doubles everything the slot compares: price 40 to 80,
    // step 4 to 8, and money 100 to 200.
    save.playerData.levelSaveData = LevelSaveData(5, 11, 10);
    save.enemiesPowerUpPerRound = 100;
    save.coinsPowerUpPerRoundShare = 100;
    Build(100, {{BubbleType::Dagger, 40, 50, 4, 2.0f}});
    world.Step();
    SlotController& slot = *slots[0];
    EXPECT_EQ(slot.originalPrice, 80);
    EXPECT_EQ(slot.priceDecreaseValue, 8);
    EXPECT_EQ(hud->GetMoney(), 200);
    slot.Buy();  // 80 -> 120: five steps of 8 bring it back, as 40 -> 60 takes five steps of 4
    // Four steps have passed after 2.45 s, 120 - 32 = 88; the fifth is due at 2.5 s and reaches
    // the base.
    world.StepSeconds(2.45f, kFrame);
    EXPECT_EQ(slot.price, 88);
    world.StepSeconds(0.5f, kFrame);
    EXPECT_EQ(slot.price, 80);
    // SetUp does not touch these two fields, so they are put back here. The checks above are
    // EXPECTs, which let the test run on to this point even after a failure.
    save.enemiesPowerUpPerRound = -1;
    save.coinsPowerUpPerRoundShare = 0;
}

TEST_F(SlotTest, APurchaseDoesNotRestartTheRecoveryPeriod) {
    // Base 10, +50 % per purchase, -4 per step, 2 steps a second: a step is due 0.5 s after the first buy.
    Build(100, {{BubbleType::Dagger, 10, 50, 4, 2.0f}});
    world.Step();
    SlotController& slot = *slots[0];
    slot.Buy();  // 15
    world.StepSeconds(0.3f, kFrame);
    const float left = slot.nextPriceDecrease;
    // Bought 0.3 s into the period: 15 + 7 = 22 with about 0.2 s left. Had the purchase restarted
    // the timer, the step would come at 0.8 s and the price would still be 22 at the check below.
    slot.Buy();  // 22
    ASSERT_EQ(slot.price, 22);
    EXPECT_FLOAT_EQ(slot.nextPriceDecrease, left);
    world.StepSeconds(0.25f, kFrame);
    EXPECT_EQ(slot.price, 18) << "the step came when the first period ran out";
}

TEST_F(SlotTest, RecoveryStopsWithTimeAndARateRoundingToZeroNeverRecovers) {
    // The same 40 % turns the spear's 4 steps a second into 1.6, rounded to 2, so only the dagger
    // loses its recovery.
    SaveSystem::saveData.playerData.priceRecoveryData.value = 40;  // 1 step/s becomes 0.4 -> 0
    Build(100, {{BubbleType::Dagger, 10, 50, 4, 1.0f}, {BubbleType::Spear, 10, 50, 4, 4.0f}});
    world.Step();
    slots[0]->Buy();
    slots[1]->Buy();
    engine::Time::SetScale(0.0f);
    world.StepSeconds(2.0f, kFrame);
    EXPECT_EQ(slots[1]->price, 15);
    // The scale is global, so it has to return to 1 before the spear can recover: 15, 11, then 10
    // after two steps.
    engine::Time::SetScale(1.0f);
    world.StepSeconds(10.0f, kFrame);
    EXPECT_EQ(slots[0]->price, 15);
    EXPECT_EQ(slots[1]->price, 10);
}

TEST_F(SlotTest, APriceBelowItsBaseIsSetBackAndShownAtTheBase) {
    SaveSystem::saveData.playerData.priceInflationData.value = -100;  // rise becomes -50 %
    Build(15, {{BubbleType::Dagger, 10, 50, 1, 1.0f}});
    world.Step();
    SlotController& slot = *slots[0];
    // The purchase charges the base of 10 and then halves the price, leaving 5 money against a
    // price of 5, which is just enough. The correction comes from the next frame's update, not
    // from Buy.
    slot.Buy();
    EXPECT_EQ(slot.price, 5);
    EXPECT_EQ(hud->GetMoney(), 5);
    EXPECT_TRUE(slot.BuyCheck());
    world.Step();
    EXPECT_EQ(slot.price, 10);
    EXPECT_EQ(slot.priceText->text, "10");
    EXPECT_FALSE(slot.BuyCheck());  // 5 money no longer covers it
}

TEST_F(SlotTest, LookFollowsTheMoneyAsItCrossesEachPrice) {
    // With no rise and no recovery both prices stay fixed, so each change of look below can only
    // come from the balance.
    Build(10, {{BubbleType::Dagger, 10, 0, 1, 0.0f}, {BubbleType::Spear, 15, 0, 1, 0.0f}});
    world.Step();
    SlotController& cheap = *slots[0];
    SlotController& dear = *slots[1];
    EXPECT_TRUE(cheap.BuyCheck());
    EXPECT_TRUE(cheap.button->interactable);
    EXPECT_EQ(cheap.iconImage->sprite, "ui/slot_on");
    EXPECT_EQ(cheap.priceText->color, cheap.priceColor);
    EXPECT_FALSE(dear.BuyCheck());
    EXPECT_EQ(dear.iconImage->sprite, "ui/slot_off");
    EXPECT_EQ(dear.priceText->color, dear.highPriceColor);

    UIManager::e_SpawnCurrency.Invoke(true, 5, glm::vec3(0.0f));  // a coin lands: 15
    // The balance grows when the coin lands, not when it is spawned, so the wait must outlast the
    // whole flight.
    world.StepSeconds(0.35f + kCoinFlight + 0.05f, kFrame);
    EXPECT_TRUE(dear.BuyCheck());
    EXPECT_EQ(dear.iconImage->sprite, "ui/slot_on");

    cheap.Buy();  // 15 - 10 = 5: both out of reach at once
    EXPECT_FALSE(dear.BuyCheck());
    EXPECT_FALSE(cheap.BuyCheck());
    EXPECT_EQ(cheap.priceText->color, cheap.highPriceColor);
}

TEST_F(SlotTest, AHiddenSlotServesNoHookAndDoesNotRecover) {
    Build(100, {{BubbleType::Sword, 10, 50, 4, 2.0f}});  // Sword is locked
    world.Step();
    SlotController& slot = *slots[0];
    // Raised by hand to give recovery something to do: an active slot at 2 steps a second would be
    // back at 10 within the 2 s below.
    slot.price = 15;
    // Leaves 5 money against a price of 15, so a slot that listened to balance changes would
    // switch its button off.
    UIManager::e_UpdateCurrency.Invoke(true, -95);
    world.StepSeconds(2.0f, kFrame);
    EXPECT_EQ(slot.price, 15);
    EXPECT_TRUE(slot.button->interactable);  // never told about the new balance
}

}  // namespace
}  // namespace hudtest
