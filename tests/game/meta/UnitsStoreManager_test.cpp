// The unit store: the gem balance and its hooks, store slots, unlocking, the reward panel, and what the
// store decides on its first frame (tutorial, price upgrades).
#include <gtest/gtest.h>

#include <vector>

#include "game/meta/UnitRewardController.h"
#include "game/meta/UnitUIStoreSlotController.h"
#include "game/meta/UnitUpgradeManager.h"
#include "game/meta/UnitsStoreManager.h"
#include "MenuTestSupport.h"

using namespace game;

namespace {

// Takes the place of the upgrade page and keeps the selected kinds in order of arrival, so a test
// can check both which kinds were announced and how often.
struct SelectRecorder {
    std::vector<BubbleType> selected;
    void OnSelect(BubbleType t) { selected.push_back(t); }
};

// The recorder lives in the fixture and not in the scene, so SetUp and TearDown connect and
// disconnect it by hand around each scene.
class StoreTest : public test::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The event keeps a pointer to the recorder, so this must be paired with the removal in
        // TearDown before the fixture is destroyed.
        UnitUpgradeManager::e_OnUnitSelect.Add<&SelectRecorder::OnSelect>(&pageRecorder);
    }
    void TearDown() override {
        UnitUpgradeManager::e_OnUnitSelect.Remove<&SelectRecorder::OnSelect>(&pageRecorder);
        world.Scene().Unload();
        // The balance hooks belong to the store in the scene and must be free again once it is
        // unloaded.
        EXPECT_FALSE(UnitsStoreManager::e_GetCurrency.IsServed());
        EXPECT_FALSE(UnitsStoreManager::e_OnUpdateCurrency.IsServed());
    }

    UnitUIStoreSlotController& Slot(engine::Scene& s, BubbleType type, int price) {
        auto& slot = Make<UnitUIStoreSlotController>(s, std::string("slot ") + BubbleTypeName(type));
        slot.bubbleType = type;
        slot.price = price;
        slot.priceText = &Make<engine::UIText>(s, "price", &slot.GetNode());
        slot.buyButton = &Make<engine::Button>(s, "buy", &slot.GetNode());
        slot.holderImage = &Make<engine::UIImage>(s, "frame", &slot.GetNode());
        slot.iconImage = &Make<engine::UIImage>(s, "icon", &slot.GetNode());
        // Two separate pairs: the frame shows whether the kind is owned, the icon whether it is
        // owned or can be afforded.
        slot.lockedSprite = "locked";
        slot.unlockedSprite = "unlocked";
        slot.enabledSprite = "enabled";
        slot.disabledSprite = "disabled";
        return slot;
    }

    // The menu: a store with slots for dagger (unlocked), spear (300) and sword (500), a reward panel,
    // the tutorial and the price upgrade panel (both inactive) and the notice.
    void Build(int editorGems = 0) {
        world.LoadWith([&](engine::Scene& s) {
            store = &Make<UnitsStoreManager>(s, "store");
            // The scene's own starting balance, to which the saved one is added on the first
            // frame.
            store->gems = editorGems;
            store->gemsText = &Make<engine::UIText>(s, "gems");
            dagger = &Slot(s, BubbleType::Dagger, 50);
            spear = &Slot(s, BubbleType::Spear, 300);
            sword = &Slot(s, BubbleType::Sword, 500);
            store->unitUIStoreSlots = {dagger, spear, sword};
            store->tutorialSystem = &s.CreateEntity("tutorial");
            store->tutorialSystem->SetActive(false);
            store->priceUpgradesMessage = &s.CreateEntity("notice");
            store->priceUpgrades = &s.CreateEntity("price upgrades");
            store->priceUpgrades->SetActive(false);

            reward = &Make<UnitRewardController>(s, "reward");
            reward->iconImage = &Make<engine::UIImage>(s, "picture", &reward->GetNode());
            // Ordered by the kind's number, so the spear's picture is p2.
            reward->sprites = {"p0", "p1", "p2", "p3", "p4", "p5", "p6"};
            reward->canvasGroup = &Make<engine::CanvasGroup>(s, "panel", &reward->GetNode());
            // The panel starts invisible and lets presses through, so what the tests see later
            // comes from the reward itself.
            reward->canvasGroup->alpha = 0.0f;
            reward->canvasGroup->blocksRaycasts = false;
            reward->btn_canvasGroup = &Make<engine::CanvasGroup>(s, "close", &reward->GetNode());
            reward->btn_canvasGroup->alpha = 0.0f;
            // The tests step 0.6 s to be past the end of a fade.
            reward->fadeDuration = 0.5f;
        });
        world.Step();
    }

    // An unlocked slot hides its buy button. This is not the button's interactable flag, which
    // tells whether the price can be paid.
    static bool Locked(const UnitUIStoreSlotController& slot) { return slot.buyButton->GetEntity().ActiveSelf(); }

    UnitsStoreManager* store = nullptr;
    UnitUIStoreSlotController* dagger = nullptr;
    UnitUIStoreSlotController* spear = nullptr;
    UnitUIStoreSlotController* sword = nullptr;
    UnitRewardController* reward = nullptr;
    SelectRecorder pageRecorder;
};

TEST_F(StoreTest, FirstFrameLoadsSlotsAndAddsTheSavedBalanceToTheEditorOne) {
    SetGems(400);
    Build(25);
    // 400 saved + 25 from the scene. The sum is also written to the file during the first frame.
    EXPECT_EQ(store->gems, 425);
    EXPECT_EQ(store->gemsText->text, "425");
    EXPECT_EQ(SavedFile()["playerData"]["playerCurrencySaveData"]["currentGems"], 425);

    EXPECT_FALSE(Locked(*dagger));
    EXPECT_EQ(dagger->holderImage->sprite, "unlocked");
    EXPECT_EQ(dagger->iconImage->sprite, "enabled");
    EXPECT_TRUE(Locked(*spear));
    EXPECT_EQ(spear->holderImage->sprite, "locked");
    EXPECT_EQ(spear->priceText->text, "300");
    // The first announcement sets the locked slots' look: 425 covers the spear, not the sword.
    EXPECT_TRUE(spear->buyButton->interactable);
    EXPECT_EQ(spear->iconImage->sprite, "enabled");
    EXPECT_FALSE(sword->buyButton->interactable);
    EXPECT_EQ(sword->iconImage->sprite, "disabled");
}

TEST_F(StoreTest, UnlockingWithExactlyThePriceLeavesZeroAndUnlocksEverywhere) {
    SetGems(300);
    Build();
    // The price equals the balance: 300 - 300 = 0 is allowed.
    spear->Buy();

    EXPECT_EQ(store->gems, 0);
    EXPECT_EQ(store->gemsText->text, "0");
    EXPECT_TRUE(SavedRecord(1).isUnlocked);
    nlohmann::json saved = SavedFile();
    EXPECT_EQ(saved["playerData"]["playerCurrencySaveData"]["currentGems"], 0);
    EXPECT_EQ(saved["playerData"]["unitsList"][1]["isUnlocked"], true);
    EXPECT_EQ(saved["playerData"]["unitsList"][1]["unitMergeData"]["price"], 300);  // the rest taken over

    EXPECT_FALSE(Locked(*spear));
    EXPECT_EQ(spear->holderImage->sprite, "unlocked");
    // The purchase also announces the kind, exactly once, so an upgrade page would switch to it.
    EXPECT_EQ(pageRecorder.selected, std::vector<BubbleType>{BubbleType::Spear});

    // The reward panel shows the kind's picture, blocks input and fades in; its button comes 1.5 s later.
    EXPECT_EQ(reward->iconImage->sprite, "p2");
    EXPECT_TRUE(reward->canvasGroup->blocksRaycasts);
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(reward->canvasGroup->alpha, 1.0f);
    // 1.9 s in total. The button waits for the panel's 0.5 s fade and then another 1.5 s, so it is
    // due at 2.0 s and still hidden.
    world.StepSeconds(1.3f);
    EXPECT_EQ(reward->btn_canvasGroup->alpha, 0.0f);
    // 2.7 s in total, past the button's own fade.
    world.StepSeconds(0.8f);
    EXPECT_FLOAT_EQ(reward->btn_canvasGroup->alpha, 1.0f);

    reward->ClosePanel();
    world.StepSeconds(0.6f);
    EXPECT_EQ(reward->canvasGroup->alpha, 0.0f);
    EXPECT_EQ(reward->btn_canvasGroup->alpha, 0.0f);
    // If the closed panel went on blocking, the menu under it could not be pressed.
    EXPECT_FALSE(reward->canvasGroup->blocksRaycasts);
}

TEST_F(StoreTest, TooFewGemsChangeNothing) {
    // One gem short of the spear's 300.
    SetGems(299);
    Build();
    spear->Buy();
    EXPECT_EQ(store->gems, 299);
    EXPECT_FALSE(SavedRecord(1).isUnlocked);
    EXPECT_TRUE(Locked(*spear));
    EXPECT_TRUE(pageRecorder.selected.empty());
    // No picture was set, so the reward was not triggered either.
    EXPECT_TRUE(reward->iconImage->sprite.empty());
}

TEST_F(StoreTest, LockedSlotsFollowTheBalanceWhereverItIsSpent) {
    SetGems(600);
    Build();
    EXPECT_TRUE(sword->buyButton->interactable);

    // The argument is a signed change: 600 - 150 = 450, below the sword's 500 but still above the
    // spear's 300.
    UnitsStoreManager::e_UpdateCurrency.Invoke(-150);  // an upgrade bought elsewhere in the menu
    EXPECT_FALSE(sword->buyButton->interactable);
    EXPECT_EQ(sword->iconImage->sprite, "disabled");
    EXPECT_TRUE(spear->buyButton->interactable);

    spear->Buy();  // 450 - 300 = 150
    EXPECT_EQ(UnitsStoreManager::e_GetCurrency.Invoke(), 150);
    EXPECT_EQ(spear->iconImage->sprite, "enabled");  // unlocked: the balance no longer touches its look
    // Takes the balance to 0, which would disable the icon of a slot that is still locked.
    UnitsStoreManager::e_UpdateCurrency.Invoke(-150);
    EXPECT_EQ(spear->iconImage->sprite, "enabled");
    EXPECT_FALSE(Locked(*spear));

    // 0 + 500 is exactly the sword's price, so the slot opens again.
    UnitsStoreManager::e_UpdateCurrency.Invoke(500);
    EXPECT_TRUE(sword->buyButton->interactable);
    EXPECT_EQ(sword->iconImage->sprite, "enabled");
}

TEST_F(StoreTest, TwoEntriesOfAKindTheLastDecidesTheSlotAndAPurchaseUnlocksBoth) {
    auto& units = SaveSystem::saveData.playerData.unitsList;
    // The additions follow the three entries from SetUp, so this is index 3 and the second spear
    // index 4.
    units.push_back(test::Unit(BubbleType::Dagger, false));  // a second dagger entry, locked
    units.push_back(test::Unit(BubbleType::Spear, false));
    SetGems(1000);
    Build();
    // The first dagger entry is unlocked and the later one locked; the later one wins.
    EXPECT_TRUE(Locked(*dagger));
    spear->Buy();
    // A purchase goes through all entries of the kind instead of stopping at the first match.
    EXPECT_TRUE(SavedRecord(1).isUnlocked);
    EXPECT_TRUE(SavedRecord(4).isUnlocked);
    // The spear purchase leaves the locked dagger entry alone.
    EXPECT_FALSE(SavedRecord(3).isUnlocked);
}

TEST_F(StoreTest, AKindWithoutAnEntryCannotBeUnlockedButThePurchaseStillSaves) {
    SaveSystem::saveData.playerData.unitsList.pop_back();  // no sword entry
    SetGems(600);
    Build();
    EXPECT_TRUE(Locked(*sword));  // keeps its editor look
    sword->Buy();
    // The slot's 500 gems are taken even though there is no entry to unlock.
    EXPECT_EQ(store->gems, 100);
    // The purchase adds no entry for the sword.
    EXPECT_EQ(SavedFile()["playerData"]["unitsList"].size(), 2u);
}

TEST_F(StoreTest, TheShownLevelDecidesWhetherThePriceUpgradesAreOffered) {
    struct Case {
        int fakeLevel;
        bool offered;
    };
    // 4 and 5 lie on either side of the limit. The notice and the panel swap places there, so
    // exactly one of them is active.
    for (Case c : {Case{1, false}, Case{4, false}, Case{5, true}, Case{12, true}}) {
        SCOPED_TRACE(c.fakeLevel);
        SaveSystem::saveData.playerData.levelSaveData.fakeLevel = c.fakeLevel;
        Build();
        EXPECT_EQ(store->priceUpgradesMessage->ActiveSelf(), !c.offered);
        EXPECT_EQ(store->priceUpgrades->ActiveSelf(), c.offered);
        // Each round builds its own scene, so the previous one has to go first.
        world.Scene().Unload();
    }
}

TEST_F(StoreTest, TheTutorialRunsOnlyWhileItIsUnfinished) {
    // Build creates the tutorial inactive, so in the unfinished case the store must have switched
    // it on.
    for (bool finished : {true, false}) {
        SaveSystem::saveData.finishedTutorial = finished;
        Build();
        EXPECT_EQ(store->tutorialSystem->ActiveSelf(), !finished);
        world.Scene().Unload();
    }
}

TEST_F(StoreTest, SelectingASlotOpensItsKindOnTheUpgradePageLockedOrNot) {
    Build();
    // The sword is locked and the balance is 0, yet the selection is announced: looking at a kind
    // needs neither ownership nor gems.
    sword->SelectUnit();
    EXPECT_EQ(pageRecorder.selected, std::vector<BubbleType>{BubbleType::Sword});
}

}  // namespace
