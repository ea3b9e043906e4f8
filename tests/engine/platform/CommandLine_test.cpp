// Options the program describes to the engine's command line: switches, numbers in a range and
// values with a check of their own, parsed with the engine's messages and listed after its options.
#include <gtest/gtest.h>

#include "engine/platform/CommandLine.h"

namespace {

using engine::CommandLine;

// Each entry gives the name, the placeholder for the value, the help text, then the lowest and
// highest number, then a check that returns the text of its own error. The 0, 0 on --mode only
// fill the places before its check: "slow" is accepted, so no number range is applied there.
const std::vector<CommandLine::Option> kOptions = {
    {"--loud", "", "a switch"},
    {"--count", "N", "a number", 1, 10},
    {"--mode", "M", "fast or slow", 0, 0,
     [](const std::string& v) { return v == "fast" || v == "slow" ? "" : "expected fast or slow, found \"" + v + "\""; }},
    {"--a-rather-long-name", "FILE", "wider than the column"},
};

// Parsing stops at the first problem. After "medium" is refused, --bogus is not mentioned; after
// --bogus, the bad --count 0 is not reached, while the --loud read earlier stays in extra. A value
// may not be the name of another option, so "--mode --loud" counts as a missing value.
TEST(CommandLineTest, DescribedOptionsParseBesideTheEngineOnesOrReportTheFirstProblem) {
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> extra;
        std::string error;
    } cases[] = {
        {{"--loud", "--headless", "--count", "10", "--mode", "slow"}, {{"--loud", ""}, {"--count", "10"}, {"--mode", "slow"}}, ""},
        {{"--count", "0"}, {}, "--count: \"0\" is not a whole number from 1 to 10"},
        {{"--count", "3x"}, {}, "--count: \"3x\" is not a whole number from 1 to 10"},
        {{"--count"}, {}, "--count needs a value"},
        {{"--mode", "--loud"}, {}, "--mode needs a value"},
        {{"--mode", "medium", "--bogus"}, {}, "--mode: expected fast or slow, found \"medium\""},
        {{"--loud", "--bogus", "--count", "0"}, {{"--loud", ""}}, "unknown option \"--bogus\" (see --help)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        CommandLine cl = CommandLine::Parse(c.args, kOptions);
        EXPECT_EQ(cl.error, c.error);
        EXPECT_EQ(cl.extra, c.extra);
    }
    // The same switch is unknown once the descriptions are not passed in.
    EXPECT_EQ(CommandLine::Parse({"--loud"}).error, "unknown option \"--loud\" (see --help)");
}

TEST(CommandLineTest, WindowSizeIsWidthByHeightInPixels) {
    const CommandLine good = CommandLine::Parse({"--window", "1080x1920"});
    ASSERT_TRUE(good.error.empty()) << good.error;
    ASSERT_TRUE(good.window);
    EXPECT_EQ(good.window->width, 1080);
    EXPECT_EQ(good.window->height, 1920);
    EXPECT_FALSE(CommandLine::Parse({}).window);
    const std::string what = " is not WIDTHxHEIGHT in pixels, each from 64 to 16384";
    // Each text breaks one rule: a missing side, a capital X, a third number, a sign, a trailing
    // space, 10 below the minimum of 64, a twenty-digit height too big for 64 bits, a wrong
    // separator.
    for (const char* bad : {"1080", "1080x", "x1920", "1080X1920", "1080x1920x2", "-540x960", "540x960 ", "10x960",
                            "540x99999999999999999999", "540*960"}) {
        SCOPED_TRACE(bad);
        const CommandLine cl = CommandLine::Parse({"--window", bad});
        EXPECT_EQ(cl.error, "--window: \"" + std::string(bad) + "\"" + what);
        EXPECT_FALSE(cl.window);
    }
    EXPECT_EQ(CommandLine::Parse({"--window"}).error, "--window needs a value");
}

// Help starts after 22 characters: "  --count N" takes 11 and is padded with 11 spaces. The long
// name with FILE takes 27, past the column, so two spaces part it from its help.
TEST(CommandLineTest, UsageListsTheDescribedOptionsLastInTheHelpColumn) {
    const std::string plain = CommandLine::Usage("game");
    const std::string usage = CommandLine::Usage("game", kOptions);
    EXPECT_EQ(plain.rfind("Usage: game [options]\n", 0), 0u);
    EXPECT_NE(plain.find("../share/game"), std::string::npos);
    ASSERT_EQ(usage.substr(0, plain.size()), plain);
    EXPECT_EQ(usage.substr(plain.size()),
              "  --loud              a switch\n"
              "  --count N           a number\n"
              "  --mode M            fast or slow\n"
              "  --a-rather-long-name FILE  wider than the column\n");
}

}  // namespace
