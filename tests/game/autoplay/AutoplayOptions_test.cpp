// The built-in player's command-line options: their values, and the checks of --levels and --policy.
#include <gtest/gtest.h>

#include "game/autoplay/AutoplayOptions.h"

using namespace game;

namespace {

// Parses argument lists against the descriptions that AutoplayOptions supplies, so a bad value is
// already refused by the parse, as text in the error field. AutoplayOptions::From then turns an
// accepted command line into typed options. One test reads the values back, the other compares
// whole error messages.
engine::CommandLine Parse(const std::vector<std::string>& args) {
    return engine::CommandLine::Parse(args, AutoplayOptions::Describe());
}

TEST(AutoplayOptionsTest, ReadsEveryOptionGivenAndLeavesTheRestUnset) {
    engine::CommandLine cl = Parse({"--autoplay", "--career", "12", "--policy", "hoard", "--careers", "3",
                                    "--forbid", "Spear", "--jobs", "2", "--seed", "7"});
    ASSERT_EQ(cl.error, "");
    AutoplayOptions o = AutoplayOptions::From(cl);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.career, 12);
    EXPECT_EQ(o.policy, "hoard");
    EXPECT_EQ(o.careers, 3);
    EXPECT_EQ(o.forbid, "Spear");
    EXPECT_EQ(o.jobs, 2);
    // False only if neither option holds a value, which keeps an option left out apart from one
    // that was given.
    EXPECT_FALSE(o.levels || o.runs);
    EXPECT_EQ(cl.seed, 7u);

    // A second list covers the two options missing from the first.
    o = AutoplayOptions::From(Parse({"--autoplay", "--levels", "2-15", "--runs", "4"}));
    EXPECT_EQ(o.levels, "2-15");
    EXPECT_EQ(o.runs, 4);
    EXPECT_FALSE(AutoplayOptions::From(Parse({"--headless"})).autoplay);
}

TEST(AutoplayOptionsTest, BadValuesAreReportedWithTheOptionName) {
    // The messages are compared in full, so rewording one means changing it here too. 99999999999
    // does not fit in 32 bits and must be refused, not wrapped; 10001 and 1025 are one past their
    // limits.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--levels", "3-1"}, "--levels: expected A-B with 1 <= A <= B, found \"3-1\""},
        {{"--levels", "0-4"}, "--levels: expected A-B with 1 <= A <= B, found \"0-4\""},
        {{"--levels", "5"}, "--levels: expected A-B with 1 <= A <= B, found \"5\""},
        {{"--levels", "1-99999999999"}, "--levels: expected A-B with 1 <= A <= B, found \"1-99999999999\""},
        {{"--policy", "save"}, "--policy: expected spend or hoard, found \"save\""},
        {{"--runs", "0"}, "--runs: \"0\" is not a whole number from 1 to 100000"},
        {{"--careers", "10001"}, "--careers: \"10001\" is not a whole number from 1 to 10000"},
        {{"--jobs", "1025"}, "--jobs: \"1025\" is not a whole number from 1 to 1024"},
        {{"--forbid"}, "--forbid needs a value"},
    };
    for (const auto& [args, error] : cases) {
        SCOPED_TRACE(args.front());
        EXPECT_EQ(Parse(args).error, error);
    }
}

}  // namespace
