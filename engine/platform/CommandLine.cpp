/*
 * Turns the argument strings into a CommandLine and builds the help text. Parse walks the
 * arguments once, left to right; its value and number helpers take the following argument as an
 * option's value and move the index past it. A name the engine does not know is looked up in the
 * caller's Option list, and what was given for it lands in extra. The first problem is put in
 * error and ends the walk, with the fields set before it kept.
 */
#include "engine/platform/CommandLine.h"

#include <charconv>

namespace engine {
namespace {
// The whole text must be the number: from_chars skips no spaces and takes no leading plus, and p
// == e refuses leftovers, so "", " 12", "+12" and "12a" all fail. A number too big for long long
// fails through ec. Both bounds are allowed. On a range failure out already holds the parsed
// number, so use it only after true.
bool ParseInt(const std::string& text, long long min, long long max, long long& out) {
    const char* b = text.data();
    const char* e = b + text.size();
    auto [p, ec] = std::from_chars(b, e, out);
    return ec == std::errc() && p == e && out >= min && out <= max;
}

// "WxH", each a whole number of pixels in [kMinWindow, kMaxWindow].
constexpr long long kMinWindow = 64;
constexpr long long kMaxWindow = 16384;
// Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" leaves "960x2" for the
// height and fails. out is written only once both sides have passed.
bool ParseWindowSize(const std::string& text, CommandLine::WindowSize& out) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    long long w = 0, h = 0;
    if (!ParseInt(text.substr(0, x), kMinWindow, kMaxWindow, w) ||
        !ParseInt(text.substr(x + 1), kMinWindow, kMaxWindow, h))
        return false;
    out = {static_cast<int>(w), static_cast<int>(h)};
    return true;
}
}  // namespace

CommandLine CommandLine::Parse(const std::vector<std::string>& args, const std::vector<Option>& options) {
    CommandLine c;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value. One that starts with "--" counts as the next
        // option, so "--scene --headless" reports a missing value; a single dash passes, which
        // lets "-5" reach the range check. Moving i does not disturb a, which still refers to the
        // option's name for the messages.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty() || args[i + 1].rfind("--", 0) == 0) {
                c.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        // Leaves the message from value in place when there is no argument to read, and writes its
        // own only for a bad number.
        auto number = [&](long long min, long long max, long long& out) {
            std::string text;
            if (!value(text)) return false;
            if (!ParseInt(text, min, max, out)) {
                c.error = a + ": \"" + text + "\" is not a whole number from " + std::to_string(min) + " to " +
                          std::to_string(max);
                return false;
            }
            return true;
        };
        std::string text;
        long long n = 0;
        if (a == "--help" || a == "-h") c.help = true;
        else if (a == "--version") c.version = true;
        else if (a == "--headless") c.headless = true;
        else if (a == "--validate") c.validate = true;
        else if (a == "--paused") c.paused = true;
        else if (a == "--record") { if (value(text)) c.record = text; }
        else if (a == "--replay") { if (value(text)) c.replay = text; }
        else if (a == "--frame-stats") c.frameStats = true;
        else if (a == "--watch") c.watch = true;
        else if (a == "--data-dir") { if (value(text)) c.dataDir = text; }
        else if (a == "--assets") { if (value(text)) c.assets = text; }
        else if (a == "--scene") { if (value(text)) c.scene = text; }
        else if (a == "--screenshot") { if (value(text)) c.screenshot = text; }
        else if (a == "--input") { if (value(text)) c.input = text; }
        else if (a == "--contact-sheet") { if (value(text)) c.contactSheet = text; }
        else if (a == "--frames") { if (number(0, 100000000, n)) c.frames = static_cast<int>(n); }
        else if (a == "--seed") { if (number(0, 4294967295LL, n)) c.seed = static_cast<unsigned>(n); }
        else if (a == "--window") {
            CommandLine::WindowSize size;
            // Empty on purpose: value has already set the error, and the size message must not
            // replace it.
            if (!value(text)) {
            } else if (ParseWindowSize(text, size)) {
                c.window = size;
            } else {
                c.error = a + ": \"" + text + "\" is not WIDTHxHEIGHT in pixels, each from " + std::to_string(kMinWindow) +
                          " to " + std::to_string(kMaxWindow);
            }
        }
        else {
            const Option* o = nullptr;
            // The search runs to the end of the list, so the last of two descriptions with the
            // same name wins. The engine's own names are tested before this, so a described option
            // cannot take one over.
            for (const Option& d : options)
                if (d.name == a) o = &d;
            if (!o) c.error = "unknown option \"" + a + "\" (see --help)";
            else if (o->argument.empty()) c.extra[a] = "";
            else if (o->min < o->max ? number(o->min, o->max, n) : value(text)) {
                // The helper has moved i, so args[i] is now the value. It is kept as typed, so a
                // number given as "007" stays "007" in extra, and check runs only after the range
                // test has passed.
                const std::string& given = args[i];
                std::string problem = o->check ? o->check(given) : std::string();
                if (!problem.empty()) c.error = a + ": " + problem;
                else c.extra[a] = given;
            }
        }
        // Stops at the first problem, so a later argument cannot overwrite its message.
        if (!c.error.empty()) break;
    }
    return c;
}

std::string CommandLine::Usage(const std::string& program, const std::vector<Option>& options) {
    std::string usage =
        "Usage: " + program + " [options]\n"
           "  --help              show this help and exit\n"
           "  --version           print the version and exit\n"
           "  --headless          run without a window (fixed 1/60 s frames)\n"
           "  --data-dir DIR      keep the save file and analytics in DIR\n"
           "  --assets DIR        read scenes, templates and art from DIR (default: ../share/" + program + "\n"
           "                      beside the program, then the build tree)\n"
           "  --scene NAME        start in the scene NAME instead of the first scene\n"
           "  --frames N          stop after N frames\n"
           "  --seed N            seed the shared random generator\n"
           "  --screenshot FILE   write the last frame as a 1080x1920 PNG (works headless)\n"
           "  --window WxH        open the window W pixels wide and H high (default 540x960)\n"
           "  --frame-stats       at exit, print frame times (p50, p99, max), the most draw calls and\n"
           "                      texture switches of any frame, and the p99 of the frames' work\n"
           "                      without the wait for the display\n"
           "  --input FILE        play scripted pointer events from FILE (see docs/input.md)\n"
           "  --record FILE       record this run as a replay (see docs/replays.md)\n"
           "  --replay FILE       play a replay in a fresh data folder, then stop\n"
           "  --paused            with --replay in a window: start paused; Space or Right steps\n"
           "                      one frame, P plays on and pauses again\n"
           "  --validate          load every scene and template, report every problem, exit 1 if any\n"
           "  --watch             reload the running scene when its scene file or a template changes\n"
           "  --contact-sheet FILE  write the first frame of every battle as one PNG of thumbnails\n";
    for (const Option& o : options) {
        std::string line = "  " + o.name + (o.argument.empty() ? "" : " " + o.argument);
        // Pads the name to 22 characters so the help lines up with the engine's options: "  --runs
        // N" is 10 long and gets 12 spaces. A name that reaches 22 or more still gets two spaces
        // before its help.
        line += line.size() < 22 ? std::string(22 - line.size(), ' ') : std::string(2, ' ');
        usage += line + o.help + "\n";
    }
    return usage;
}

}  // namespace engine
