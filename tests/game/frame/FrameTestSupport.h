#pragma once
// Shared pieces of the game frame tests: a fresh data folder, a recording analytics client and
// recorders on the hooks the battle flow invokes.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "support/GameWorld.h"
#include "support/TempFolder.h"

#include "engine/content/Content.h"
#include "engine/core/Time.h"
#include "engine/platform/Analytics.h"
#include "engine/platform/Storage.h"
#include "game/frame/GameManager.h"
#include "game/frame/SaveSystem.h"
#include "game/grid/BubblesManager.h"
#include "game/hud/EndUIController.h"
#include "game/hud/UIManager.h"

using namespace game;

namespace test {


inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Records events as short texts: "level_started 3", "level_failed Danger zone Reached".
class RecordingAnalytics : public engine::IAnalytics {
public:
    std::vector<std::string> events;
    void GameplayStarted() override { events.push_back("gameplay_started"); }
    void LevelStarted(int level) override { events.push_back("level_started " + std::to_string(level)); }
    void LevelCompleted() override { events.push_back("level_completed"); }
    void LevelFailed(std::string_view reason, std::optional<float> completion) override {
        events.push_back("level_failed " + std::string(reason) + (completion ? " with share" : ""));
    }
};

// Stands in for the HUD, the unit registry and the end panel on their hooks.
struct HookRecorder {
    std::vector<std::pair<bool, int>> currencyUpdates;
    std::vector<std::pair<bool, BubbleController*>> endAllBubbles;
    std::vector<bool> endPanels;

    void UpdateCurrency(bool isMoney, int amount) { currencyUpdates.push_back({isMoney, amount}); }
    void EndAllBubbles(bool win, BubbleController* spared) { endAllBubbles.push_back({win, spared}); }
    void ShowEndPanel(bool win) { endPanels.push_back(win); }

    void Attach() {
        UIManager::e_UpdateCurrency.Add<&HookRecorder::UpdateCurrency>(this);
        BubblesManager::e_EndAllBubbles.Add<&HookRecorder::EndAllBubbles>(this);
        EndUIController::e_ShowEndPanel.Add<&HookRecorder::ShowEndPanel>(this);
    }
    void Detach() {
        UIManager::e_UpdateCurrency.Remove<&HookRecorder::UpdateCurrency>(this);
        BubblesManager::e_EndAllBubbles.Remove<&HookRecorder::EndAllBubbles>(this);
        EndUIController::e_ShowEndPanel.Remove<&HookRecorder::ShowEndPanel>(this);
    }
};

// Every frame test runs in a world of its own, with its own empty data folder, the shipped assets and
// a recording analytics client.
class FrameTest : public testing::Test {
protected:
    void SetUp() override {
        engine::Content::SetRoot(BUBBLE_SOURCE_ASSETS);
        StartRun();
    }
    void TearDown() override { world.reset(); }

    // Ends the world of the test, if any, and starts a new run in the same data folder, from `save`.
    void StartRun(SaveData save = {}) {
        world.reset();
        engine::WorldDef def;
        def.dataFolder = data.path;
        world = std::make_unique<test::GameWorld>(std::move(save), def);
        engine::Analytics::SetClient(&analytics);
    }

    std::filesystem::path SaveFile() const { return data.path / "save.json"; }

    TempFolder data;
    RecordingAnalytics analytics;
    std::unique_ptr<test::GameWorld> world;
};

}  // namespace test
