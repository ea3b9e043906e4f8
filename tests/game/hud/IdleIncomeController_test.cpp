// Supply coins: a battle with nothing affordable and nothing going on pays a trickle of coins up to
// the cheapest fighting slot, and stops at once when the player can act again.
#include <gtest/gtest.h>

#include <limits>

#include "HudScene.h"
#include "game/frame/GameManager.h"
#include "game/grid/BubblesManager.h"
#include "game/hud/IdleIncomeController.h"

namespace hudtest {
namespace {

TEST(IdleIncomePayment, APaymentIsAShareOfTheCheapestFighterAndAtLeastACoin) {
    struct Case {
        int cheapest, percent, expected;
    };
    for (const Case& c : {Case{40, 25, 10}, Case{49, 10, 4}, Case{3, 10, 1}, Case{40, 500, 40},
                          Case{std::numeric_limits<int>::max(), 100, std::numeric_limits<int>::max()}})
        EXPECT_EQ(IdleIncomeController::Payment(c.cheapest, c.percent), c.expected) << c.cheapest << " " << c.percent;
}

class IdleIncomeTest : public HudTest {
protected:
    // The money slot (3) is affordable, the dagger (40) and spear (60) are not; prices never recover.
    IdleIncomeController& Build(int startMoney, int percent) {
        HudTest::Build(startMoney, {{BubbleType::Money, 3, 15, 1, 0.0f},
                                    {BubbleType::Dagger, 40, 15, 1, 0.0f},
                                    {BubbleType::Spear, 60, 15, 1, 0.0f}});
        SaveSystem::saveData.playerData.unitsList.push_back(Unit(BubbleType::Money, true));
        engine::Entity& hint = hud->GetScene().CreateEntity("hint", &canvas->GetNode());
        auto& income = hud->GetEntity().AddComponent<IdleIncomeController>();
        income.hud = hud;
        income.percentOfCheapest = percent;
        income.hint = &hint.AddComponent<engine::UIText>();
        hint.SetActive(false);
        world.Step();
        return income;
    }
    std::vector<CoinUIController*> Coins() { return Flying<CoinUIController>(); }
};

TEST_F(IdleIncomeTest, CoinsTrickleInAfterTheDelayUntilTheCheapestFighterIsAffordable) {
    IdleIncomeController& income = Build(5, 25);
    world.StepSeconds(2.9f);
    EXPECT_TRUE(Coins().empty()) << "the player gets a moment first";
    EXPECT_FALSE(income.hint->GetEntity().ActiveSelf());
    world.StepSeconds(0.2f);
    EXPECT_EQ(Coins().size(), 1u) << "a coin flies from the launcher";
    EXPECT_TRUE(income.hint->GetEntity().ActiveSelf());
    world.StepSeconds(6.0f);
    // 10 coins a second from 3 s on, each landing half a second later: 5 + 4 x 10.
    EXPECT_EQ(hud->GetMoney(), 45);
    EXPECT_TRUE(slots[1]->BuyCheck());
    EXPECT_FALSE(income.hint->GetEntity().ActiveSelf());
    EXPECT_EQ(income.IdleSeconds(), 0.0f);
    world.StepSeconds(5.0f);
    EXPECT_EQ(hud->GetMoney(), 45) << "nothing more once the dagger is affordable";
}

TEST_F(IdleIncomeTest, APurchaseOrAShotStartsTheWaitAgainAndTheBattlesEndStopsIt) {
    Build(5, 25);
    world.StepSeconds(2.5f);
    slots[0]->Buy();  // the money unit: the player is doing something
    world.StepSeconds(2.5f);
    EXPECT_TRUE(Coins().empty());
    BubblesManager::e_AddUnit.Invoke(nullptr);  // a shot is released
    world.StepSeconds(2.5f);
    EXPECT_TRUE(Coins().empty());
    GameManager::e_GameOver.Invoke(false, nullptr);
    world.StepSeconds(5.0f);
    EXPECT_TRUE(Coins().empty()) << "a battle that has ended pays nothing";
}

TEST_F(IdleIncomeTest, WithoutAShareItPaysNothing) {
    Build(5, 0);
    world.StepSeconds(20.0f);
    EXPECT_EQ(hud->GetMoney(), 5);
    EXPECT_TRUE(Coins().empty());
}

}  // namespace
}  // namespace hudtest
