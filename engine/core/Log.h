#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Info, warning and error messages. They go to stderr unless a capture is listening.
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);
    static void SetQuiet(bool quiet);  // suppresses info lines on stderr (captures still see them)
    // Outside text made safe for a message: bytes outside printable ASCII become \xNN, and text
    // beyond `maxLength` bytes is cut off with "...".
    static std::string Printable(std::string_view text, std::size_t maxLength = 80);
};

// Collects every message logged while it lives (tests use it to check exact texts).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    int Count(LogLevel level) const;
    void Clear() { lines.clear(); }

private:
    friend class Log;
    std::vector<Line> lines;
    LogCapture* previous;
};

}  // namespace engine
