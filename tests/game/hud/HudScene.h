/*
 * Builds a playable HUD in memory for each test. SetUp resets the player's save data and hooks a
 * fake launcher into the static ShooterController events, Build creates the scene, and the test
 * body then steps world itself. Build must come before any use of canvas, hud or slots, which stay
 * null or empty until its load callback fills them. Slots read their upgrades from the save on the
 * first frame, so a test changes save values before its first step. Flying and SavedGems let a
 * test inspect the icons in flight and the written save.
 */
#pragma once
// A small battle HUD built from code: camera, canvas, counters, the coin and gem icon templates,
// purchase slots, the unit icon template and a stand-in launcher. The save record is reset for
// every test and written into a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Storage.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/frame/SaveSystem.h"
#include "game/hud/CoinUIController.h"
#include "game/hud/UIManager.h"
#include "game/hud/UnitUIGamePlaySlotController.h"
#include "game/hud/UnitUIMovingClone.h"
#include "game/shooting/ShooterController.h"
#include "support/GameWorld.h"

using namespace game;

namespace hudtest {

// Serves the launcher's hooks: its launch point and the units it was asked to load.
struct Launcher {
    engine::Node* launchPoint = nullptr;
    // One entry per call in call order, so buying the same type twice leaves two entries.
    std::vector<BubbleType> loaded;
    engine::Node* ReturnLaunchPoint() { return launchPoint; }
    void OnBuyUnit(BubbleType type) { loaded.push_back(type); }
};

// Aggregate initialisation follows the field order, so a test lists values from the left and keeps
// the defaults for the rest: {Dagger, 10} still rises 15 % per purchase and falls by 1 once a
// second.
struct SlotSetup {
    BubbleType type = BubbleType::Dagger;
    int price = 10;
    int risePercent = 15;
    int decreaseValue = 1;
    float decreaseRate = 1.0f;
};

inline UnitSaveData Unit(BubbleType type, bool unlocked) {
    UnitSaveData u;
    u.bubbleType = type;
    u.isUnlocked = unlocked;
    return u;
}

// Drops both the status and the error text, so callers must cope with empty or partial content
// themselves, as SavedGems does.
inline std::string ReadFile(const std::filesystem::path& file) {
    std::string text, error;
    engine::Storage::ReadText(file, text, error);
    return text;
}

class HudTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;
    static constexpr float kCoinFlight = 0.5f;  // VFXDuration of both icon templates
    static constexpr float kUnitFlight = 0.4f;  // VFXDuration of the unit icon

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The suite and test name give each test its own folder, and wiping it first keeps a save
        // from an earlier run from being read as this test's result.
        dataFolder = std::filesystem::path(::testing::TempDir()) / "hud_tests" /
                     (std::string(info->test_suite_name()) + "." + info->name());
        std::filesystem::remove_all(dataFolder);
        engine::Storage::SetDataFolder(dataFolder);

        // The save record is static and outlives the test. Only the playerData fields assigned
        // below are reset, so a test that changes other parts of saveData must put them back
        // itself.
        auto& player = SaveSystem::saveData.playerData;
        player.levelSaveData = LevelSaveData(3, 3, 10);
        player.playerCurrencySaveData = PlayerCurrencySaveData(0, 50);
        player.unitsList = {Unit(BubbleType::Dagger, true), Unit(BubbleType::Spear, true),
                            Unit(BubbleType::Sword, false)};
        // A value of 100 leaves the slot setup as written: 15 % stays 15 %, and a whole-number
        // rate keeps its value. A fractional rate would still be rounded.
        player.priceInflationData = PriceUpgradeData(100, 100);
        player.priceRecoveryData = PriceUpgradeData(100, 100);

        launcher.launchPoint = nullptr;
        // The events are static and keep a pointer to this fixture's launcher. TearDown must
        // remove the same method and object pairs, or the next test would call into a destroyed
        // fixture.
        ShooterController::e_ReturnLaunchPoint.Add<&Launcher::ReturnLaunchPoint>(&launcher);
        ShooterController::e_OnBuyUnit.Add<&Launcher::OnBuyUnit>(&launcher);
    }

    void TearDown() override {
        ShooterController::e_ReturnLaunchPoint.Remove<&Launcher::ReturnLaunchPoint>(&launcher);
        ShooterController::e_OnBuyUnit.Remove<&Launcher::OnBuyUnit>(&launcher);
    }

    // Parents the label to the canvas, so canvas has to be set before the first call; Slot has the
    // same precondition.
    engine::UIText& Text(engine::Scene& s, const std::string& name, glm::vec3 at) {
        engine::Entity& e = s.CreateEntity(name, &canvas->GetNode());
        e.GetNode().SetLocalPosition(at);
        return e.AddComponent<engine::UIText>();
    }

    CoinUIController& Icon(engine::Scene& s, engine::Entity& templates, const std::string& name, bool isMoney) {
        engine::Entity& e = s.CreateEntity(name, &templates.GetNode());
        e.AddComponent<engine::UIImage>().sprite = isMoney ? "ui/coin" : "ui/gem";
        auto& coin = e.AddComponent<CoinUIController>();
        coin.VFXDuration = kCoinFlight;
        coin.startScale = 0.5f;
        coin.scaleUI = 1.5f;
        coin.isMoney = isMoney;
        return coin;
    }

    // Slots stand in a row 240 apart: indices 0, 1 and 2 land at x = 180, 420 and 660. The price
    // given here is the base that later recovery returns to.
    UnitUIGamePlaySlotController& Slot(engine::Scene& s, const SlotSetup& setup, int index) {
        engine::Entity& e = s.CreateEntity("slot" + std::to_string(index), &canvas->GetNode());
        e.GetNode().SetLocalPosition({180.0f + 240.0f * static_cast<float>(index), 150.0f, 0.0f});
        auto& slot = e.AddComponent<UnitUIGamePlaySlotController>();
        slot.bubbleType = setup.type;
        slot.price = setup.price;
        slot.priceIncreasePercentage = setup.risePercent;
        slot.priceDecreaseValue = setup.decreaseValue;
        slot.priceDecreaseRate = setup.decreaseRate;
        slot.enabledSprite = "ui/slot_on";
        slot.disabledSprite = "ui/slot_off";
        slot.priceColor = {1, 1, 1, 1};
        slot.highPriceColor = {1, 0, 0, 1};
        slot.button = &e.AddComponent<engine::Button>();
        slot.slotImage = &e.AddComponent<engine::UIImage>();
        engine::Entity& icon = s.CreateEntity("icon", &e.GetNode());
        icon.GetNode().SetLocalPosition({0.0f, 20.0f, 0.0f});
        slot.iconImage = &icon.AddComponent<engine::UIImage>();
        engine::Entity& label = s.CreateEntity("price", &e.GetNode());
        slot.priceText = &label.AddComponent<engine::UIText>();
        return slot;
    }

    // Builds and loads the HUD; the first frame (Start) has not run yet.
    void Build(int startMoney, std::vector<SlotSetup> slotSetups = {}, int editorGems = 0) {
        // The arguments are captured by value, so the callback works on its own copies and does
        // not depend on the lifetime of Build's parameters.
        world.LoadWith([this, startMoney, slotSetups, editorGems](engine::Scene& s) {
            s.CreateEntity("Main Camera").AddComponent<engine::Camera>();
            engine::Entity& launchPoint = s.CreateEntity("LaunchPoint");
            launchPoint.GetNode().SetLocalPosition({0.0f, -7.0f, 0.0f});
            launcher.launchPoint = &launchPoint.GetNode();

            canvas = &s.CreateEntity("Canvas");
            canvas->AddComponent<engine::Canvas>();
            // The templates hang under their own inactive node instead of the canvas, so Flying,
            // which walks the canvas's children, does not count them as icons in flight.
            engine::Entity& templates = s.CreateEntity("templates");
            templates.SetActive(false);

            engine::Entity& hudEntity = s.CreateEntity("HUD", &canvas->GetNode());
            hud = &hudEntity.AddComponent<UIManager>();
            hud->canvasSpace = &canvas->GetNode();
            // This is the balance before the first frame. Past the first round of levels it is
            // scaled there together with the prices, so 100 can become 200.
            hud->money = startMoney;
            hud->gems = editorGems;
            hud->levelText = &Text(s, "level", {540, 1850, 0});
            hud->moneyText = &Text(s, "money", {200, 1750, 0});
            hud->gemsText = &Text(s, "gems", {800, 1750, 0});
            engine::Entity& coinTarget = s.CreateEntity("coinTarget", &canvas->GetNode());
            coinTarget.GetNode().SetLocalPosition({100.0f, 1750.0f, 0.0f});
            hud->coinUITarget = &coinTarget.GetNode();
            engine::Entity& gemTarget = s.CreateEntity("gemTarget", &canvas->GetNode());
            gemTarget.GetNode().SetLocalPosition({700.0f, 1750.0f, 0.0f});
            hud->gemUITarget = &gemTarget.GetNode();
            hud->coinTemplate = &Icon(s, templates, "coin", true);
            hud->gemTemplate = &Icon(s, templates, "gem", false);

            engine::Entity& clone = s.CreateEntity("unitClone", &templates.GetNode());
            auto& moving = clone.AddComponent<UnitUIMovingClone>();
            moving.VFXDuration = kUnitFlight;
            moving.startScale = 1.0f;
            moving.midScale = 1.4f;
            moving.endScale = 0.8f;
            moving.unitImage = &clone.AddComponent<engine::UIImage>();
            // Filled in enum order, so the sprite at index k belongs to the BubbleType with value
            // k. A skipped or reordered entry would shift the pictures of the types after it.
            for (int k = 0; k < kBubbleTypeCount; ++k)
                moving.unitSprites.push_back("units/" + std::string(BubbleTypeName(static_cast<BubbleType>(k))));
            hud->unitUIMovingClone = &moving;
            engine::Entity& unitTarget = s.CreateEntity("unitTarget", &canvas->GetNode());
            hud->unitTargetTransfrom = &unitTarget.GetNode();

            // Clearing first drops pointers into an earlier scene if Build runs again. The order
            // follows slotSetups, so slots[i] is the slot made from slotSetups[i].
            slots.clear();
            for (size_t i = 0; i < slotSetups.size(); ++i) slots.push_back(&Slot(s, slotSetups[i], static_cast<int>(i)));
            hud->unitUISlots = slots;
        });
    }

    // Entities under the canvas carrying a component of type T (flying icons).
    template <class T>
    std::vector<T*> Flying() {
        // Looks at direct children only. Entities already marked destroyed can still be listed
        // there, so they are filtered out before the component lookup, as are inactive ones.
        std::vector<T*> found;
        for (engine::Node* child : canvas->GetNode().Children())
            if (!child->GetEntity().IsDestroyed() && child->GetEntity().ActiveSelf())
                if (T* t = child->GetEntity().template GetComponent<T>()) found.push_back(t);
        return found;
    }

    // The gems in the save file as last written (none without a file).
    int SavedGems() {
        // Saves may still be on their way to disk; without this wait the parse below could see an
        // older file or none.
        SaveSystem::WaitForWrites();
        // With exceptions turned off, bad or empty text yields a discarded value, which is not an
        // object, so the result is 0. A valid file that lacks the gems path also gives 0, through
        // the default below.
        const nlohmann::json saved = nlohmann::json::parse(ReadFile(SaveSystem::SavePath()), nullptr, false);
        if (!saved.is_object()) return 0;
        return saved.value(nlohmann::json::json_pointer("/playerData/playerCurrencySaveData/currentGems"), 0);
    }

    test::GameWorld world;
    std::filesystem::path dataFolder;
    Launcher launcher;
    // Non-owning pointers into the scene held by world; they are usable only after Build.
    engine::Entity* canvas = nullptr;
    UIManager* hud = nullptr;
    std::vector<UnitUIGamePlaySlotController*> slots;
};

}  // namespace hudtest
