// The two economy upgrades: loading their saved pairs, purchases, the effect text and the buy buttons.
#include <gtest/gtest.h>

#include "game/meta/PriceUpgradeUI.h"
#include "game/meta/UnitsStoreManager.h"
#include "MenuTestSupport.h"

using namespace game;

namespace {

// Loads a store with the two upgrades on a panel and drives them through Buy and the currency
// events. The scene owns the components, so the raw pointers below are valid only until it is
// unloaded.
class PriceUpgradeTest : public test::MenuTest {
protected:
    void TearDown() override {
        // The scene goes first: the event is static, so a subscriber still on it after the unload
        // would carry over into the next test.
        world.Scene().Unload();
        EXPECT_FALSE(UnitsStoreManager::e_OnUpdateCurrency.IsServed());
    }

    PriceUpgradeUI& Upgrade(engine::Scene& s, PriceUpgradeType type, engine::Node* parent) {
        auto& u = Make<PriceUpgradeUI>(s, type == PriceUpgradeType::Inflation ? "inflation" : "recovery", parent);
        u.priceUpgradeType = type;
        u.buyButton = &Make<engine::Button>(s, "buy", &u.GetNode());
        u.priceText = &Make<engine::UIText>(s, "price", &u.GetNode());
        u.upgradeText = &Make<engine::UIText>(s, "effect", &u.GetNode());
        u.messageString = type == PriceUpgradeType::Inflation ? "Price rise -" : "Recovery +";
        // Both steps work on whole numbers: the price rises by 50 percent of itself, while the
        // value moves by 10 points, down for inflation and up for recovery.
        u.priceIncrease = 50;
        u.ValueIncrease = 10;
        return u;
    }

    // The store with the price upgrade panel, which it shows on its first frame from shown level 5.
    void Build(int gems, int fakeLevel = 5) {
        SetGems(gems);
        SaveSystem::saveData.playerData.levelSaveData.fakeLevel = fakeLevel;
        world.LoadWith([&](engine::Scene& s) {
            store = &Make<UnitsStoreManager>(s, "store");
            engine::Entity& panel = s.CreateEntity("price upgrades");
            // Inactive until the store shows it, so the upgrades on it start later than the store
            // does; that is why Build steps two frames.
            panel.SetActive(false);
            store->priceUpgrades = &panel;
            inflation = &Upgrade(s, PriceUpgradeType::Inflation, &panel.GetNode());
            recovery = &Upgrade(s, PriceUpgradeType::Recovery, &panel.GetNode());
        });
        world.Step(2);
    }

    UnitsStoreManager* store = nullptr;
    PriceUpgradeUI* inflation = nullptr;
    PriceUpgradeUI* recovery = nullptr;
};

TEST_F(PriceUpgradeTest, InflationStepsItsPriceAndValueAndSavesEachPurchase) {
    Build(1000);
    EXPECT_EQ(inflation->priceText->text, "100");
    EXPECT_EQ(inflation->upgradeText->text, "Price rise -0%");

    // Pays 100 of 1000 gems; the price becomes 100 + 50 = 150 and the value 100 - 10 = 90, shown
    // as the distance 100 - 90 = 10 %.
    inflation->Buy();
    EXPECT_EQ(store->gems, 900);
    EXPECT_EQ(inflation->price, 150);
    EXPECT_EQ(inflation->value, 90);
    EXPECT_EQ(inflation->upgradeText->text, "Price rise -10%");
    EXPECT_EQ(SavedFile()["playerData"]["priceInflationData"], (nlohmann::json{{"price", 150}, {"value", 90}}));

    // The raise builds on the current price, not the first one: 150 + 75 = 225. The balance goes
    // from 900 to 750.
    inflation->Buy();
    EXPECT_EQ(store->gems, 750);
    EXPECT_EQ(inflation->priceText->text, "225");
    EXPECT_EQ(inflation->upgradeText->text, "Price rise -20%");
    EXPECT_EQ(SaveSystem::saveData.playerData.priceInflationData, PriceUpgradeData(225, 80));
    EXPECT_EQ(SaveSystem::saveData.playerData.priceRecoveryData, PriceUpgradeData(100, 100));  // untouched
}

TEST_F(PriceUpgradeTest, RecoveryShowsItsDistanceFromNeutralAndGrows) {
    SaveSystem::saveData.playerData.priceRecoveryData = PriceUpgradeData(40, 120);
    Build(1000);
    EXPECT_EQ(recovery->priceText->text, "40");
    EXPECT_EQ(recovery->upgradeText->text, "Recovery +20%");
    // Costs 40, then 40 + 20 = 60; the value grows from 120 to 130 and the text shows 130 - 100 =
    // 30.
    recovery->Buy();
    EXPECT_EQ(SaveSystem::saveData.playerData.priceRecoveryData, PriceUpgradeData(60, 130));
    EXPECT_EQ(recovery->upgradeText->text, "Recovery +30%");
}

TEST_F(PriceUpgradeTest, InflationBelowZeroShowsMoreThanAHundredPercent) {
    SaveSystem::saveData.playerData.priceInflationData = PriceUpgradeData(10, 5);
    Build(1000);
    // 5 - 10 = -5 is kept without a floor at zero, so the text shows 100 - (-5) = 105 %.
    inflation->Buy();
    EXPECT_EQ(inflation->value, -5);
    EXPECT_EQ(inflation->upgradeText->text, "Price rise -105%");
}

TEST_F(PriceUpgradeTest, AfterAPurchaseTheButtonFollowsTheNewPrice) {
    Build(200);
    inflation->Buy();  // 100 left, the next step costs 150
    EXPECT_FALSE(inflation->buyButton->interactable);
    EXPECT_TRUE(recovery->buyButton->interactable);
    // Calling Buy directly goes past the disabled button, so the refusal comes from the price
    // check in the purchase itself.
    inflation->Buy();
    EXPECT_EQ(store->gems, 100);
}

TEST_F(PriceUpgradeTest, TooFewGemsChangeNothing) {
    Build(99);
    inflation->Buy();
    EXPECT_EQ(store->gems, 99);
    EXPECT_EQ(inflation->price, 100);
    EXPECT_EQ(SaveSystem::saveData.playerData.priceInflationData, PriceUpgradeData(100, 100));
}

TEST_F(PriceUpgradeTest, ExactlyThePriceBuysIt) {
    Build(100);
    EXPECT_TRUE(inflation->buyButton->interactable);
    inflation->Buy();
    EXPECT_EQ(store->gems, 0);
    EXPECT_EQ(SaveSystem::saveData.playerData.priceInflationData, PriceUpgradeData(150, 90));
    // Adds 100 to the empty balance, exactly the price of the recovery upgrade, whose own pair the
    // first purchase left alone.
    UnitsStoreManager::e_UpdateCurrency.Invoke(100);
    EXPECT_TRUE(recovery->buyButton->interactable);
    recovery->Buy();
    EXPECT_EQ(store->gems, 0);
    EXPECT_EQ(SaveSystem::saveData.playerData.priceRecoveryData, PriceUpgradeData(150, 110));
}

TEST_F(PriceUpgradeTest, ButtonsMatchTheBalanceFromTheFirstFrameOfThePanel) {
    // The store announces the balance before it shows the panel; the buttons still match it.
    struct Case {
        int gems;
        // Set to the opposite of the expected state, so a button nobody updates fails the check.
        bool startsInteractable;
        bool expected;
    };
    for (Case c : {Case{50, true, false}, Case{250, false, true}}) {
        SCOPED_TRACE(c.gems);
        SetGems(c.gems);
        SaveSystem::saveData.playerData.levelSaveData.fakeLevel = 5;
        world.LoadWith([&](engine::Scene& s) {
            store = &Make<UnitsStoreManager>(s, "store");
            engine::Entity& panel = s.CreateEntity("price upgrades");
            panel.SetActive(false);
            store->priceUpgrades = &panel;
            inflation = &Upgrade(s, PriceUpgradeType::Inflation, &panel.GetNode());
            inflation->buyButton->interactable = c.startsInteractable;
        }, "Menu " + std::to_string(c.gems));
        world.Step(2);
        EXPECT_EQ(inflation->buyButton->interactable, c.expected);
        UnitsStoreManager::e_UpdateCurrency.Invoke(100);
        EXPECT_TRUE(inflation->buyButton->interactable);
        // Ends this case's store before the next one loads, so only one listens to the static
        // events.
        world.Scene().Unload();
    }
}

TEST_F(PriceUpgradeTest, AnotherTypeKeepsItsEditorPairAndSavesNoPair) {
    SetGems(1000);
    world.LoadWith([&](engine::Scene& s) {
        store = &Make<UnitsStoreManager>(s, "store");
        // The value 5 matches neither named type, so no saved pair replaces the price and value
        // set below.
        inflation = &Upgrade(s, static_cast<PriceUpgradeType>(5), nullptr);
        inflation->price = 20;
        inflation->value = 100;
    }, "Other");
    world.Step();
    inflation->Buy();
    EXPECT_EQ(store->gems, 980);
    // The price still steps, 20 + 10 = 30, but the value has no direction to move in.
    EXPECT_EQ(inflation->price, 30);
    EXPECT_EQ(inflation->value, 100);
    EXPECT_EQ(SaveSystem::saveData.playerData.priceInflationData, PriceUpgradeData(100, 100));
    EXPECT_EQ(SaveSystem::saveData.playerData.priceRecoveryData, PriceUpgradeData(100, 100));
}

TEST(PriceUpgradeArithmeticTest, PriceStepTruncatesAndStopsAtTheLimit) {
    EXPECT_EQ(PriceUpgradeUI::RaisedPrice(100, 50), 150);
    // The raise is cut to whole gems: 1.5 counts as 1 here, and the 0.5 of the next case as 0, so
    // a price of 5 stays put.
    EXPECT_EQ(PriceUpgradeUI::RaisedPrice(15, 10), 16);
    EXPECT_EQ(PriceUpgradeUI::RaisedPrice(5, 10), 5);
    // 2000000000 + 1000000000 does not fit in an int, so the result is held at its largest value.
    EXPECT_EQ(PriceUpgradeUI::RaisedPrice(2000000000, 50), 2147483647);
}

}  // namespace
