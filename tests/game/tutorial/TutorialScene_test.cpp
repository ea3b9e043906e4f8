// A tutorial battle written as a scene file, with the names the content uses: the intro panel, the
// purchase slots watched by the buy check, both fingers, and the finish.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Time.h"
#include "engine/platform/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/frame/SaveSystem.h"
#include "game/hud/UIManager.h"
#include "game/hud/UnitUIGamePlaySlotController.h"
#include "game/shooting/ShooterController.h"
#include "game/tutorial/TutorialAimFinger.h"
#include "game/tutorial/TutorialFingerController.h"
#include "game/tutorial/TutorialShowPanelController.h"
#include "game/tutorial/TutorialSystem.h"
#include "support/GameWorld.h"

using namespace game;

namespace {

using nlohmann::json;

// Stands in for the battle HUD's money.
struct Money {
    // Starts at 0, so neither slot can be paid for until the test hands out money.
    int money = 0;
    int Get() { return money; }
    // Amounts are signed: a purchase arrives as a negative one. Other currencies are ignored.
    void Update(bool isMoney, int amount) {
        if (!isMoney) return;
        money += amount;
        // Sent after the addition, so listeners get the new total: 25 on top of 0 announces 25.
        UIManager::e_OnUpdateMoney.InvokeIfServed(money);
    }
};

// Builds one purchase slot with a child button named after it, such as slot1 and slot1Buy. The
// button lists two handlers, the slot's own Buy and the OnBuy of the shared buy check, so one
// click must reach both. In these initialiser lists, a list made up only of pairs that start with
// a string becomes a JSON object and other lists become arrays; that is why a single component
// needs one more pair of braces.
json Slot(int i, int price) {
    const std::string id = "slot" + std::to_string(i);
    return {{"id", id},
            {"components", {{{"type", "UnitUIGamePlaySlotController"}, {"price", price}, {"button", id + "Buy"},
                             {"bubbleType", "Dagger"}, {"priceDecreaseRate", 1.0}}}},
            {"children", {{{"id", id + "Buy"},
                           {"components", {{{"type", "UIImage"}},
                                           {{"type", "Button"},
                                            {"onClick", {id + "/UnitUIGamePlaySlotController.Buy",
                                                         "buyCheck/TutorialBuyCheckController.OnBuy"}}}}}}}}};
}

// The image is a child with its own id, because the controller refers to it by name through
// fingerImage.
json Finger(int i) {
    const std::string id = "finger" + std::to_string(i);
    return {{"id", id},
            {"components", {{{"type", "TutorialFingerController"}, {"fingerImage", id + "Image"},
                             {"sizeLimit", {1.0, 1.3}}, {"scaleSpeed", 0.3}, {"fadeDuration", 0.2}}}},
            {"children", {{{"id", id + "Image"}, {"components", {{{"type", "UIImage"}, {"color", "#ffffff00"}}}}}}}};
}

// Entities refer to each other by id, and handlers are written as id/Component.Method, so renaming
// an id here means changing each string that uses it.
json Level() {
    // This step stops time, shows its button after 1 s and moves on 0.5 s after closing. Its panel
    // starts inactive with alpha 0, and the button's click goes to AdvanceCondition. The odd
    // spellings of the buttoncanvasGroup and buttowWaitDuration keys are the component's own field
    // names and must stay.
    json intro = {{"id", "intro"},
                  {"components", {{{"type", "TutorialShowPanelController"}, {"stopTimeOnOpen", true},
                                   {"advanceOnComplete", true}, {"closeAdvanceWait", 0.5},
                                   {"canvasGroup", "introPanel"}, {"fadeDuration", 0.3},
                                   {"buttoncanvasGroup", "introButton"}, {"buttowWaitDuration", 1.0}}}},
                  {"children", {{{"id", "introPanel"}, {"active", false},
                                 {"components", {{{"type", "CanvasGroup"}, {"alpha", 0}}}},
                                 {"children", {{{"id", "introButton"},
                                                {"components", {{{"type", "CanvasGroup"}, {"alpha", 0}},
                                                                {{"type", "UIImage"}},
                                                                {{"type", "Button"},
                                                                 {"onClick", {"intro/TutorialShowPanelController.AdvanceCondition"}}}}}}}}}}}};
    // Does not ask for time to be stopped, and its button ends the tutorial through the finish
    // entity rather than advancing the sequence.
    json outro = {{"id", "outro"},
                  {"components", {{{"type", "TutorialShowPanelController"}, {"canvasGroup", "outroPanel"},
                                   {"fadeDuration", 0.3}, {"buttoncanvasGroup", "outroButton"}}}},
                  {"children", {{{"id", "outroPanel"}, {"active", false},
                                 {"components", {{{"type", "CanvasGroup"}, {"alpha", 0}}}},
                                 {"children", {{{"id", "outroButton"},
                                                {"components", {{{"type", "CanvasGroup"}},
                                                                {{"type", "UIImage"}},
                                                                {{"type", "Button"},
                                                                 {"onClick", {"finish/TutorialFinish.FinishTutorial"}}}}}}}}}}}};
    // The two limits are child nodes at x -2 and 2, and aimHint is the extra object that must
    // vanish with the finger.
    json aim = {{"id", "aim"},
                {"components", {{{"type", "TutorialAimFinger"}, {"fingerImage", "aimImage"}, {"moveLimitX", "aimLeft"},
                                 {"moveLimitY", "aimRight"}, {"moveSpeed", 0.4}, {"fadeDuration", 0.2},
                                 {"additionalObjectToHide", "aimHint"}}}},
                {"children", {{{"id", "aimImage"}, {"components", {{{"type", "UIImage"}}}}},
                              {{"id", "aimLeft"}, {"position", {-2, 0}}},
                              {{"id", "aimRight"}, {"position", {2, 0}}},
                              {{"id", "aimHint"}}}}};
    // The slots and fingers are matched by position: finger1 belongs to slot1.
    json buyCheck = {{"id", "buyCheck"},
                     {"components", {{{"type", "TutorialBuyCheckController"}, {"unitUISlots", {"slot0", "slot1"}},
                                      {"tutorialFingers", {"finger0", "finger1"}}, {"tutorialAimFinger", "aim"},
                                      {"buyCountsStart", 0}}}}};
    // The order of this list is the order of the steps.
    json tutorial = {{"id", "tutorial"},
                     {"components", {{{"type", "TutorialSystem"}, {"tutorialObjectControllers", {"intro", "outro"}}}}}};
    // The tutorial comes first although it names entities further down, so the loader must also
    // resolve references to later entities.
    return {{"entities", {tutorial, intro, outro, Slot(0, 30), Slot(1, 20), Finger(0), Finger(1), aim, buyCheck,
                          {{"id", "finish"}, {"components", {{{"type", "TutorialFinish"}}}}}}}};
}

class TutorialSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::path(testing::TempDir()) / "tutorial-XXXXXX").string();
        // mkdtemp replaces the X characters in the string itself, so the folder name is only known
        // after this call.
        ASSERT_TRUE(mkdtemp(pattern.data()));
        folder = pattern;
        ASSERT_TRUE(engine::Storage::SetDataFolder(folder));
        // The events are static and keep a pointer to this fixture's money, so TearDown has to
        // remove both handlers with the same pointer.
        UIManager::e_GetMoney.Add<&Money::Get>(&money);
        UIManager::e_UpdateCurrency.Add<&Money::Update>(&money);
    }
    void TearDown() override {
        // The scene is unloaded while the money handlers are still bound, and the folder is
        // deleted last.
        world.Scene().Unload();
        UIManager::e_GetMoney.Remove<&Money::Get>(&money);
        UIManager::e_UpdateCurrency.Remove<&Money::Update>(&money);
        std::filesystem::remove_all(folder);
    }
    // The EXPECT only reports the missing id; the entity and its component of type T must both
    // exist.
    template <class T>
    T& Get(const std::string& id) {
        engine::Entity* e = world.Scene().Find(id);
        EXPECT_NE(e, nullptr) << id;
        return *e->GetComponent<T>();
    }

    std::filesystem::path folder;
    Money money;
    // Declared last and so destroyed first, while money still exists.
    test::GameWorld world;
};

TEST_F(TutorialSceneTest, TheTutorialBattleRunsFromItsSceneFile) {
    world.AddSceneJson("Level 1", Level());
    world.Load("Level 1");
    ASSERT_TRUE(world.loadErrors.empty()) << world.loadErrors.front();
    world.Step();

    // The intro holds time; its button shows after a second of real time.
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    // The wait of 1 s and the fade of 0.3 s end at 1.3 s, which leaves 0.1 s to spare.
    world.StepSeconds(1.4f);
    EXPECT_FLOAT_EQ(Get<engine::CanvasGroup>("introButton").alpha, 1.0f);
    Get<engine::Button>("introButton").Click();
    EXPECT_EQ(engine::Time::Scale(), 1.0f);

    // Money arrives: the finger points at the cheaper slot; the outro opens 0.5 s after the intro closed.
    money.Update(true, 25);
    world.Step();
    EXPECT_TRUE(Get<TutorialFingerController>("finger1").isOpened);
    EXPECT_FALSE(Get<TutorialFingerController>("finger0").isOpened);
    // Just over the intro's closeAdvanceWait of 0.5 s.
    world.StepSeconds(0.6f);
    EXPECT_TRUE(Get<TutorialShowPanelController>("outro").isOpened);

    Get<engine::Button>("slot1Buy").Click();  // the purchase and the buy check, from one press
    // 25 - 20 = 5: the price was taken once, although the click runs two handlers.
    EXPECT_EQ(money.money, 5);
    EXPECT_TRUE(Get<TutorialFingerController>("finger1").isClosed);
    EXPECT_TRUE(Get<TutorialAimFinger>("aim").isOpened);
    // Raises the launcher's event directly, since this scene has no launcher; the start of an aim
    // closes the finger and hides its hint.
    ShooterController::e_OnStartAim.InvokeIfServed();
    EXPECT_TRUE(Get<TutorialAimFinger>("aim").isClosed);
    EXPECT_FALSE(world.Scene().Find("aimHint")->ActiveSelf());

    Get<engine::Button>("outroButton").Click();
    EXPECT_TRUE(SaveSystem::saveData.finishedTutorial);
    // The file lands in the scratch folder given to Storage in SetUp.
    EXPECT_TRUE(std::filesystem::exists(folder / "save.json"));
}

}  // namespace
