// The battle HUD: first frame, balances and their saving, reward flights, the unit icon flight.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/geometric.hpp>

#include "HudScene.h"
#include "engine/core/Time.h"

namespace hudtest {
namespace {

// A class of its own gives these tests their own suite name, which is also part of their data
// folder's name.
class UIManagerTest : public HudTest {};

TEST_F(UIManagerTest, FirstFrameShowsStartingMoneySavedGemsAndBattleLabel) {
    Build(120, {}, 5);
    world.Step();
    EXPECT_EQ(hud->moneyText->text, "120");
    EXPECT_EQ(hud->levelText->text, "Battle 3");
    // The saved 50 are added to the editor's 5 and written back, but are no gain of this battle.
    EXPECT_EQ(hud->gems, 55);
    EXPECT_EQ(hud->gemsText->text, "55");
    // Read from the file, so it shows that the first frame wrote the sum back, not just that it is
    // held in memory.
    EXPECT_EQ(SavedGems(), 55);
    EXPECT_EQ(hud->GetCollectedGems(), 0);
    EXPECT_EQ(hud->GetTotalKills(), 0);
}

// Money lasts one battle and gems last across battles. Money goes 30 + 70 = 100 and is 30 again
// after the reload; gems go 50 + 20 = 70 and stay 70, while the count of gems collected in this
// battle starts over at 0.
TEST_F(UIManagerTest, EachBattleStartsWithTheEditorMoneyAndTheSavedGems) {
    Build(30);
    world.Step();
    UIManager::e_UpdateCurrency.Invoke(true, 70);
    UIManager::e_UpdateCurrency.Invoke(false, 20);
    EXPECT_EQ(hud->GetMoney(), 100);

    world.Load("Test");  // the same battle again
    // The old HUD went with the old scene, so the pointer is looked up again before use.
    hud = world.Scene().Find("HUD")->GetComponent<UIManager>();
    world.Step();
    EXPECT_EQ(UIManager::e_GetMoney.Invoke(), 30);
    EXPECT_EQ(hud->gems, 70);
    EXPECT_EQ(UIManager::e_GetCollectedGems.Invoke(), 0);
}

TEST_F(UIManagerTest, UpdateCurrencyHookCountsGemGainsOnlyAndSavesGemsAtOnce) {
    Build(10);
    world.Step();
    // An exact count: one more subscriber to this hook fails the test even when the balances are
    // right.
    EXPECT_EQ(UIManager::e_UpdateCurrency.HandlerCount(), 2);

    UIManager::e_UpdateCurrency.Invoke(false, 100);  // the first-battle bonus, for example
    EXPECT_EQ(hud->gems, 150);
    EXPECT_EQ(UIManager::e_GetCollectedGems.Invoke(), 100);
    EXPECT_EQ(SavedGems(), 150);

    UIManager::e_UpdateCurrency.Invoke(true, -4);  // money: counted nowhere else, never saved
    // The hook takes a signed change, so 10 - 4 = 6. Spending goes the same way as earning.
    EXPECT_EQ(hud->GetMoney(), 6);
    EXPECT_EQ(hud->moneyText->text, "6");
    EXPECT_EQ(UIManager::e_GetCollectedGems.Invoke(), 100);
    // Gold in the save stays at its starting 0 although the battle money changed twice: once on
    // the first frame and once through the hook.
    EXPECT_EQ(SaveSystem::saveData.playerData.playerCurrencySaveData.currentGold, 0);

    UIManager::e_UpdateKills.Invoke(1);
    UIManager::e_UpdateKills.Invoke(1);
    EXPECT_EQ(UIManager::e_GetTotalKills.Invoke(), 2);
}

TEST_F(UIManagerTest, MoneyChangesAreAnnouncedWithTheNewBalance) {
    struct Listener {
        std::vector<int> seen;
        void OnMoney(int m) { seen.push_back(m); }
    } listener;
    // Added before Build so that the announcement made on the first frame is heard too.
    UIManager::e_OnUpdateMoney.Add<&Listener::OnMoney>(&listener);
    Build(25);
    world.Step();
    UIManager::e_UpdateCurrency.Invoke(true, 5);
    UIManager::e_UpdateCurrency.Invoke(false, 5);  // gems announce nothing here
    // Taken off before the listener goes out of scope, because the static hook would otherwise
    // keep a pointer into this finished test.
    UIManager::e_OnUpdateMoney.Remove<&Listener::OnMoney>(&listener);
    // 25 comes from the first frame and 30 from the +5. The gem change adds no third entry.
    EXPECT_EQ(listener.seen, (std::vector<int>{25, 30}));
}

TEST_F(UIManagerTest, GemFlightStartsAtTheScreenPointAndIsCreditedAndSavedOnArrival) {
    Build(0);
    world.Step();
    UIManager::e_SpawnCurrency.Invoke(false, 7, glm::vec3(1.0f, 2.0f, 3.0f));
    auto icons = Flying<CoinUIController>();
    ASSERT_EQ(icons.size(), 1u);
    // World (1, 2) is 100 px per unit from the screen centre (540, 960); z is dropped.
    EXPECT_NEAR(icons[0]->GetNode().Position().x, 640.0f, 1e-3f);
    EXPECT_NEAR(icons[0]->GetNode().Position().y, 1160.0f, 1e-3f);
    EXPECT_EQ(icons[0]->GetNode().Position().z, 0.0f);
    EXPECT_FALSE(icons[0]->isMoney);
    EXPECT_FLOAT_EQ(icons[0]->GetNode().LocalScale().x, 0.5f);

    // Credited 0.35 s + VFXDuration after creation, not before.
    world.StepSeconds(0.35f + kCoinFlight - 0.05f, kFrame);
    // 0.80 s have passed and the landing is due at 0.85 s, so the balance is still the saved 50.
    EXPECT_EQ(hud->gems, 50);
    ASSERT_EQ(Flying<CoinUIController>().size(), 1u);
    EXPECT_NEAR(icons[0]->GetNode().LocalScale().x, 1.5f, 1e-4f);  // full size before landing

    // Brings the total to 0.90 s, just past the landing. The margin of 0.05 s on each side is
    // three frames, enough to absorb rounding to whole frames.
    world.StepSeconds(0.1f, kFrame);
    EXPECT_EQ(hud->gems, 57);
    EXPECT_EQ(hud->gemsText->text, "57");
    EXPECT_EQ(hud->GetCollectedGems(), 7);
    EXPECT_TRUE(Flying<CoinUIController>().empty());
    // Saved the moment it landed: a battle left now keeps it.
    EXPECT_EQ(SavedGems(), 57);
}

TEST_F(UIManagerTest, ArrivalSquashesTheCounterAndItSpringsBack) {
    Build(0);
    world.Step();
    // The first frame sets off a squash of its own. Without this wait the checks below could see
    // that one instead of the one caused by the coin.
    world.StepSeconds(0.3f, kFrame);  // the first-frame squash is over
    engine::Node& counter = *hud->coinUITarget;
    ASSERT_FLOAT_EQ(counter.LocalScale().x, 1.0f);
    UIManager::e_SpawnCurrency.Invoke(true, 3, glm::vec3(0.0f));
    world.StepSeconds(0.35f + kCoinFlight + 0.02f, kFrame);
    // Confirms that the coin has landed; otherwise the scale checks would say nothing about an
    // arrival.
    ASSERT_EQ(hud->GetMoney(), 3);
    // Looks into the middle of the squash, when the counter is narrower and taller than normal.
    // Right at the landing or after the spring back the scale could still read 1.
    world.StepSeconds(0.05f, kFrame);
    EXPECT_LT(counter.LocalScale().x, 1.0f);
    EXPECT_GT(counter.LocalScale().y, 1.0f);
    world.StepSeconds(0.3f, kFrame);
    EXPECT_FLOAT_EQ(counter.LocalScale().x, 1.0f);
    EXPECT_FLOAT_EQ(counter.LocalScale().y, 1.0f);
}

// Each icon carries its own amount, so flights at the same time do not merge: 4 + 6 = 10 money,
// and the gem icon worth 0 leaves the gems at 50.
TEST_F(UIManagerTest, SeveralRewardsFlyTheirOwnIconsAndEachCredits) {
    Build(0);
    world.Step();
    UIManager::e_SpawnCurrency.Invoke(true, 4, glm::vec3(-2.0f, 3.0f, 0.0f));
    UIManager::e_SpawnCurrency.Invoke(true, 6, glm::vec3(2.0f, 3.0f, 0.0f));
    UIManager::e_SpawnCurrency.Invoke(false, 0, glm::vec3(0.0f, 3.0f, 0.0f));  // a 0 still flies
    EXPECT_EQ(Flying<CoinUIController>().size(), 3u);
    world.StepSeconds(0.35f + kCoinFlight + 0.1f, kFrame);
    EXPECT_EQ(hud->GetMoney(), 10);
    EXPECT_EQ(hud->gems, 50);
    EXPECT_TRUE(Flying<CoinUIController>().empty());
}

TEST_F(UIManagerTest, LandedIconsFlyAgainForLaterRewardsOfTheirCurrency) {
    Build(0);
    world.Step();
    UIManager::e_SpawnCurrency.Invoke(true, 4, glm::vec3(0.0f));
    // Remembered so that the second coin can be compared with it. The pointer stays good after the
    // landing because the icon is switched off and kept, not destroyed.
    CoinUIController* coin = Flying<CoinUIController>().at(0);
    world.StepSeconds(0.35f + kCoinFlight + 0.1f, kFrame);
    ASSERT_TRUE(Flying<CoinUIController>().empty());
    // Counts all canvas children, the resting coin included. The next two rewards may add one
    // child, the gem icon; a coin copied afresh would make it two.
    const size_t copies = hud->canvasSpace->Children().size();

    UIManager::e_SpawnCurrency.Invoke(false, 2, glm::vec3(0.0f));  // a gem: its own icon
    UIManager::e_SpawnCurrency.Invoke(true, 6, glm::vec3(1.0f, 2.0f, 0.0f));
    auto flying = Flying<CoinUIController>();
    ASSERT_EQ(flying.size(), 2u);
    EXPECT_NE(std::find(flying.begin(), flying.end(), coin), flying.end()) << "the landed coin flies again";
    EXPECT_EQ(std::count_if(flying.begin(), flying.end(), [](CoinUIController* c) { return !c->isMoney; }), 1);
    EXPECT_EQ(hud->canvasSpace->Children().size(), copies + 1) << "only the gem icon is new";
    EXPECT_NEAR(coin->GetNode().Position().x, 640.0f, 1e-3f) << "from the new reward's place";
    // The first flight left the icon at its full size, so reuse has to reset the scale as well as
    // the position.
    EXPECT_FLOAT_EQ(coin->GetNode().LocalScale().x, 0.5f) << "at its start size again";
    world.StepSeconds(0.35f + kCoinFlight + 0.1f, kFrame);
    // 4 from the first flight and 6 from the second. A reused icon that kept its old amount would
    // give 8.
    EXPECT_EQ(hud->GetMoney(), 10);
    EXPECT_EQ(hud->gems, 52);
}

TEST_F(UIManagerTest, FlightsStandStillWhileTimeIsStopped) {
    Build(0);
    world.Step();
    UIManager::e_SpawnCurrency.Invoke(false, 9, glm::vec3(0.0f, -3.0f, 0.0f));
    // 0.4 s is past the 0.35 s that come before the flight proper, so this icon is travelling
    // while the next one, two frames old, is still popping. The freeze is thus tested in both
    // stages.
    world.StepSeconds(0.4f, kFrame);  // on its way to the counter
    UIManager::e_SpawnCurrency.Invoke(false, 1, glm::vec3(2.0f, -3.0f, 0.0f));
    world.Step(2, kFrame);  // popping
    auto icons = Flying<CoinUIController>();
    ASSERT_EQ(icons.size(), 2u);
    // The children keep their order of creation, so index 0 is the icon spawned first.
    engine::Node& flying = icons[0]->GetNode();
    engine::Node& popping = icons[1]->GetNode();
    const glm::vec3 flyingAt = flying.Position();
    const glm::vec3 poppingAt = popping.Position();

    engine::Time::SetScale(0.0f);
    // Far longer than a whole flight of 0.85 s, so an icon running on unscaled time would land and
    // change the gems.
    world.StepSeconds(5.0f, kFrame);
    ASSERT_EQ(Flying<CoinUIController>().size(), 2u);
    EXPECT_EQ(popping.Position(), poppingAt);
    EXPECT_EQ(flying.Position(), flyingAt);
    EXPECT_EQ(hud->gems, 50);

    engine::Time::SetScale(1.0f);
    // A full flight time is enough for the younger icon too, as it had already used two frames: 50
    // + 9 + 1 = 60.
    world.StepSeconds(0.35f + kCoinFlight, kFrame);
    EXPECT_EQ(hud->gems, 60);
}

TEST_F(UIManagerTest, AnIconLandingWithoutHudIsNotCredited) {
    Build(0);
    world.Step();
    UIManager::e_SpawnCurrency.Invoke(false, 9, glm::vec3(0.0f));
    // The icon hangs under the canvas and not under the HUD entity, so it keeps flying when the
    // HUD is switched off and lands with nobody to credit it.
    hud->GetEntity().SetActive(false);
    world.StepSeconds(0.35f + kCoinFlight + 0.1f, kFrame);
    EXPECT_TRUE(Flying<CoinUIController>().empty());
    EXPECT_EQ(SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems, 50);
}

TEST_F(UIManagerTest, LoadUnitsShowsExactlyTheUnlockedKinds) {
    // Dagger and Spear unlocked, Sword locked, Ranger has no entry; a second Sword entry that is
    // unlocked shows the Sword slot after all.
    Build(0, {{BubbleType::Dagger}, {BubbleType::Sword}, {BubbleType::Ranger}, {BubbleType::Spear}});
    world.Step();
    EXPECT_TRUE(slots[0]->GetEntity().ActiveSelf());
    EXPECT_FALSE(slots[1]->GetEntity().ActiveSelf());
    EXPECT_FALSE(slots[2]->GetEntity().ActiveSelf());
    EXPECT_TRUE(slots[3]->GetEntity().ActiveSelf());

    // The locked Sword entry stays in the list. One unlocked entry of a kind is enough to show its
    // slot, whatever the other entries say.
    SaveSystem::saveData.playerData.unitsList.push_back(Unit(BubbleType::Sword, true));
    hud->LoadUnits();
    EXPECT_TRUE(slots[1]->GetEntity().ActiveSelf());
}

TEST_F(UIManagerTest, BoughtUnitIconFliesToTheLauncherAndLoadsTheUnitOnLanding) {
    Build(50, {{BubbleType::Spear, 20}});
    world.Step();
    // The price is taken at the press, while the unit reaches the launcher only when the icon
    // lands. Between the two the money is gone and nothing is loaded yet.
    slots[0]->Buy();
    EXPECT_EQ(hud->GetMoney(), 30);

    // The landing point follows the launcher's screen point: world (0, -7) -> (540, 260).
    EXPECT_NEAR(hud->unitTargetTransfrom->Position().x, 540.0f, 1e-3f);
    EXPECT_NEAR(hud->unitTargetTransfrom->Position().y, 260.0f, 1e-3f);
    auto clones = Flying<UnitUIMovingClone>();
    ASSERT_EQ(clones.size(), 1u);
    // Compared with the icon inside the slot, which sits 20 px above the slot's own position.
    EXPECT_EQ(clones[0]->GetNode().Position(), slots[0]->iconImage->GetNode().Position());
    EXPECT_EQ(clones[0]->unitImage->sprite, "units/Spear");

    // 0.35 s of the 0.4 s flight; the next step takes it to 0.45 s.
    world.StepSeconds(kUnitFlight - 0.05f, kFrame);
    EXPECT_TRUE(launcher.loaded.empty());
    world.StepSeconds(0.1f, kFrame);
    EXPECT_EQ(launcher.loaded, (std::vector<BubbleType>{BubbleType::Spear}));
    EXPECT_TRUE(Flying<UnitUIMovingClone>().empty());
}

TEST_F(UIManagerTest, UnitIconFlightIsFrozenAtTimeScaleZero) {
    Build(50, {{BubbleType::Dagger, 10}});
    world.Step();
    slots[0]->Buy();
    engine::Time::SetScale(0.0f);
    // More than seven times the flight's length, so a flight on unscaled time would have delivered
    // the unit by now.
    world.StepSeconds(3.0f, kFrame);
    EXPECT_TRUE(launcher.loaded.empty());
    engine::Time::SetScale(1.0f);
    world.StepSeconds(kUnitFlight + 0.05f, kFrame);
    EXPECT_EQ(launcher.loaded.size(), 1u);
}

TEST_F(UIManagerTest, UnitIconWithoutSpriteForItsKindStillFliesAndWarns) {
    Build(50, {{BubbleType::Dagger, 10}});
    // Leaves the sprite of kind number 0 alone, so Dagger's number lies past the end of the list.
    // The template is changed before the purchase, because the flying icon is copied from it.
    hud->unitUIMovingClone->unitSprites.resize(1);
    world.Step();
    engine::LogCapture log;
    slots[0]->Buy();
    EXPECT_TRUE(log.Contains("UnitUIMovingClone: no sprite for unit kind Dagger"));
    world.StepSeconds(kUnitFlight + 0.05f, kFrame);
    // The picture is decoration: a paid unit has to arrive even if it cannot be shown.
    EXPECT_EQ(launcher.loaded, (std::vector<BubbleType>{BubbleType::Dagger}));
}

}  // namespace
}  // namespace hudtest
