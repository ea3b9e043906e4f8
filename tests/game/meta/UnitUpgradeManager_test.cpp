// The upgrade page: selecting kinds, the rows' values and prices per level, purchases and their
// write-back, and the merge unlock.
#include <gtest/gtest.h>

#include "game/meta/MergeUnlockController.h"
#include "game/meta/UnitUIStoreSlotController.h"
#include "game/meta/UnitUpgradeController.h"
#include "game/meta/UnitUpgradeManager.h"
#include "game/meta/UnitsStoreManager.h"
#include "MenuTestSupport.h"

using namespace game;

namespace {

// Builds the upgrade page with its three rows and the merge overlay, next to a store that holds
// the balance. Tests pick a kind through the static select event, buy through the rows or the
// merge unlock, and compare the labels, the store's gems and the saved record.
class UpgradePageTest : public test::MenuTest {
protected:
    void TearDown() override {
        world.Scene().Unload();
        EXPECT_FALSE(UnitUpgradeManager::e_OnUnitSelect.IsServed());
        EXPECT_FALSE(UnitsStoreManager::e_OnUpdateCurrency.IsServed());
    }

    UnitUpgradeController& Row(engine::Scene& s, const std::string& name) {
        auto& row = Make<UnitUpgradeController>(s, name);
        row.upgradeNameText = &Make<engine::UIText>(s, "label", &row.GetNode());
        // A placeholder the row should overwrite; it stays only for a track whose type is unknown.
        row.upgradeNameText->text = "label";
        row.valueText = &Make<engine::UIText>(s, "value", &row.GetNode());
        row.addValueText = &Make<engine::UIText>(s, "gain", &row.GetNode());
        row.priceText = &Make<engine::UIText>(s, "price", &row.GetNode());
        row.buyButton = &Make<engine::Button>(s, "buy", &row.GetNode());
        return row;
    }

    // The menu's store (for the balance) and the upgrade page; the first frame has run.
    void Build(int gems) {
        SetGems(gems);
        world.LoadWith([&](engine::Scene& s) {
            store = &Make<UnitsStoreManager>(s, "store");
            page = &Make<UnitUpgradeManager>(s, "page");
            page->titleText = &Make<engine::UIText>(s, "title", &page->GetNode());
            page->iconImage = &Make<engine::UIImage>(s, "icon", &page->GetNode());
            // Picked by kind, not by place in the saved list: the sword is entry 2 of the list but
            // shows i3, and Ultra, which has no entry, shows i6.
            page->unitsSprites = {"i0", "i1", "i2", "i3", "i4", "i5", "i6"};
            page->damageUpgradeController = damage = &Row(s, "damage");
            page->healthUpgradeController = health = &Row(s, "health");
            page->attackRateUpgradeController = attackRate = &Row(s, "attack rate");
            merge = &Make<MergeUnlockController>(s, "merge");
            merge->priceText = &Make<engine::UIText>(s, "merge price", &merge->GetNode());
            merge->buyButton = &Make<engine::Button>(s, "merge buy", &merge->GetNode());
            merge->canvasGroup = &Make<engine::CanvasGroup>(s, "overlay", &merge->GetNode());
            // Starts hidden, so a test that finds it at 1 has seen the fade run.
            merge->canvasGroup->alpha = 0.0f;
            page->mergeUnlockController = merge;
        });
        world.Step();
    }

    // The event runs its listeners at once, so tests check the page right after it without a step.
    static void Select(BubbleType type) { UnitUpgradeManager::e_OnUnitSelect.Invoke(type); }
    // Position in the list SetUp fills: dagger 0, spear 1, sword 2.
    static size_t SwordIndex() { return 2; }
    // Bought in the store: its rows and merge unlock are on sale.
    void UnlockKind(size_t index) { SavedRecord(index).isUnlocked = true; }

    UnitsStoreManager* store = nullptr;
    UnitUpgradeManager* page = nullptr;
    UnitUpgradeController* damage = nullptr;
    UnitUpgradeController* health = nullptr;
    UnitUpgradeController* attackRate = nullptr;
    MergeUnlockController* merge = nullptr;
};

TEST_F(UpgradePageTest, OpensOnTheSwordWithEveryRowAtItsLevel) {
    // Set before the first frame, so the page already finds the sword unlocked when it fills its
    // rows.
    UnlockKind(SwordIndex());
    Build(0);
    EXPECT_EQ(page->titleText->text, "Sword");
    EXPECT_EQ(page->iconImage->sprite, "i3");
    EXPECT_EQ(damage->upgradeNameText->text, "DMG");
    EXPECT_EQ(health->upgradeNameText->text, "HP");
    EXPECT_EQ(attackRate->upgradeNameText->text, "ATK SPD");
    EXPECT_EQ(damage->bubbleType, BubbleType::Sword);
    // Base value 10 at 10 %: level 1 shows 10.00 and what the next level adds, 1.00.
    EXPECT_EQ(damage->valueText->text, "10.00");
    EXPECT_EQ(damage->addValueText->text, "1.00");
    EXPECT_EQ(damage->priceText->text, "100");
    EXPECT_EQ(health->valueText->text, "100.00");
    EXPECT_EQ(health->addValueText->text, "20.00");
    EXPECT_EQ(attackRate->addValueText->text, "0.05");
    EXPECT_EQ(merge->priceText->text, "Unlock 500");
}

TEST_F(UpgradePageTest, PurchasesCompoundValueAndPriceAndWriteTheTrackBack) {
    UnlockKind(SwordIndex());
    Build(1000);
    // Each level multiplies: the value is 10 * 1.1 * 1.1 = 12.10 with 1.21 to gain next, and the
    // price goes 100, 150, 225. The two purchases cost 250, so 750 gems remain.
    damage->Buy();  // 100
    damage->Buy();  // 150
    EXPECT_EQ(store->gems, 750);
    EXPECT_EQ(damage->unitUpgradeSaveData.level, 3);
    EXPECT_EQ(damage->valueText->text, "12.10");
    EXPECT_EQ(damage->addValueText->text, "1.21");
    EXPECT_EQ(damage->price, 225);
    EXPECT_EQ(damage->priceText->text, "225");

    health->Buy();  // 15, then 15 + 150 / 100 = 16, then 17
    EXPECT_EQ(health->price, 16);
    // 16 + 160 / 100 = 17.6, cut to 17: the step starts from the already truncated price. Computed
    // in one go from the base, 15 * 1.21 would give 18.
    health->Buy();
    EXPECT_EQ(health->price, 17);
    EXPECT_EQ(store->gems, 750 - 15 - 16);

    // Read after purchases on two rows, so it also shows that the health row's write kept the
    // damage level.
    const nlohmann::json sword = SavedUnit(SwordIndex());
    EXPECT_EQ(sword["damageUpgrade"]["level"], 3);
    EXPECT_EQ(sword["healthUpgrade"]["level"], 3);
    EXPECT_EQ(sword["attackRateUpgrade"]["level"], 1);
    EXPECT_EQ(sword["damageUpgrade"]["originalPrice"], 100);  // the track's base is kept
    EXPECT_EQ(sword["unitMergeData"]["price"], 500);
    EXPECT_EQ(sword["isUnlocked"], true);
    EXPECT_EQ(SavedRecord(SwordIndex()).damageUpgrade.level, 3);
    EXPECT_FALSE(SavedRecord(1).isUnlocked);  // other kinds untouched
}

TEST_F(UpgradePageTest, ASavedLevelOfZeroShowsAndCostsLikeLevelOne) {
    // A level of 0 is treated as 1 by the formulas, so value and price carry no growth yet.
    SavedRecord(SwordIndex()).damageUpgrade.level = 0;
    UnlockKind(SwordIndex());
    Build(1000);
    EXPECT_EQ(damage->valueText->text, "10.00");
    EXPECT_EQ(damage->price, 100);
    // Costs 100 and moves the level from 0 to 1, so the shown value and price stay as they were.
    damage->Buy();
    EXPECT_EQ(store->gems, 900);
    EXPECT_EQ(damage->unitUpgradeSaveData.level, 1);
    EXPECT_EQ(damage->valueText->text, "10.00");
    EXPECT_EQ(damage->price, 100);
    EXPECT_EQ(SavedUnit(SwordIndex())["damageUpgrade"]["level"], 1);
}

TEST_F(UpgradePageTest, RowButtonsFollowTheBalanceAndTheirOwnPrice) {
    UnlockKind(SwordIndex());
    Build(120);
    EXPECT_TRUE(damage->buyButton->interactable);
    EXPECT_TRUE(health->buyButton->interactable);
    damage->Buy();  // 20 left; the next level costs 150
    EXPECT_FALSE(damage->buyButton->interactable);
    EXPECT_TRUE(health->buyButton->interactable);
    damage->Buy();  // refused
    EXPECT_EQ(store->gems, 20);
    EXPECT_EQ(damage->unitUpgradeSaveData.level, 2);
    UnitsStoreManager::e_UpdateCurrency.Invoke(130);
    EXPECT_TRUE(damage->buyButton->interactable);
}

TEST_F(UpgradePageTest, ExactlyThePriceBuysARowAndTheMergeUnlock) {
    UnlockKind(SwordIndex());
    Build(100);
    EXPECT_TRUE(damage->buyButton->interactable);
    damage->Buy();
    EXPECT_EQ(store->gems, 0);
    EXPECT_EQ(damage->unitUpgradeSaveData.level, 2);
    UnitsStoreManager::e_UpdateCurrency.Invoke(500);  // the merge unlock's price, to the gem
    EXPECT_TRUE(merge->buyButton->interactable);
    merge->Buy();
    EXPECT_EQ(store->gems, 0);
    EXPECT_EQ(SavedUnit(SwordIndex())["unitMergeData"]["canMerge"], true);
}

TEST_F(UpgradePageTest, MergeUnlockIsBoughtOnceAndSaved) {
    UnlockKind(SwordIndex());
    Build(600);
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(merge->canvasGroup->alpha, 1.0f);  // locked: the overlay shows
    // Takes 500 of the 600 gems; the checks that follow show that canMerge changes in the entry
    // while the price and the unlocked flag stay.
    merge->Buy();
    EXPECT_EQ(store->gems, 100);
    const nlohmann::json sword = SavedUnit(SwordIndex());
    EXPECT_EQ(sword["unitMergeData"]["canMerge"], true);
    EXPECT_EQ(sword["unitMergeData"]["price"], 500);
    EXPECT_EQ(sword["isUnlocked"], true);
    world.StepSeconds(0.6f);
    EXPECT_EQ(merge->canvasGroup->alpha, 0.0f);
    // Faded out, the overlay cannot be pressed (and so not paid for) again.
    EXPECT_FALSE(merge->canvasGroup->interactable);
    EXPECT_FALSE(merge->canvasGroup->blocksRaycasts);
    // The one overlay serves whichever kind is shown, so selecting another must undo the closed
    // state.
    Select(BubbleType::Spear);  // a kind still locked: the overlay takes presses again
    EXPECT_TRUE(merge->canvasGroup->interactable);
    EXPECT_TRUE(merge->canvasGroup->blocksRaycasts);
}

TEST_F(UpgradePageTest, SelectingAKindWhoseMergeIsUnlockedFadesTheOverlayAndKeepsItsLock) {
    // A combination a purchase on the page cannot produce: the merge is unlocked while the kind
    // itself is locked.
    SavedRecord(1) = test::Unit(BubbleType::Spear, false, 300, true);
    Build(0);
    world.StepSeconds(0.6f);
    // Nothing is bought with 0 gems, yet the checks below read the entry from disk, so the page
    // saves it without a purchase.
    Select(BubbleType::Spear);
    EXPECT_EQ(page->titleText->text, "Spear");
    world.StepSeconds(0.6f);
    EXPECT_EQ(merge->canvasGroup->alpha, 0.0f);
    EXPECT_EQ(SavedUnit(1)["isUnlocked"], false) << "rewriting the entry never unlocks the kind";
    EXPECT_EQ(SavedUnit(1)["unitMergeData"]["canMerge"], true);
}

// A kind not bought in the store: neither its upgrades nor its merge unlock are for sale, whatever
// the balance, so the store price cannot be dodged.
TEST_F(UpgradePageTest, ALockedKindsRowsAndMergeShowLockedAndSellNothing) {
    // UnlockKind is not called, and 10000 gems cover each price, so the refusals can come only
    // from the lock.
    Build(10000);
    for (UnitUpgradeController* row : {damage, health, attackRate}) {
        SCOPED_TRACE(row->upgradeNameText->text);
        EXPECT_EQ(row->priceText->text, "Locked");
        EXPECT_FALSE(row->buyButton->interactable);
        row->Buy();
        EXPECT_EQ(row->unitUpgradeSaveData.level, 1);
    }
    // 10000 + 5 = 10005 is also the final balance, which proves that none of the four Buy calls
    // was charged.
    UnitsStoreManager::e_UpdateCurrency.Invoke(5);  // a balance change keeps them closed
    EXPECT_FALSE(damage->buyButton->interactable);
    EXPECT_EQ(merge->priceText->text, "Locked");
    EXPECT_FALSE(merge->buyButton->interactable);
    merge->Buy();
    EXPECT_EQ(store->gems, 10005);
    const UnitSaveData& sword = SavedRecord(SwordIndex());
    EXPECT_FALSE(sword.isUnlocked);
    EXPECT_FALSE(sword.unitMergeData.canMerge);
    EXPECT_EQ(sword.damageUpgrade.level, 1);

    // Once bought in the store, selecting it opens its rows.
    UnlockKind(SwordIndex());
    // Selecting the same kind again makes the page reread the record changed just above.
    Select(BubbleType::Sword);
    EXPECT_EQ(damage->priceText->text, "100");
    EXPECT_TRUE(damage->buyButton->interactable);
    EXPECT_EQ(merge->priceText->text, "Unlock 500");
    EXPECT_TRUE(merge->buyButton->interactable);
}

TEST_F(UpgradePageTest, MergeButtonFollowsTheShownKindsPriceAtOnceAfterSwitching) {
    UnlockKind(1);
    UnlockKind(SwordIndex());
    // 400 lies between the two merge prices, 300 for the spear and 500 for the sword, so the
    // button has to change with each selection.
    Build(400);  // sword merge 500: not affordable
    EXPECT_FALSE(merge->buyButton->interactable);
    Select(BubbleType::Spear);  // 300, no balance change in between
    EXPECT_TRUE(merge->buyButton->interactable);
    Select(BubbleType::Sword);
    EXPECT_FALSE(merge->buyButton->interactable);
    merge->Buy();  // the purchase rule itself still checks the balance
    EXPECT_EQ(store->gems, 400);
    EXPECT_FALSE(SavedRecord(SwordIndex()).unitMergeData.canMerge);
}

TEST_F(UpgradePageTest, AKindWithoutAnEntryChangesOnlyTitleAndIcon) {
    UnlockKind(SwordIndex());
    Build(1000);
    // The saved list holds no Ultra record, so the rows have nothing to show for it and stay bound
    // to the sword.
    Select(BubbleType::Ultra);
    EXPECT_EQ(page->titleText->text, "Ultra");
    EXPECT_EQ(page->iconImage->sprite, "i6");
    EXPECT_EQ(damage->bubbleType, BubbleType::Sword);
    damage->Buy();  // applies to the kind the rows still show
    EXPECT_EQ(SavedRecord(SwordIndex()).damageUpgrade.level, 2);
}

TEST_F(UpgradePageTest, ATrackOfNoKnownTypeKeepsItsLabelAndIsNeverWrittenBack) {
    // 7 lies outside the three track types used here, so no label and no field of the record
    // matches it.
    SavedRecord(SwordIndex()).attackRateUpgrade.upgradeType = static_cast<UpgradeType>(7);
    UnlockKind(SwordIndex());
    Build(1000);
    EXPECT_EQ(attackRate->upgradeNameText->text, "label");
    attackRate->Buy();
    EXPECT_EQ(store->gems, 960);
    EXPECT_EQ(SavedRecord(SwordIndex()).attackRateUpgrade.level, 1);
}

TEST(UpgradeFormatTest, TwoDecimalsAsTheMenuShowsFloats) {
    struct Case {
        float value;
        const char* text;
    };
    // The cases fix the rounding. A tie such as 0.125 goes up to 0.13, and the digits come from
    // the short decimal form, not the stored binary value: 1.005f is stored slightly below 1.005
    // and still gives 1.01. A negative value that rounds to zero loses its sign.
    const Case cases[] = {
        {10.0f, "10.00"},  {1.0f, "1.00"},      {12.1f, "12.10"},     {1.21f, "1.21"},     {0.0f, "0.00"},
        {0.05f, "0.05"},   {1.005f, "1.01"},    {0.125f, "0.13"},     {2.675f, "2.68"},    {0.004f, "0.00"},
        {-2.5f, "-2.50"},  {-0.001f, "0.00"},   {123456.7f, "123456.70"}, {1e10f, "10000000000.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(UnitUpgradeController::FormatTwoDecimals(c.value), c.text) << c.value;
}

}  // namespace
