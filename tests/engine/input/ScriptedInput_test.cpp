// The scripted pointer file: parsing, errors with line numbers, and events fed at their frames.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "support/TestWorld.h"

namespace {

class ScriptedInputTest : public ::testing::Test {
protected:
    test::TestWorld world;  // pointer input of its own
};

TEST_F(ScriptedInputTest, GoodScriptFeedsEachEventAtItsFrame) {
    engine::ScriptedInput script;
    std::string error;
    ASSERT_TRUE(script.Parse("# aim and shoot\n"
                             "\n"
                             "2 press 540 300\r\n"
                             "  3\tmove 600.5 900   # drag\n"
                             "5 release 600.5 900\n"
                             "0 move 10 10\n",  // out of order: sorted by frame
                             "shot.txt", error))
        << error;
    // Six lines give four events: the comment and the blank line make none.
    ASSERT_EQ(script.Events().size(), 4u);
    EXPECT_EQ(script.Events()[0].frame, 0);
    // Sorting moves the event to the front but it keeps the line it was written on, counted with
    // comments and blanks.
    EXPECT_EQ(script.Events()[0].line, 6);
    EXPECT_EQ(script.Events()[1].line, 3);

    std::vector<std::string> seen;
    for (int frame = 0; frame < 7; ++frame) {
        // The script must go first: it queues the events that Input::BeginFrame then takes up, so
        // they show in the very frame they were written for.
        script.BeginFrame();
        engine::Input::BeginFrame();
        const glm::vec2 p = engine::Input::MousePosition();
        if (engine::Input::GetMouseButtonDown()) seen.push_back(std::to_string(frame) + " down");
        if (engine::Input::GetMouseButtonUp()) seen.push_back(std::to_string(frame) + " up");
        if (frame == 0) {
            EXPECT_EQ(p, glm::vec2(10, 10));
        }
        // Between the press at 2 and the release at 5 the button stays held, and the move is seen
        // without another press.
        if (frame == 3) {
            EXPECT_TRUE(engine::Input::GetMouseButton());
            EXPECT_EQ(p, glm::vec2(600.5f, 900));
        }

    }
    // One entry each: a press or release shows for a single frame, not for as long as the button
    // is held or up.
    EXPECT_EQ(seen, (std::vector<std::string>{"2 down", "5 up"}));
    // The loop runs to frame 6, one past the last event.
    EXPECT_TRUE(script.Finished());
}

TEST_F(ScriptedInputTest, BadLineIsReportedWithItsNumber) {
    struct Case {
        const char* text;
        // The start of the message only, so a case may leave out its end.
        const char* expected;
    };
    const Case cases[] = {
        {"1 press 10 10\n2 tap 10 10\n", "in.txt:2: unknown event 'tap'"},
        {"# c\n\nx press 1 1\n", "in.txt:3: the frame must be"},
        {"-1 press 1 1\n", "in.txt:1: the frame must be"},
        {"1 press 1\n", "in.txt:1: expected 'FRAME press|move|release X Y'"},
        {"1 press 1 2 3\n", "in.txt:1: expected 'FRAME press|move|release X Y'"},
        {"1 press 1 y\n", "in.txt:1: X and Y must be numbers"},
        {"1 press 1 nan\n", "in.txt:1: X and Y must be numbers"},
        {"1 press 1.5.2 3\n", "in.txt:1: X and Y must be numbers"},
        {"1 press 2000 10\n", "in.txt:1: the point is off"},
        {"99999999999 press 1 1\n", "in.txt:1: the frame must be"},
        // Raw bytes of the file are quoted escaped, never as they are.
        {"1 pr\x01\xffss 1 1\n", "in.txt:1: unknown event 'pr\\x01\\xffss'"},
        {"\x1b[2J 1 2 3\n", "in.txt:1: the frame must be a whole number 0 or more, found '\\x1b[2J'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        engine::ScriptedInput script;
        std::string error;
        EXPECT_FALSE(script.Parse(c.text, "in.txt", error));
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << error;
        EXPECT_TRUE(script.Events().empty());
    }
    engine::ScriptedInput script;
    std::string error;
    EXPECT_FALSE(script.Load("/nonexistent/input.txt", error));
    // The message must name the path that could not be read.
    EXPECT_NE(error.find("/nonexistent/input.txt"), std::string::npos);
    // Only a regular file is read: a device would never end, a folder is no script.
    for (const char* path : {"/dev/zero", "/tmp"}) {
        EXPECT_FALSE(script.Load(path, error)) << path;
        EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
    }
}

}  // namespace
