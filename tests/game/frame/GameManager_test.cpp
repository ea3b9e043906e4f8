/*
 * Runs a real GameManager in a stub battle scene and checks what the start, the end and the
 * leaving of a battle report, pay, save and load. A test sets the level record, loads the battle
 * and steps one frame, then signals the result through e_GameOver and the way out through
 * e_OnGameOver. The effects are read from the recorders, the save record and file, or the current
 * scene. Recorders and save record outlive a single case, so the loops reset what they compare.
 */
#include "game/frame/GameManager.h"

#include "FrameTestSupport.h"
#include "engine/core/Time.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

// The battle scene holds nothing but the GameManager; the hook recorder answers in place of the
// HUD, the units and the end panel.
class GameManagerTest : public test::FrameTest {
protected:
    // The base SetUp comes first because it creates the world that the scenes are added to.
    void SetUp() override {
        FrameTest::SetUp();
        world->AddScene("Battle", [](engine::Scene& s) { s.CreateEntity("GameManager").AddComponent<GameManager>(); });
        world->AddScene("MainMenu", [](engine::Scene&) {});
        hooks.Attach();
    }
    // The hooks were given a pointer to this fixture's recorder, so it is taken off them before
    // the fixture goes away.
    void TearDown() override {
        hooks.Detach();
        FrameTest::TearDown();
    }
    // Loads the battle and runs its first frame.
    GameManager& StartBattle(int levelIndex = 1, int fakeLevel = 1, int totalLevel = 15) {
        // Written before the load, because the start event sent during the battle's first frame
        // already carries fakeLevel.
        SaveSystem::saveData.playerData.levelSaveData = LevelSaveData(levelIndex, fakeLevel, totalLevel);
        world->Load("Battle");
        world->Step();
        return *world->Scene().Find("GameManager")->GetComponent<GameManager>();
    }

    test::HookRecorder hooks;
};

TEST_F(GameManagerTest, BattleStartIsReportedWithTheShownBattleNumber) {
    StartBattle(5, 17, 15);  // the scene index has wrapped; the number the player sees goes on
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"gameplay_started", "level_started 17"}));
}

TEST_F(GameManagerTest, BattleEndsOnce) {
    struct Case {
        bool firstWin;
        const char* event;
        float panelDelay;
    };
    for (const Case& c : {Case{true, "level_completed", 3.0f}, Case{false, "level_failed Danger zone Reached", 4.0f}}) {
        // Assigning an empty recorder clears its lists but keeps its address, so the handlers
        // attached in SetUp still reach it.
        hooks = {};
        analytics.events.clear();
        // Shown battle number 2 keeps the first-battle bonus out of this test.
        GameManager& gm = StartBattle(1, 2);
        auto* unit = reinterpret_cast<BubbleController*>(&gm);  // any address stands for the unit
        GameManager::e_GameOver.Invoke(c.firstWin, c.firstWin ? nullptr : unit);
        GameManager::e_GameOver.Invoke(!c.firstWin, nullptr);  // a later signal changes nothing
        EXPECT_TRUE(gm.isGameOver);
        EXPECT_EQ(gm.win, c.firstWin);
        EXPECT_EQ(analytics.events,
                  (std::vector<std::string>{"gameplay_started", "level_started 2", std::string(c.event)}));
        ASSERT_EQ(hooks.endAllBubbles.size(), 1u);
        EXPECT_EQ(hooks.endAllBubbles[0], std::make_pair(c.firstWin, c.firstWin ? nullptr : unit));

        // Stops 0.1 s short of the delay, then goes 0.1 s past it: a win is looked at after 2.9 s
        // and 3.1 s, a loss after 3.9 s and 4.1 s.
        world->StepSeconds(c.panelDelay - 0.1f);
        EXPECT_TRUE(hooks.endPanels.empty()) << c.event;
        world->StepSeconds(0.2f);
        EXPECT_EQ(hooks.endPanels, (std::vector<bool>{c.firstWin}));
        // Five more seconds would bring out a second panel if the later, opposite signal had
        // started a delay of its own.
        world->StepSeconds(5.0f);
        EXPECT_EQ(hooks.endPanels.size(), 1u);
        EXPECT_TRUE(hooks.currencyUpdates.empty());  // not the first battle: no bonus
    }
}

TEST_F(GameManagerTest, FirstBattleWinPaysTheGemBonusOnce) {
    struct Case {
        int fakeLevel;
        bool win;
        size_t bonuses;
    };
    // Both conditions are needed: battle 1 lost pays nothing, and neither does battle 2 won.
    for (const Case& c : {Case{1, true, 1}, Case{1, false, 0}, Case{2, true, 0}}) {
        hooks = {};
        StartBattle(1, c.fakeLevel);
        GameManager::e_GameOver.Invoke(c.win, nullptr);
        // The same result is signalled again; a bonus paid per signal would leave two entries for
        // the first case instead of one.
        GameManager::e_GameOver.Invoke(c.win, nullptr);
        ASSERT_EQ(hooks.currencyUpdates.size(), c.bonuses) << c.fakeLevel << c.win;
        if (c.bonuses) {
            // The false is the isMoney flag, so the 100 is booked as gems.
            EXPECT_EQ(hooks.currencyUpdates[0], std::make_pair(false, 100));
        }
    }
}

TEST_F(GameManagerTest, EndPanelWaitsForGameTime) {
    StartBattle();
    GameManager::e_GameOver.Invoke(true, nullptr);
    engine::Time::SetScale(0.0f);
    // Ten seconds of frames at scale 0 use up none of the 3 second win delay. Once the scale is 1
    // again, the full delay still has to pass, hence the 3.1 s below.
    world->StepSeconds(10.0f);
    EXPECT_TRUE(hooks.endPanels.empty());
    engine::Time::SetScale(1.0f);
    world->StepSeconds(3.1f);
    EXPECT_EQ(hooks.endPanels.size(), 1u);
}

TEST_F(GameManagerTest, MissingHudRegistryAndPanelDoNotStopTheFlow) {
    hooks.Detach();
    // The default battle is number 1, so winning it takes the flow through all three hooks the
    // recorder has just left: bonus, units and end panel.
    GameManager& gm = StartBattle();
    GameManager::e_GameOver.Invoke(true, nullptr);
    world->StepSeconds(3.1f);
    EXPECT_TRUE(gm.isGameOver);
    GameManager::e_OnGameOver.Invoke();
    world->Step();
    EXPECT_EQ(world->Scene().Name(), "MainMenu");
    // Attached again so that the Detach in TearDown has handlers to remove.
    hooks.Attach();
}

TEST_F(GameManagerTest, LeavingRecordsProgressOnlyAfterAWin) {
    struct Case {
        int levelIndex, totalLevel;
        bool win;
        int expectedIndex, expectedFake;
    };
    // levelIndex picks the scene and wraps to 5 once it has reached totalLevel, while fakeLevel
    // just counts up from 2 to 3 with a win.
    const Case cases[] = {
        {3, 10, true, 4, 3},    // one level on
        {10, 10, true, 5, 3},   // after the last level: back to level 5
        {12, 10, true, 5, 3},   // beyond the last level as well
        {3, 10, false, 3, 2},   // a loss records nothing
    };
    for (const Case& c : cases) {
        // With the old file gone, finding one after the case proves that this case wrote it.
        std::filesystem::remove(SaveFile());
        StartBattle(c.levelIndex, 2, c.totalLevel);
        GameManager::e_GameOver.Invoke(c.win, nullptr);
        GameManager::e_OnGameOver.Invoke();
        // If both presses counted, the first case would end at index 5 and shown number 4 instead
        // of 4 and 3.
        GameManager::e_OnGameOver.Invoke();  // a second press before the menu has loaded
        const LevelSaveData& level = SaveSystem::saveData.playerData.levelSaveData;
        EXPECT_EQ(level.levelIndex, c.expectedIndex) << c.levelIndex << c.win;
        EXPECT_EQ(level.fakeLevel, c.expectedFake) << c.levelIndex << c.win;
        EXPECT_EQ(std::filesystem::exists(SaveFile()), c.win);
        if (c.win) {
            EXPECT_EQ(test::ReadFile(SaveFile()), SaveSystem::ToJson(SaveSystem::saveData));
        }
        // The signal only asks for the menu; the scene changes in the next frame.
        world->Step();
        EXPECT_EQ(world->Scene().Name(), "MainMenu");
    }
}

TEST_F(GameManagerTest, ServesItsHooksOnlyWhileActive) {
    GameManager& gm = StartBattle();
    EXPECT_EQ(GameManager::e_GameOver.HandlerCount(), 1);
    // Going off and on again must leave one handler on each hook. With two, a single signal would
    // be handled twice; with none, the battle could not end.
    gm.GetEntity().SetActive(false);
    gm.GetEntity().SetActive(true);
    EXPECT_EQ(GameManager::e_GameOver.HandlerCount(), 1);
    EXPECT_EQ(GameManager::e_OnGameOver.HandlerCount(), 1);
    gm.GetEntity().SetActive(false);
    EXPECT_FALSE(GameManager::e_GameOver.IsServed());
    EXPECT_FALSE(GameManager::e_OnGameOver.IsServed());
}

}  // namespace
