// The menu written as a scene file, the way the content names fields and button presses: every
// editor-set field loads by its name, and the buttons reach the store, the page and the upgrades.
#include <gtest/gtest.h>

#include "game/meta/MergeUnlockController.h"
#include "game/meta/PriceUpgradeUI.h"
#include "game/meta/UnitRewardController.h"
#include "game/meta/UnitUIStoreSlotController.h"
#include "game/meta/UnitUpgradeController.h"
#include "game/meta/UnitUpgradeManager.h"
#include "game/meta/UnitsStoreManager.h"
#include "MenuTestSupport.h"

using namespace game;

namespace {

using nlohmann::json;

// In nlohmann json a braced list of pairs that start with a string becomes an object and other
// lists become arrays. The extra braces around a component make "components" an array holding one
// object; dropping a pair would change the shape without a compile error.
json Text(const std::string& id) { return {{"id", id}, {"components", {{{"type", "UIText"}}}}}; }
json Image(const std::string& id) { return {{"id", id}, {"components", {{{"type", "UIImage"}}}}}; }
// A press is written as entity id, slash, component type, dot, method, for example
// "merge/MergeUnlockController.Buy". onClick is a list, so the call is wrapped in braces.
json Press(const std::string& id, const std::string& call) {
    return {{"id", id}, {"components", {{{"type", "UIImage"}}, {{"type", "Button"}, {"onClick", {call}}}}}};
}
// The default is an empty array because a default-made json value is null, not a list.
json Group(const std::string& id, float alpha, json children = json::array()) {
    return {{"id", id}, {"components", {{{"type", "CanvasGroup"}, {"alpha", alpha}}}}, {"children", children}};
}
// All ids come from one prefix: rowDamage has rowDamageLabel, rowDamageValue, rowDamageGain,
// rowDamagePrice and rowDamageBuy. Entities are found by id, so the prefix keeps the three rows
// apart.
json Row(const std::string& id) {
    return {{"id", id},
            {"components", {{{"type", "UnitUpgradeController"}, {"upgradeNameText", id + "Label"},
                             {"valueText", id + "Value"}, {"addValueText", id + "Gain"},
                             {"priceText", id + "Price"}, {"buyButton", id + "Buy"}}}},
            {"children", {Text(id + "Label"), Text(id + "Value"), Text(id + "Gain"), Text(id + "Price"),
                          Press(id + "Buy", id + "/UnitUpgradeController.Buy")}}};
}

// Fields that refer to other objects hold entity ids, and the loader finds the right component
// there. The store comes first in the list and names slotSpear and the others that follow it, so
// the references have to be resolved after all entities exist.
json MenuDocument() {
    // The slot has two presses: its own button selects the unit and the child button buys it.
    // holderImage names the slot's own entity, whose UIImage is listed after the controller.
    json slot = {{"id", "slotSpear"},
                 {"components", {{{"type", "UnitUIStoreSlotController"}, {"bubbleType", "Spear"}, {"price", 300},
                                  {"priceText", "slotSpearPrice"}, {"buyButton", "slotSpearBuy"},
                                  {"holderImage", "slotSpear"}, {"lockedSprite", "ui/slot_locked"},
                                  {"unlockedSprite", "ui/slot"}, {"iconImage", "slotSpearIcon"},
                                  {"enabledSprite", "units/spear_player_1"}, {"disabledSprite", "units/spear_grey"}},
                                 {{"type", "UIImage"}},
                                 {{"type", "Button"}, {"onClick", {"slotSpear/UnitUIStoreSlotController.SelectUnit"}}}}},
                 {"children", {Text("slotSpearPrice"), Image("slotSpearIcon"),
                               Press("slotSpearBuy", "slotSpear/UnitUIStoreSlotController.Buy")}}};
    // One sprite per unit kind, chosen by the kind's number; Spear shows the third, "c". The close
    // button sits in a group of its own inside the panel, so it can fade separately from the
    // picture.
    json reward = {{"id", "reward"},
                   {"components", {{{"type", "UnitRewardController"}, {"iconImage", "rewardPicture"},
                                    {"sprites", {"a", "b", "c", "d", "e", "f", "g"}}, {"canvasGroup", "rewardPanel"},
                                    {"fadeDuration", 0.25}, {"btn_canvasGroup", "rewardClose"}}}},
                   {"children", {Group("rewardPanel", 0.0f, {Image("rewardPicture"),
                                                             Group("rewardClose", 0.0f, {Press("rewardCloseButton", "reward/UnitRewardController.ClosePanel")})})}}};
    // One page serves all units: title, icon, rows and merge part are filled for the unit selected
    // at the moment. The merge price and its button share one overlay group, so closing that group
    // also disables the button.
    json page = {{"id", "page"},
                 {"components", {{{"type", "UnitUpgradeManager"}, {"titleText", "pageTitle"}, {"iconImage", "pageIcon"},
                                  {"unitsSprites", {"a", "b", "c", "d", "e", "f", "g"}},
                                  {"damageUpgradeController", "rowDamage"}, {"healthUpgradeController", "rowHealth"},
                                  {"attackRateUpgradeController", "rowRate"}, {"mergeUnlockController", "merge"}}}},
                 {"children", {Text("pageTitle"), Image("pageIcon"), Row("rowDamage"), Row("rowHealth"), Row("rowRate"),
                               {{"id", "merge"},
                                {"components", {{{"type", "MergeUnlockController"}, {"priceText", "mergePrice"},
                                                 {"buyButton", "mergeBuy"}, {"canvasGroup", "mergeOverlay"}}}},
                                {"children", {Group("mergeOverlay", 0.0f, {Text("mergePrice"),
                                                                          Press("mergeBuy", "merge/MergeUnlockController.Buy")})}}}}}};
    // The keys have to match the field names letter by letter, including the capital in
    // ValueIncrease. A purchase raises the next price by 50 and lowers the saved value by 10, and
    // the text joins the message with the reduction in percent.
    json inflation = {{"id", "inflation"},
                      {"components", {{{"type", "PriceUpgradeUI"}, {"priceUpgradeType", "Inflation"},
                                       {"buyButton", "inflationBuy"}, {"priceText", "inflationPrice"},
                                       {"upgradeText", "inflationText"}, {"messageString", "Slower prices -"},
                                       {"priceIncrease", 50}, {"ValueIncrease", 10}}}},
                      {"children", {Text("inflationPrice"), Text("inflationText"),
                                    Press("inflationBuy", "inflation/PriceUpgradeUI.Buy")}}};
    // The gems field is 0 here while the label later shows 1000, so the balance comes from the
    // save and not from the scene file.
    json store = {{"id", "store"},
                  {"components", {{{"type", "UnitsStoreManager"}, {"gems", 0}, {"gemsText", "gemsLabel"},
                                   {"unitUIStoreSlots", {"slotSpear"}}, {"tutorialSystem", "menuTutorial"},
                                   {"priceUpgradesMessage", "priceNotice"}, {"priceUpgrades", "priceUpgrades"}}}}};
    // priceNotice starts active, so finding it hidden later shows that the menu switched it off.
    // menuTutorial is an empty, inactive entity that just fills the store's reference.
    return {{"entities",
             {store, Text("gemsLabel"), slot, reward, page,
              {{"id", "menuTutorial"}, {"active", false}}, {{"id", "priceNotice"}},
              {{"id", "priceUpgrades"}, {"active", false}, {"children", {inflation}}}}}};
}

class MenuSceneTest : public test::MenuTest {
protected:
    // Unloads the scene while the fixture and its world are still whole, ahead of the destructors.
    void TearDown() override { world.Scene().Unload(); }

    // The id has to exist in the scene and its entity has to carry a T, since the result is
    // dereferenced. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    template <class T>
    T& Get(const std::string& id) {
        engine::Entity* e = world.Scene().Find(id);
        EXPECT_NE(e, nullptr) << id;
        return *e->GetComponent<T>();
    }
    // Runs the calls listed in onClick, so a click also tests that the text
    // "entity/Component.Method" was tied to the right method. The effects are visible without a
    // step.
    void Click(const std::string& id) { Get<engine::Button>(id).Click(); }
};

TEST_F(MenuSceneTest, AMenuFromASceneFileLoadsAndItsButtonsWork) {
    SetGems(1000);
    SaveSystem::saveData.playerData.levelSaveData.fakeLevel = 5;
    world.AddSceneJson("MainMenu", MenuDocument());
    world.Load("MainMenu");
    // The streamed part is evaluated only on failure, so front() is not called on an empty list.
    ASSERT_TRUE(world.loadErrors.empty()) << world.loadErrors.front();
    world.Step(2);

    EXPECT_EQ(Get<engine::UIText>("gemsLabel").text, "1000");
    EXPECT_EQ(Get<engine::UIText>("pageTitle").text, "Sword");
    EXPECT_EQ(Get<engine::UIText>("rowDamageLabel").text, "DMG");
    EXPECT_EQ(Get<engine::UIText>("mergePrice").text, "Locked");  // the sword is not bought yet
    EXPECT_FALSE(world.Scene().Find("priceNotice")->ActiveSelf());
    EXPECT_EQ(Get<engine::UIText>("inflationText").text, "Slower prices -0%");

    // Buying also selects the unit: the page turns from Sword to Spear. The row and merge
    // purchases below apply to the unit on the page, so this press has to come first.
    Click("slotSpearBuy");  // 300
    EXPECT_EQ(Get<engine::UIText>("gemsLabel").text, "700");
    EXPECT_TRUE(SavedRecord(1).isUnlocked);
    EXPECT_EQ(Get<engine::UIText>("pageTitle").text, "Spear");
    // Third of the seven sprites, the one at Spear's number.
    EXPECT_EQ(Get<engine::UIImage>("rewardPicture").sprite, "c");
    EXPECT_FALSE(world.Scene().Find("slotSpearBuy")->ActiveSelf());

    Click("rowDamageBuy");  // 100
    Click("mergeBuy");      // the spear's 300
    Click("inflationBuy");  // 100
    // 700 - 100 - 300 - 100 = 200, so each of the three presses charged exactly once.
    EXPECT_EQ(Gems(), 200);
    EXPECT_EQ(SavedRecord(1).damageUpgrade.level, 2);
    EXPECT_TRUE(SavedRecord(1).unitMergeData.canMerge);
    // Price first, then value: 50 dearer for the next purchase, and 90 percent of the usual price
    // rise.
    EXPECT_EQ(SaveSystem::saveData.playerData.priceInflationData, PriceUpgradeData(150, 90));

    // More than twice the reward panel's 0.25 s fade, so the panel is fully open before it is
    // closed.
    world.StepSeconds(0.6f);
    EXPECT_FALSE(Get<engine::Button>("mergeBuy").IsInteractable());  // bought: the overlay takes no presses
    Click("rewardCloseButton");
    // A little longer than the 0.25 s fade out. A panel at alpha 0 that still blocked raycasts
    // would swallow the presses meant for the menu behind it.
    world.StepSeconds(0.3f);
    EXPECT_FALSE(Get<engine::CanvasGroup>("rewardPanel").blocksRaycasts);
}

}  // namespace
