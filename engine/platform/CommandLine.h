#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The game's command line. Parse never exits; it reports a bad flag or value in `error`.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool validate = false;
    bool autoplay = false;
    bool stateHash = false;
    bool paused = false;  // replay: start paused, a key steps one frame
    bool frameStats = false;
    bool watch = false;  // reload the running scene when its files change
    std::optional<std::string> dataDir;
    std::optional<std::string> assets;
    std::optional<std::string> scene;
    std::optional<int> frames;
    std::optional<unsigned> seed;
    std::optional<std::string> screenshot;
    std::optional<std::string> input;
    std::optional<std::string> record;  // replay file to write
    std::optional<std::string> replay;  // replay file to play
    std::optional<std::string> contactSheet;  // PNG of the first frame of every battle
    std::optional<std::string> levels;  // autoplay: "A-B"
    std::optional<int> runs;            // autoplay: runs per level
    std::optional<int> career;          // autoplay: battles of a career from a fresh save
    std::optional<int> careers;         // autoplay: careers, of seeds S, S+1, ...
    std::optional<std::string> policy;  // autoplay careers: "spend" or "hoard"
    std::optional<std::string> forbid;  // autoplay careers: a store kind never bought
    std::optional<int> jobs;            // autoplay: battles or careers played at once
    std::string error;

    static CommandLine Parse(const std::vector<std::string>& args);
    static std::string Usage();
};

}  // namespace engine
