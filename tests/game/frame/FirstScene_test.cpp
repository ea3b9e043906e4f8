#include "game/frame/FirstScene.h"

#include "FrameTestSupport.h"
#include "engine/core/Log.h"
#include "game/frame/Startup.h"
#include "support/TestWorld.h"

using namespace game;

namespace {

class FirstSceneTest : public test::FrameTest {
protected:
    // The build list of a real run: the shipped routing scene, then stubs of the menu and the first battle.
    void BuildWorld() {
        StartRun();
        game::InstallStartup();
        world->AddSceneJson("First", nlohmann::json::parse(test::ReadFile(engine::Content::ScenePath("First"))));
        world->AddScene("MainMenu", [](engine::Scene&) {});
        world->AddScene("Level 1", [](engine::Scene&) {});
    }
};

TEST_F(FirstSceneTest, RoutesByWhetherTheTutorialIsFinished) {
    struct Case {
        const char* saveFile;  // null: no file (a first run)
        const char* scene;
    };
    const Case cases[] = {
        {nullptr, "Level 1"},
        {R"({"finishedTutorial":false})", "Level 1"},
        {R"({"finishedTutorial":true})", "MainMenu"},
        {R"({"finishedTutorial":tr)", "Level 1"},  // unreadable: the template stands
    };
    for (const Case& c : cases) {
        std::filesystem::remove(SaveFile());
        if (c.saveFile) test::WriteFile(SaveFile(), c.saveFile);
        // Case two, for example, starts with true left in memory while its file says false, so
        // only a real load leads to "Level 1".
        SaveSystem::saveData.finishedTutorial = !SaveSystem::saveData.finishedTutorial;  // stale state must not count
        BuildWorld();
        engine::LogCapture log;
        world->Load("First");
        world->Step(2);
        EXPECT_EQ(world->Scene().Name(), c.scene) << (c.saveFile ? c.saveFile : "no file");
        EXPECT_TRUE(log.Contains(std::string("Loaded scene \"") + c.scene + "\""));
        EXPECT_TRUE(world->loadErrors.empty());
        // Destroyed here because BuildWorld constructs the next world before its assignment would
        // drop the old one.
        world.reset();
    }
}

TEST_F(FirstSceneTest, SaveRecordLoadsOncePerRun) {
    test::WriteFile(SaveFile(), R"({"finishedTutorial":true,"playerData":{"levelSaveData":{"fakeLevel":6}}})");
    BuildWorld();
    world->Load("First");
    world->Step(2);
    ASSERT_EQ(world->Scene().Name(), "MainMenu");
    EXPECT_EQ(SaveSystem::saveData.playerData.levelSaveData.fakeLevel, 6);
    SaveSystem::saveData.playerData.levelSaveData.fakeLevel = 7;  // changed in play, not yet saved
    world->Load("Level 1");
    world->Load("First");
    // The file still holds 6, so a second read on the way through "First" would bring 6 back.
    EXPECT_EQ(SaveSystem::saveData.playerData.levelSaveData.fakeLevel, 7);
}

}  // namespace
