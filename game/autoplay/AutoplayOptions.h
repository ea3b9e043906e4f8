#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/CommandLine.h"

namespace game {

// The command-line options of the built-in player (--autoplay and what goes with it).
struct AutoplayOptions {
    bool autoplay = false;
    std::optional<std::string> levels;  // "A-B"
    std::optional<int> runs;            // runs per level
    std::optional<int> career;          // battles of a career from a fresh save
    std::optional<int> careers;         // careers, of seeds S, S+1, ...
    std::optional<std::string> policy;  // careers: "spend" or "hoard"
    std::optional<std::string> forbid;  // careers: a store kind never bought
    std::optional<int> jobs;            // battles or careers played at once

    // What the command line parses and --help lists, in this order after the engine's options.
    static const std::vector<engine::CommandLine::Option>& Describe();
    static AutoplayOptions From(const engine::CommandLine& commandLine);
};

}  // namespace game
