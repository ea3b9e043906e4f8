/*
 * Describes the built-in player's options to the engine's command-line parser and turns what it
 * parsed into typed values. Describe supplies the table with number ranges and check functions,
 * and From later looks up the same names in the parsed map. An option that was not given stays
 * nullopt, so a caller can tell it from one that was given.
 */
#include "game/autoplay/AutoplayOptions.h"

#include <charconv>

namespace game {

namespace {
// The whole text must be the number: "12x" fails because p stops before the end, and an empty or
// overflowing text fails through ec.
bool ParseLevel(const std::string& text, int& out) {
    const char* e = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), e, out);
    return ec == std::errc() && p == e && out >= 1 && out <= 100000;
}

std::string CheckLevels(const std::string& text) {
    // The split is at the first dash, so "3-7" gives 3 and 7, while "-3-7" fails on its empty
    // first part and "3-5-7" on the rest "5-7".
    size_t dash = text.find('-');
    int from = 0, to = 0;
    if (dash == std::string::npos || !ParseLevel(text.substr(0, dash), from) ||
        !ParseLevel(text.substr(dash + 1), to) || to < from)
        return "expected A-B with 1 <= A <= B, found \"" + text + "\"";
    return "";
}

std::string CheckPolicy(const std::string& text) {
    if (text == "spend" || text == "hoard") return "";
    return "expected spend or hoard, found \"" + text + "\"";
}

// Repeats no range check; the limits stand in the table of Describe.
std::optional<int> Number(const engine::CommandLine& c, const char* name) {
    auto it = c.extra.find(name);
    if (it == c.extra.end()) return std::nullopt;
    int n = 0;
    std::from_chars(it->second.data(), it->second.data() + it->second.size(), n);  // checked by the parse
    return n;
}

std::optional<std::string> Text(const engine::CommandLine& c, const char* name) {
    auto it = c.extra.find(name);
    if (it == c.extra.end()) return std::nullopt;
    return it->second;
}
}  // namespace

// Built on the first call and kept, so the reference stays valid. The names must match those From
// looks up.
const std::vector<engine::CommandLine::Option>& AutoplayOptions::Describe() {
    static const std::vector<engine::CommandLine::Option> options = {
        {"--autoplay", "", "let the built-in player play"},
        {"--levels", "A-B", "autoplay: the battles to play (headless)", 0, 0, CheckLevels},
        {"--runs", "N", "autoplay: runs per battle", 1, 100000},
        {"--career", "N", "autoplay: play N battles from a fresh save, through the menu (headless)", 1, 100000},
        {"--policy", "P", "autoplay career: spend (buys in the menu) or hoard (never spends)", 0, 0, CheckPolicy},
        {"--careers", "C", "autoplay: C careers, seeds S, S+1, ...", 1, 10000},
        {"--forbid", "KIND", "autoplay career: never buy KIND in the store (Spear, Sword, ...)"},
        {"--jobs", "J", "autoplay: battles or careers at once (default: the number of cores)", 1, 1024},
    };
    return options;
}

AutoplayOptions AutoplayOptions::From(const engine::CommandLine& c) {
    AutoplayOptions o;
    // A plain switch: its presence in the map counts, not its text.
    o.autoplay = c.extra.count("--autoplay") > 0;
    o.levels = Text(c, "--levels");
    o.runs = Number(c, "--runs");
    o.career = Number(c, "--career");
    o.careers = Number(c, "--careers");
    o.policy = Text(c, "--policy");
    o.forbid = Text(c, "--forbid");
    o.jobs = Number(c, "--jobs");
    return o;
}

}  // namespace game
