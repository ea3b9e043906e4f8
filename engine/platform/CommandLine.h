#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The program's command line: the engine's own options, and the ones the program describes with
// `Option` (listed after the engine's in Usage). Parse never exits; it reports a bad flag or value in `error`.
struct CommandLine {
    struct Option {
        std::string name;      // "--runs"
        std::string argument;  // "N"; empty for a switch
        std::string help;      // one line
        // With min < max the value is a whole number in [min, max].
        long long min = 0;
        long long max = 0;
        // Further checks of the value: returns what is wrong (shown after "NAME: "), or "" when it is fine.
        std::function<std::string(const std::string& value)> check;
    };

    bool help = false;
    bool version = false;
    bool headless = false;
    bool validate = false;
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
    struct WindowSize {
        int width = 0;
        int height = 0;
    };
    std::optional<WindowSize> window;  // the window's size at opening, in pixels
    // The described options given, by name: the value, or "" for a switch. A number is checked already.
    std::map<std::string, std::string> extra;
    std::string error;

    static CommandLine Parse(const std::vector<std::string>& args, const std::vector<Option>& options = {});
    // The help text of `program` (its executable's name, also the name of its installed data folder).
    static std::string Usage(const std::string& program, const std::vector<Option>& options = {});
};

}  // namespace engine
