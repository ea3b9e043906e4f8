// The small button components of the frame, reached by name as the buttons of scene files reach them.
#include "FrameTestSupport.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "game/frame/HomeButtonController.h"
#include "game/frame/PauseMenuController.h"
#include "game/frame/PlayButtonController.h"
#include "game/frame/RestartButtonController.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

class MenuButtonsTest : public test::FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        world->AddScene("MainMenu", [](engine::Scene&) {});
        world->AddScene("Battle", [](engine::Scene& s) {
            s.CreateEntity("GameManager").AddComponent<GameManager>();
            engine::Entity& buttons = s.CreateEntity("Buttons");
            // All three buttons share one entity, so Press has to pick the component by its type.
            buttons.AddComponent<PlayButtonController>();
            buttons.AddComponent<RestartButtonController>();
            buttons.AddComponent<HomeButtonController>();
            engine::Entity& pause = s.CreateEntity("PausePanel");
            pause.AddComponent<PauseMenuController>();
            // The panel starts hidden because showing it stops game time; the battle has to begin
            // at scale 1.
            pause.SetActive(false);
        });
        world->AddScene("Level 4", [](engine::Scene&) {});
    }
    // Presses a button bound to "Type.Method" on the entity `entityName`.
    void Press(const std::string& entityName, const std::string& type, const std::string& method) {
        // The lookup goes through the type registry by name, so a type or method that is not
        // registered under that name fails here. An ASSERT in this helper leaves only the helper,
        // and the calling test carries on.
        const engine::TypeInfo* info = engine::TypeRegistry::Get().Find(type);
        ASSERT_NE(info, nullptr) << type;
        const engine::MethodInfo* m = info->FindMethod(method);
        ASSERT_NE(m, nullptr) << type << "." << method;
        // Type descriptions are compared by address. The first component that matches is called
        // and ends the search, so FAIL is reached only when the entity has none of that type.
        for (const auto& c : world->Scene().Find(entityName)->Components())
            if (&c->Type() == info) return m->call(*c);
        FAIL() << "no " << type << " on " << entityName;
    }
};

TEST_F(MenuButtonsTest, ButtonsLoadTheirScenesAndSetTheTimeScale) {
    struct Case {
        const char* entity;
        const char* type;
        const char* method;
        const char* scene;
        float timeScale;
    };
    const Case cases[] = {
        {"Buttons", "PlayButtonController", "Play", "Level 4", 0.5f},
        {"Buttons", "RestartButtonController", "Restart", "Battle", 1.0f},
        {"Buttons", "HomeButtonController", "ReturnToMainMenu", "MainMenu", 1.0f},
        {"PausePanel", "PauseMenuController", "ReturnToMainMenu", "MainMenu", 1.0f},
    };
    for (const Case& c : cases) {
        // Play builds its target from this index: 4 leads to the scene "Level 4".
        SaveSystem::saveData.playerData.levelSaveData.levelIndex = 4;
        world->Load("Battle");
        // Marks the old battle as over, so that a manager surviving the restart would be noticed
        // below.
        world->Scene().Find("GameManager")->GetComponent<GameManager>()->isGameOver = true;
        // 0.5 is neither the paused nor the normal scale, so it shows who touches it: Play leaves
        // it at 0.5, the other three set it to 1.
        engine::Time::SetScale(0.5f);
        Press(c.entity, c.type, c.method);
        // Checked before the frame that changes the scene, so the scale has to be set by the press
        // itself.
        EXPECT_EQ(engine::Time::Scale(), c.timeScale) << c.type << "." << c.method;
        world->Step();
        ASSERT_EQ(world->Scene().Name(), c.scene) << c.type << "." << c.method;
        // Only Restart lands in a scene with a GameManager; for the other cases Find gives null
        // and the check is skipped.
        if (auto* gm = world->Scene().Find("GameManager")) {
            EXPECT_FALSE(gm->GetComponent<GameManager>()->isGameOver);  // a fresh battle
        }
    }
}

TEST_F(MenuButtonsTest, QuitEndsTheRunAndLeavesTimeAlone) {
    world->Load("Battle");
    engine::Time::SetScale(0.5f);
    Press("PausePanel", "PauseMenuController", "Quit");
    // Quit only leaves a request behind, so the test can go on and look at it.
    EXPECT_TRUE(engine::SceneManager::QuitRequested());
    EXPECT_EQ(engine::Time::Scale(), 0.5f);
}

TEST_F(MenuButtonsTest, PausePanelStopsGameTimeWhileShown) {
    world->Load("Battle");
    engine::Entity& panel = *world->Scene().Find("PausePanel");
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    panel.SetActive(true);
    EXPECT_EQ(engine::Time::Scale(), 0.0f);
    const float before = engine::Time::Elapsed();
    world->Step(30);
    // Exact float equality holds because 30 frames at scale 0 add nothing to the elapsed time.
    EXPECT_EQ(engine::Time::Elapsed(), before);
    panel.SetActive(false);
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
    // The panel is left showing on purpose: if unloading the battle did not restore the scale, the
    // menu would start with its time stopped.
    panel.SetActive(true);
    world->Load("MainMenu");  // leaving the scene hides the panel
    EXPECT_EQ(engine::Time::Scale(), 1.0f);
}

}  // namespace
