// The built-in player in a battle with the real HUD: it buys at a purchase slot, shoots by dragging
// from the launcher (normal and inverted), completes merges and taps through a tutorial panel that
// holds time. It acts through the pointer only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/platform/Storage.h"
#include "engine/ui/CanvasGroup.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/frame/SaveSystem.h"
#include "game/grid/BubbleHolder.h"
#include "game/grid/BubblesGridManager.h"
#include "game/hud/UIManager.h"
#include "game/pools/UnitsPooler.h"
#include "game/shooting/ShooterController.h"
#include "game/tutorial/TutorialShowPanelController.h"
#include "game/units/BubbleController.h"
#include "support/TempFolder.h"
#include "support/GameWorld.h"

using namespace game;

namespace fs = std::filesystem;

namespace {

// Builds the path from the source tree, where tests sits beside the assets folder, so it does not
// depend on the content root that the fixture points elsewhere.
fs::path Here(const std::string& file) {
    return fs::path(BUBBLE_SOURCE_ASSETS).parent_path() / "tests" / "game" / "autoplay" / file;
}

// Returns the first match in the scene's entity order, or null when no entity has the component;
// callers assert on the result before using it.
template <class T>
T* Find(engine::Scene& scene) {
    for (const auto& e : scene.Entities())
        if (T* t = e->GetComponent<T>()) return t;
    return nullptr;
}

// The battle of AutoplayBattle.json with the unit templates of this folder and the game's own HUD
// templates, a fresh data folder and the save template's record (Dagger unlocked, merging).
class AutoplayBattle : public testing::Test {
protected:
    AutoplayBattle() {
        fs::create_directories(assets.path / "templates");
        // The shipped HUD templates are linked and this folder's own templates are then copied in
        // beside them, so both are found under the one root set below.
        fs::create_directory_symlink(shippedRoot / "templates" / "ui", assets.path / "templates" / "ui");
        fs::copy(Here("templates"), assets.path / "templates", fs::copy_options::recursive);
        engine::Content::SetRoot(assets.path);
        engine::Storage::SetDataFolder(data.path);
        world.Engine().AddModule(player);
        std::ifstream in(Here("AutoplayBattle.json"));
        // The two flags make a malformed file throw and let the JSON hold comments.
        document = nlohmann::json::parse(in, nullptr, true, true);
    }
    // The body runs before any member is destroyed. The player is declared after the world and so
    // dies first; without this call the engine would outlive a module still registered with it.
    ~AutoplayBattle() override {
        world.Engine().RemoveModule(player);
    }

    // Returns a reference into the document, so a value written through it takes effect at the
    // next Load. It relies on the launcher's component being the first one listed.
    nlohmann::json& Launcher() {
        for (auto& e : document["entities"])
            if (e["id"] == "launcher") return e["components"][0];
        return document;
    }

    // Only the rows are replaced here: other edits to the document stay for later loads. Each call
    // also points shooter, grid and hud at the new scene. The ASSERT macros return without a
    // value, which is why this helper is void.
    void Load(const std::vector<std::string>& rows) {
        document["grid"]["rows"] = rows;
        const std::string name = "Battle " + std::to_string(++loads);  // each load its own document
        world.AddSceneJson(name, document);
        engine::Scene& scene = world.Load(name);
        ASSERT_TRUE(world.loadErrors.empty()) << world.loadErrors.front();
        shooter = Find<ShooterController>(scene);
        grid = Find<BubblesGridManager>(scene);
        hud = Find<UIManager>(scene);
        ASSERT_TRUE(shooter && grid && hud);
    }

    // Steps frames until the condition holds, for at most `seconds`.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        // Seconds are counted as frames at 60 a second, so 5.0 allows 300 steps. The condition is
        // tested before each step, so one that already holds costs no frame, and once more after
        // the loop so that the last step counts too.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            if (done()) return true;
            world.Step();
        }
        return done();
    }

    // Null stands for an empty cell as well as for one held by an enemy. The index is a position
    // in bubblesHolders, the same numbering as LastShot().cell.
    BubbleController* PlayerUnitAt(int index) const {
        BubbleHolder* h = grid->bubblesHolders[index];
        BubbleController* u = h->GetBubble();
        return u && u->isPlayer ? u : nullptr;
    }

    test::TempFolder assets;
    test::TempFolder data;
    // Initialised before the constructor's body calls SetRoot, while Root() still names the folder
    // that holds the shipped templates.
    fs::path shippedRoot = engine::Content::Root();  // this run reads a scratch folder of its own
    test::GameWorld world{SaveSystem::LoadTemplate()};
    AutoPlayer player;
    nlohmann::json document;
    ShooterController* shooter = nullptr;
    BubblesGridManager* grid = nullptr;
    UIManager* hud = nullptr;
    int loads = 0;
};

TEST_F(AutoplayBattle, BuysAtTheSlotThenShootsIntoThePlannedCell) {
    for (bool inverted : {false, true}) {
        SCOPED_TRACE(inverted ? "inverted launcher" : "normal launcher");
        Launcher()["InvertedDirection"] = inverted;
        Load({"D* D* D* D* D*",
              "D  D  D  D  D",
              "  .  .  .  .  ."});
        ASSERT_EQ(shooter->InvertedDirection, inverted);
        world.Step();
        const int money = hud->money;
        // Stays 0 when no dagger slot is found, and the assertion below then stops the test
        // instead of comparing with a price that was never read.
        int price = 0;
        for (UnitUIGamePlaySlotController* slot : hud->unitUISlots)
            if (slot && slot->bubbleType == BubbleType::Dagger) price = slot->price;
        ASSERT_GT(price, 0);
        // One player serves both passes of the loop and its counters run on, so the test compares
        // with a copy taken before the purchase.
        const AutoPlayer::Stats before = player.GetStats();
        ASSERT_TRUE(RunUntil([&] { return shooter->canShoot; }, 5.0f)) << "the bought unit lands on the launcher";
        EXPECT_EQ(player.GetStats().purchases, before.purchases + 1);
        EXPECT_EQ(hud->money, money - price) << "the dagger slot's price was paid";
        // Kept while the unit sits on the launcher, because the checks after the shot follow this
        // unit and not whatever the launcher holds by then.
        BubbleController* unit = shooter->bubble;

        ASSERT_TRUE(RunUntil([&] { return !shooter->canShoot; }, 5.0f)) << "the drag shot it";
        EXPECT_EQ(player.GetStats().shots, before.shots + 1);
        ASSERT_TRUE(player.LastShot().found);
        // Settled means all three at once: no longer shot, no longer moving, and held by a cell.
        // Only then can its cell be compared with the planned one.
        ASSERT_TRUE(RunUntil([&] { return !unit->isShot && !unit->isMoving && unit->GetBubbleHolder(); }, 5.0f));
        EXPECT_EQ(unit->GetBubbleHolder(), grid->bubblesHolders[player.LastShot().cell])
            << "it rests where the player planned";
    }
}

TEST_F(AutoplayBattle, CompletesAMerge) {
    // (2, 1) is empty between two player daggers that the enemies above keep in place.
    Load({"D* D* D* D* D*",
          "D  D  D  D  D",
          "D  d  .  d  D",
          "  .  .  .  .  ."});
    ASSERT_TRUE(RunUntil([&] { return player.GetStats().shots == 1; }, 10.0f));
    EXPECT_TRUE(player.LastShot().merge);
    // The last row of text is y = 0 and x counts from the left, so the gap in "D  d  .  d  D",
    // third in the second row from the bottom, is (2, 1).
    EXPECT_EQ(grid->bubblesHolders[player.LastShot().cell]->gridPos, glm::ivec2(2, 1));
    EXPECT_TRUE(RunUntil(
        [&] {
            // Looks through the whole grid, so the test does not depend on which cell keeps the
            // merged unit.
            for (size_t i = 0; i < grid->bubblesHolders.size(); ++i)
                if (BubbleController* u = PlayerUnitAt(static_cast<int>(i)); u && u->level == 2) return true;
            return false;
        },
        5.0f))
        << "three level-1 daggers became one of level 2";
}

TEST_F(AutoplayBattle, AKindWithoutAWeaponIsBoughtOnlyToCompleteAMerge) {
    // Spending the money on units that cannot fight leaves nothing to earn more with.
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        int purchases;
    };
    const std::vector<Case> cases = {
        {"nothing to merge", {"D* D* D* D* D*", "D  D  D  D  D", "  .  .  .  .  ."}, 0},
        {"a merge to complete", {"D* D* D* D* D*", "D  D  D  D  D", "D  d  .  d  D", "  .  .  .  .  ."}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Load(c.rows);
        world.Step();
        ASSERT_NE(UnitsPooler::instance, nullptr);
        // Changes the templates in the pools themselves, so no kind on offer can fight and only a
        // merge can justify a purchase. The purchase count is read after this, which leaves
        // anything bought earlier out of the comparison.
        for (auto& entry : UnitsPooler::instance->unitsPooler.Pools) entry.objectToPool->weapon = nullptr;
        const int before = player.GetStats().purchases;
        // The result is ignored on purpose. With nothing to merge no unit should arrive and the
        // full 3 seconds pass; with a merge the wait ends once the bought unit is on the launcher.
        // The purchase count below decides.
        RunUntil([&] { return shooter->canShoot; }, 3.0f);
        EXPECT_EQ(player.GetStats().purchases - before, c.purchases);
    }
}

TEST_F(AutoplayBattle, KeepsTheMoneyForItsCheapestFighter) {
    // A dearer fighter is bought only if the money left still buys the cheapest one: otherwise the
    // player could be left with nothing to shoot and no coins coming in.
    SaveSystem::saveData.playerData.FindUnit(BubbleType::Spear)->isUnlocked = true;
    // Done once, ahead of the loop, because the document keeps its edits over both loads and a
    // second pass would add the pool twice. The push goes into the nested Pools array, not the
    // entity list being walked, so the iteration stays valid. The spear pool borrows the dagger's
    // unit template.
    for (auto& e : document["entities"]) {
        if (e["id"] == "pools")
            e["components"][0]["unitsPooler"]["Pools"].push_back(
                {{"Tag", "Spear"}, {"PoolType", "Spear"}, {"objectToPool", "@units/DaggerPlayer"}, {"amountToPool", 4}});
    }
    for (bool spareForADagger : {false, true}) {
        SCOPED_TRACE(spareForADagger ? "money for the spear and a dagger" : "money for the spear only");
        Load({"D* D* D* D* D*", "D  D  D  D  D", "  .  .  .  .  ."});
        world.Step();
        // A slot that is missing leaves its price at 0, and so does a spear slot that is hidden;
        // the two assertions below catch either.
        int dagger = 0, spear = 0;
        for (UnitUIGamePlaySlotController* slot : hud->unitUISlots) {
            if (slot && slot->bubbleType == BubbleType::Dagger) dagger = slot->price;
            if (slot && slot->bubbleType == BubbleType::Spear && slot->GetEntity().ActiveInHierarchy()) spear = slot->price;
        }
        ASSERT_GT(spear, dagger) << "the spear's slot shows and is the dearer";
        ASSERT_GT(dagger, 0);
        const int money = spear + (spareForADagger ? dagger : 0);
        // The event takes a change, not a total, so the difference is passed and may be negative:
        // to get from 100 to 30 it sends -70.
        UIManager::e_UpdateCurrency.Invoke(true, money - hud->money);
        ASSERT_EQ(hud->money, money);
        ASSERT_TRUE(RunUntil([&] { return shooter->canShoot; }, 5.0f));
        // With prices of, say, 10 and 30: holding 30, the spear would leave 0, less than a dagger
        // costs, so the dagger is bought. Holding 40, the spear leaves exactly 10 and is allowed.
        EXPECT_EQ(money - hud->money, spareForADagger ? spear : dagger);
    }
}

TEST_F(AutoplayBattle, TapsThroughATutorialPanelThatHoldsTime) {
    // A panel over the whole screen that stops time; its button shows after half a second.
    document["entities"].push_back(nlohmann::json::parse(R"({
      "id": "tutorialCanvas", "components": [{"type": "Canvas", "sortingOrder": 10}], "children": [
        {"id": "tutorial", "components": [{"type": "TutorialSystem", "tutorialObjectControllers": ["step"]}]},
        {"id": "step", "components": [{"type": "TutorialShowPanelController", "stopTimeOnOpen": true,
          "canvasGroup": "panel", "fadeDuration": 0.2, "buttoncanvasGroup": "buttonGroup", "buttowWaitDuration": 0.5}]},
        {"id": "panel", "active": false, "position": [540, 960], "components": [{"type": "CanvasGroup", "alpha": 0}],
         "children": [
          {"id": "dim", "components": [{"type": "UIImage", "color": "#00000099", "size": [1080, 1920]}]},
          {"id": "buttonGroup", "position": [0, -300], "components": [{"type": "CanvasGroup", "alpha": 0}], "children": [
            {"id": "ok", "components": [{"type": "UIImage", "size": [300, 120]},
              {"type": "Button", "onClick": "step/TutorialShowPanelController.AdvanceCondition"}]}]}]}]})"));
    Load({"D* D* D* D* D*",
          "D  D  D  D  D",
          "  .  .  .  .  ."});
    auto* step = Find<TutorialShowPanelController>(world.Scene());
    ASSERT_NE(step, nullptr);
    world.Step();
    ASSERT_TRUE(step->isOpened);
    EXPECT_EQ(engine::Time::Scale(), 0.0f);

    // RunUntil counts frames and not game time, so this wait still runs out after 180 steps
    // although the time scale is 0.
    ASSERT_TRUE(RunUntil([&] { return step->isClosed; }, 3.0f)) << "its button was tapped";
    EXPECT_GE(step->buttoncanvasGroup->alpha, 0.9f) << "once it had faded in, not while it was invisible";
    EXPECT_EQ(player.GetStats().taps, 1);
    EXPECT_EQ(player.GetStats().purchases, 0) << "the panel covered the slots while it was open";
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    EXPECT_TRUE(RunUntil([&] { return player.GetStats().shots == 1; }, 10.0f)) << "and the battle goes on";
}

}  // namespace

TEST(AutoPlayerUpgraded, TheBoughtLevelsMakeAKindStronger) {
    // The test replaces the units of the global save, so the player's data is copied first and put
    // back at the end. The checks are all EXPECT, which carry on after a failure, so the last line
    // is still reached.
    PlayerSaveData saved = SaveSystem::saveData.playerData;
    UnitSaveData unit;
    unit.bubbleType = BubbleType::Spear;
    unit.damageUpgrade = {UpgradeType::DamageUpgrade, 1, 10.0f, 10.0f, 50, 10};
    unit.healthUpgrade = {UpgradeType::HealthUpgrade, 1, 100.0f, 20.0f, 50, 10};
    unit.attackRateUpgrade = {UpgradeType::AttackRateUpgrade, 1, 1.0f, 5.0f, 50, 10};
    SaveSystem::saveData.playerData.unitsList = {unit};
    // Level 1 is the state with nothing bought, so all three upgrades give a factor of 1.
    EXPECT_FLOAT_EQ(AutoPlayer::Upgraded(BubbleType::Spear), 1.0f);
    // Damage twice raised by 10 %, hit points twice by 20 % (counted by the square root: 1.2).
    SaveSystem::saveData.playerData.unitsList[0].damageUpgrade.level = 3;
    SaveSystem::saveData.playerData.unitsList[0].healthUpgrade.level = 3;
    // Level 3 is two raises: damage 1.1 * 1.1 = 1.21, hit points 1.2 * 1.2 = 1.44 with a square
    // root of 1.2, together 1.452. The attack rate is still at level 1 and changes nothing.
    EXPECT_NEAR(AutoPlayer::Upgraded(BubbleType::Spear), 1.21f * 1.2f, 1e-4f);
    // A kind the save does not know has nothing bought.
    EXPECT_FLOAT_EQ(AutoPlayer::Upgraded(BubbleType::Sword), 1.0f);
    SaveSystem::saveData.playerData = saved;
}
