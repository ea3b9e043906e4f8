// The panel that tells the player an unreadable save was set aside: once a run, with where it went.
#include <gtest/gtest.h>

#include "FrameTestSupport.h"
#include "engine/core/Entity.h"
#include "engine/ui/UIText.h"
#include "game/frame/SaveNoticeController.h"
#include "game/frame/SaveSystem.h"
#include "support/FileSizeLimit.h"
#include "support/TestWorld.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

class SaveNoticeTest : public test::FrameTest {
protected:
    // A scene with the notice, its panel hidden as in content; returns the panel.
    engine::Entity& LoadScene() {
        // Filled in while LoadWith runs the builder, which has happened by the time the panel is
        // returned.
        engine::Entity* panel = nullptr;
        world.LoadWith([&](engine::Scene& s) {
            auto& notice = s.CreateEntity("notice").AddComponent<SaveNoticeController>();
            panel = &s.CreateEntity("panel", &notice.GetNode());
            // The references are set before the first frame, in which the notice decides whether
            // to show its panel.
            notice.panel = panel;
            notice.messageText = &s.CreateEntity("text", &panel->GetNode()).AddComponent<engine::UIText>();
            notice.titleText = &s.CreateEntity("title", &panel->GetNode()).AddComponent<engine::UIText>();
            panel->SetActive(false);
            text = notice.messageText;
            title = notice.titleText;
        });
        world.Step();
        return *panel;
    }

    // Hides the base fixture's world pointer: the scenes of these tests are loaded and stepped in
    // this one.
    test::TestWorld world;
    // Both labels belong to the scene loaded last; LoadScene points them at new ones.
    engine::UIText* text = nullptr;
    engine::UIText* title = nullptr;
};

TEST_F(SaveNoticeTest, AnUnreadableSaveIsToldOnceARunWithWhereItWasKept) {
    // The cut-off JSON cannot be parsed, so loading moves it aside under a numbered name next to
    // the save.
    test::WriteFile(SaveFile(), "{broken");
    SaveSystem::LoadSaveData();
    EXPECT_EQ(SaveSystem::Status().oldSave, data.path / "save.json.corrupt-1");

    engine::Entity& panel = LoadScene();
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(title->text, "Old save not read");
    EXPECT_NE(text->text.find("could not be read"), std::string::npos);
    EXPECT_NE(text->text.find("save.json.corrupt-1"), std::string::npos);
    EXPECT_FALSE(LoadScene().ActiveSelf()) << "the next scene of the same run says nothing more";

    // A run that reads its save has nothing to tell.
    SaveSystem::LoadSaveData();
    EXPECT_TRUE(SaveSystem::Status().oldSave.empty());
    EXPECT_FALSE(LoadScene().ActiveSelf());
}

TEST_F(SaveNoticeTest, AWriteThatFailsDuringPlayIsToldWithWhy) {
    SaveSystem::LoadSaveData();
    // The scene is loaded while saving still works, so the notice has to discover the failure
    // during play.
    engine::Entity& panel = LoadScene();
    SaveSystem::SetBackgroundWrites(true);
    {
        test::FileSizeLimit diskFull(16);
        SaveSystem::saveData.playerData.playerCurrencySaveData.currentGems = 9;
        SaveSystem::Save();
        SaveSystem::WaitForWrites();
    }
    ASSERT_FALSE(SaveSystem::Status().saving);
    EXPECT_FALSE(panel.ActiveSelf()) << "looked at once a second";
    // 1.1 s takes the notice past its next look at the save status.
    world.StepSeconds(1.1f);
    EXPECT_TRUE(panel.ActiveSelf());
    EXPECT_EQ(title->text, "Progress not saved");
    // The message must quote the actual reason; its first ten characters are enough to tell.
    EXPECT_NE(text->text.find(SaveSystem::Status().reason.substr(0, 10)), std::string::npos) << text->text;
    SaveSystem::SetBackgroundWrites(false);
}

TEST(SaveNoticeText, LongPathsBreakIntoReadableLines) {
    // A line breaks after a slash, which stays, or at a space, which is dropped.
    // "/home/player/.local/share/" is exactly 26 characters and fits; "BubbleSiege/" and the file
    // name would make 31, so they part. "three four" is 10, one over the width of 9. With nowhere
    // to break, the text is cut at the width, as in "abcde".
    const std::vector<std::tuple<std::string, std::size_t, std::string>> cases = {
        {"short", 10, "short"},
        {"/home/player/.local/share/BubbleSiege/save.json.corrupt-1", 26,
         "/home/player/.local/share/\nBubbleSiege/\nsave.json.corrupt-1"},
        {"one two three four", 9, "one two\nthree\nfour"},
        {"abcdefghijkl", 5, "abcde\nfghij\nkl"},
    };
    for (const auto& [text, width, wrapped] : cases) EXPECT_EQ(SaveNoticeController::Wrap(text, width), wrapped) << text;
}

}  // namespace
