/*
 * Turns a text script into a list of pointer events sorted by frame and queues them into Input as
 * the run reaches those frames. Load reads the text and hands it to Parse, which checks it line by
 * line and swaps in the new list only when the whole script is good. BeginFrame then walks the
 * list with a cursor and a frame counter, which a successful Parse sets back to zero.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Storage.h"

namespace engine {
namespace {

std::string_view Trim(std::string_view s) {
    const char* ws = " \t\r";
    const size_t a = s.find_first_not_of(ws);
    if (a == std::string_view::npos) return {};
    const size_t b = s.find_last_not_of(ws);
    return s.substr(a, b - a + 1);
}

// Splits on blanks; returns the number of words (at most `max`, one more means "too many").
int Words(std::string_view s, std::string_view* out, int max) {
    int n = 0;
    size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
        if (i >= s.size()) break;
        size_t j = i;
        while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
        // One word too many is reported by the count alone; storing it would write past the end of
        // `out`.
        if (n == max) return max + 1;
        out[n++] = s.substr(i, j - i);
        i = j;
    }
    return n;
}

bool ParseInt(std::string_view s, int& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars stops at the first character it cannot use, so the end check is what refuses
    // '12x'.
    return ec == std::errc() && end == s.data() + s.size();
}

bool ParseFloat(std::string_view s, float& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also accepts 'nan', which would pass the canvas check in Parse because
    // comparisons with NaN are false.
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

bool ScriptedInput::Parse(std::string_view text, std::string_view name, std::string& error) {
    // Events gather here first, so a bad line leaves the script loaded before, and its position,
    // as they were.
    std::vector<Event> parsed;
    int lineNumber = 0;
    size_t start = 0;
    // With no newline left, `start` becomes size + 1 and ends the loop. An empty text gets one
    // blank pass and parses to no events.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        line = Trim(line);
        if (line.empty()) continue;

        auto fail = [&](const std::string& message) {
            error = Log::Printable(name, 200) + ":" + std::to_string(lineNumber) + ": " + message;
            return false;
        };
        std::string_view w[4];
        if (Words(line, w, 4) != 4)
            return fail("expected 'FRAME press|move|release X Y', found '" + Log::Printable(line) + "'");
        Event e;
        e.line = lineNumber;
        if (!ParseInt(w[0], e.frame) || e.frame < 0)
            return fail("the frame must be a whole number 0 or more, found '" + Log::Printable(w[0]) + "'");
        if (w[1] == "press")
            e.kind = Kind::Press;
        else if (w[1] == "move")
            e.kind = Kind::Move;
        else if (w[1] == "release")
            e.kind = Kind::Release;
        else
            return fail("unknown event '" + Log::Printable(w[1]) + "' (press, move or release)");
        if (!ParseFloat(w[2], e.position.x) || !ParseFloat(w[3], e.position.y))
            return fail("X and Y must be numbers, found '" + Log::Printable(w[2]) + " " + Log::Printable(w[3]) + "'");
        // Points exactly on the border are accepted.
        if (e.position.x < 0.0f || e.position.x > Input::kScreenWidth || e.position.y < 0.0f ||
            e.position.y > Input::kScreenHeight)
            return fail("the point is off the 1080 x 1920 canvas");
        parsed.push_back(e);
    }
    // Lines may come in any frame order; within a frame the file's order holds.
    std::stable_sort(parsed.begin(), parsed.end(), [](const Event& a, const Event& b) { return a.frame < b.frame; });
    events = std::move(parsed);
    next = 0;
    frame = 0;
    error.clear();
    return true;
}

bool ScriptedInput::Load(const std::string& path, std::string& error) {
    std::string text;
    std::string why;
    if (!Storage::ReadText(path, text, why, kMaxFileBytes)) {
        error = Log::Printable(path, 200) + ": cannot read the input script (" + why + ")";
        return false;
    }
    return Parse(text, path, error);
}

void ScriptedInput::BeginFrame() {
    // With events at frames 0, 0 and 2, the first call queues two, the second none and the third
    // one.
    while (next < events.size() && events[next].frame <= frame) {
        const Event& e = events[next++];
        switch (e.kind) {
        case Kind::Press: Input::QueuePress(e.position); break;
        case Kind::Move: Input::QueueMove(e.position); break;
        case Kind::Release: Input::QueueRelease(e.position); break;
        }
    }
    ++frame;
}

}  // namespace engine
