/*
 * Gives each menu test its own starting state: a folder for the save file and a global save record
 * with three unit kinds, of which the first is unlocked. SetUp fills the record in memory before
 * the test builds its scene, so a test may still adjust it through SavedRecord or SetGems. Checks
 * then read either that same record or, through SavedFile, the JSON on disk, which tells a change
 * in memory from one that was really written.
 */
#pragma once
// Shared pieces of the menu tests: a fresh data folder and save record per test, small UI elements,
// and the saved file read back.
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "support/TempFolder.h"
#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/platform/Storage.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIText.h"
#include "game/frame/SaveSystem.h"
#include "support/GameWorld.h"

using namespace game;

namespace test {


// A track whose value and price grow by the given percentages.
inline UnitUpgradeSaveData Track(UpgradeType type, int level, float value, float addPercentage, int price,
                                 int priceAddPercentage) {
    UnitUpgradeSaveData t;
    t.upgradeType = type;
    t.level = level;
    t.originalValue = value;
    t.addPercentage = addPercentage;
    t.originalPrice = price;
    t.priceAddPercentage = priceAddPercentage;
    return t;
}

inline UnitSaveData Unit(BubbleType type, bool unlocked, int mergePrice = 100, bool canMerge = false) {
    UnitMergeSaveData merge;
    merge.canMerge = canMerge;
    merge.price = mergePrice;
    return UnitSaveData(type, unlocked, merge, Track(UpgradeType::DamageUpgrade, 1, 10.0f, 10.0f, 100, 50),
                        Track(UpgradeType::HealthUpgrade, 1, 100.0f, 20.0f, 15, 10),
                        Track(UpgradeType::AttackRateUpgrade, 1, 1.0f, 5.0f, 40, 25));
}

class MenuTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::Storage::SetDataFolder(data.path));
        auto& player = SaveSystem::saveData.playerData;
        // Assigning the whole list drops what an earlier test left in the static record; the order
        // fixes the indices 0, 1 and 2 that tests pass on.
        player.unitsList = {Unit(BubbleType::Dagger, true), Unit(BubbleType::Spear, false, 300),
                            Unit(BubbleType::Sword, false, 500)};
        player.priceInflationData = PriceUpgradeData(100, 100);
        player.priceRecoveryData = PriceUpgradeData(100, 100);
        SaveSystem::saveData.finishedTutorial = true;
    }

    // The save file as written, or null when there is none.
    nlohmann::json SavedFile() const {
        std::ifstream in(data.path / "save.json", std::ios::binary);
        if (!in) return nullptr;
        std::stringstream s;
        s << in.rdbuf();
        // With exceptions turned off, malformed text gives a discarded value instead of throwing.
        return nlohmann::json::parse(s.str(), nullptr, false);
    }
    // The result is a copy, since the parsed document is a temporary that ends with this
    // statement.
    nlohmann::json SavedUnit(size_t index) const { return SavedFile()["playerData"]["unitsList"][index]; }
    static int Gems() { return SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems; }
    static void SetGems(int gems) { SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems = gems; }
    static UnitSaveData& SavedRecord(size_t index) { return SaveSystem::saveData.playerData.unitsList[index]; }

    template <class T>
    static T& Make(engine::Scene& s, const std::string& name, engine::Node* parent = nullptr) {
        return s.CreateEntity(name, parent).AddComponent<T>();
    }

    // Declared before the world, so it is destroyed after it.
    TempFolder data;
    GameWorld world;
};

}  // namespace test
