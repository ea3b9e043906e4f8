// Live reload: a good edit rebuilds the running scene, a broken one keeps it and shows the problems.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/content/Content.h"
#include "engine/content/ContentWatcher.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"
#include "support/TestWorld.h"

namespace {

namespace fs = std::filesystem;

// Carries one number from the content files into the scene, so a test can tell from the number
// which version of a file was loaded.
class Dial : public engine::Component {
public:
    int value = 0;
    // Ties the JSON key to the member and its type; the int is why a value of "x" makes a scene
    // file fail to load.
    static void Describe(engine::TypeBuilder<Dial>& t) { t.Field("value", &Dial::value); }
};
ENGINE_REGISTER_COMPONENT(Dial)

class ContentWatcherTest : public testing::Test {
protected:
    // The files come first, then the watcher, then the scene, because the load reads from the root
    // and the watcher has to be running when Room starts.
    void SetUp() override {
        fs::create_directories(root.path / "scenes");
        fs::create_directories(root.path / "templates");
        engine::Content::SetRoot(root.path);  // for this world's run
        Write("templates/Knob.json", R"({"id": "knob", "components": [{"type": "Dial", "value": 7}]})");
        // No entity of Room refers to this template, so a change to it must not cause a reload.
        Write("templates/Unused.json", R"({"id": "unused"})");
        Write("scenes/Room.json", R"({"entities": [{"id": "a", "components": [{"type": "Dial", "value": 1}]},
                                                   {"id": "k", "template": "Knob"}]})");
        world.Engine().AddModule(watcher);
        // Reads Room.json each time it runs and keeps nothing parsed, so building the scene again
        // picks up the latest text. The error list is dropped here; the tests read theirs from the
        // watcher.
        engine::SceneManager::AddScene("Room", [](engine::Scene& scene) {
            std::vector<std::string> errors;
            return engine::Content::LoadSceneFile(engine::Content::ScenePath("Room"), scene, errors);
        });
        world.Load("Room");
        world.Step();  // the watcher notes the files of the new scene
    }

    // Writes a file and moves its time on, so that a change within the clock's resolution is seen.
    void Write(const std::string& file, const std::string& text) {
        const fs::path path = root.path / file;
        // The temporary stream closes before the time is set; a later flush would put the file's
        // time back to now.
        std::ofstream(path) << text;
        // Each write is dated one second further ahead than the one before: SetUp uses +1, +2 and
        // +3, so a test's first edit gets +4 and differs even within the same clock tick.
        fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(++writes));
    }
    // Gives -1 when the entity or its Dial is missing, a number that none of the files use.
    int Value(const char* entity) {
        engine::Entity* e = world.Scene().Find(entity);
        return e && e->GetComponent<Dial>() ? e->GetComponent<Dial>()->value : -1;
    }

    // Declared first and so destroyed last: the folder is still there while the world and the
    // watcher shut down.
    test::TempFolder root;
    int writes = 0;
    test::TestWorld world;
    engine::ContentWatcher watcher;
    engine::LogCapture log;
};

TEST_F(ContentWatcherTest, AGoodEditReloadsABrokenOneKeepsTheOldSceneUntilTheNextGoodSave) {
    Write("scenes/Room.json", R"({"entities": [{"id": "a", "components": [{"type": "Dial", "value": 2}]},
                                              {"id": "k", "template": "Knob"}]})");
    // A direct Poll looks at the files at once, without the wait that applies when the world is
    // stepped.
    watcher.Poll();
    EXPECT_EQ(log.Count("Reloaded scene \"Room\""), 1);
    EXPECT_EQ(Value("a"), 2);

    // Kept to show that a broken edit leaves the same scene object running, not a rebuilt one that
    // happens to hold the same value.
    engine::Scene* running = &world.Scene();
    // The first text is valid JSON with a value of the wrong type; the second breaks off in the
    // middle.
    for (const char* broken : {R"({"entities": [{"id": "a", "components": [{"type": "Dial", "value": "x"}]}]})",
                               R"({"entities": [{"id": "a", )"}) {
        // Drops the earlier reload line, which would otherwise be counted below.
        log.Clear();
        Write("scenes/Room.json", broken);
        watcher.Poll();
        EXPECT_EQ(&world.Scene(), running) << broken;
        EXPECT_EQ(Value("a"), 2);
        EXPECT_EQ(log.Count("Reloaded scene"), 0);
        // Still one on the second pass: a new problem replaces the old one. It is an ASSERT
        // because the lines below read the first element.
        ASSERT_EQ(watcher.Problems().size(), 1u);
        const std::string file = (root.path / "scenes" / "Room.json").string();
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // problem begins with the full path.
        EXPECT_EQ(watcher.Problems()[0].rfind(file + ": ", 0), 0u) << watcher.Problems()[0];
        EXPECT_TRUE(log.Contains(watcher.Problems()[0]));
        EXPECT_TRUE(watcher.Panel().Shown());
        EXPECT_EQ(watcher.Panel().Text().find(root.path.string()), std::string::npos);  // paths shown under the data folder
        EXPECT_NE(watcher.Panel().Text().find("\nscenes/Room.json: "), std::string::npos) << watcher.Panel().Text();
        world.Step();
    }

    log.Clear();
    Write("scenes/Room.json", R"({"entities": [{"id": "a", "components": [{"type": "Dial", "value": 3}]},
                                              {"id": "k", "template": "Knob"}]})");
    watcher.Poll();
    EXPECT_EQ(log.Count("Reloaded scene \"Room\""), 1);
    EXPECT_EQ(Value("a"), 3);
    EXPECT_FALSE(watcher.Panel().Shown());
    EXPECT_TRUE(watcher.Problems().empty());
}

TEST_F(ContentWatcherTest, ATemplateEditReloadsTheSceneThatUsesItAndNoOther) {
    Write("templates/Unused.json", R"({"id": "unused", "name": "Still unused"})");
    watcher.Poll();
    EXPECT_EQ(log.Count("Reloaded scene"), 0);

    Write("templates/Knob.json", R"({"id": "knob", "components": [{"type": "Dial", "value": 8}]})");
    watcher.Poll();
    EXPECT_EQ(log.Count("Reloaded scene \"Room\""), 1);
    // The lookup uses the id from the template, not the "k" that Room gives the instance.
    EXPECT_EQ(Value("knob"), 8);
}

TEST_F(ContentWatcherTest, ATemplateThatBecomesALinkInALoopIsReportedAsSuch) {
    fs::remove(root.path / "templates" / "Knob.json");
    // The target is relative to the link's own folder, so the link points at itself. The text in
    // brackets below is the system's message for such a loop.
    fs::create_symlink("Knob.json", root.path / "templates" / "Knob.json");
    watcher.Poll();
    EXPECT_EQ(log.Count("Reloaded scene"), 0);
    ASSERT_EQ(watcher.Problems().size(), 1u);
    EXPECT_NE(watcher.Problems()[0].find("Knob.json: cannot be read (Too many levels of symbolic links)"), std::string::npos)
        << watcher.Problems()[0];
}

TEST_F(ContentWatcherTest, PollsAFewTimesASecondOfRealTime) {
    Write("scenes/Room.json", R"({"entities": [{"id": "a", "components": [{"type": "Dial", "value": 5}]}]})");
    // Two steps make 0.2 s, short of the 0.25 s between looks; the third makes 0.3 s and the edit
    // is seen.
    world.Step(1, 0.1f);
    world.Step(1, 0.1f);
    EXPECT_EQ(log.Count("Reloaded scene"), 0);  // the last look was under a quarter of a second ago
    world.Step(1, 0.1f);
    EXPECT_EQ(log.Count("Reloaded scene \"Room\""), 1);
    EXPECT_EQ(Value("a"), 5);
}

TEST(ProblemPanel, WrapsLongProblemsAndSaysHowManyDidNotFit) {
    // The limits are 24 characters a line and 7 lines. "a.json: entity 'wall':" has 22, so "field"
    // moves to a new line indented by two; that line has 16, and "expected" would make it 25.
    // Title, spacer, three lines for a.json and one for b.json make six, and the seventh gives the
    // count of what is left.
    const std::string text = engine::ProblemPanel::Format(
        "Title", {"a.json: entity 'wall': field 'speed': expected a number", "b.json: short", "c.json: gone"}, 24, 7);
    EXPECT_EQ(text, "Title\n \na.json: entity 'wall':\n  field 'speed':\n  expected a number\nb.json: short\n... and 1 more");
}

}  // namespace
