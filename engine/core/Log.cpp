/*
 * Routes each message to one place: the active capture if there is one, otherwise stderr. Captures
 * nest by remembering the one they replaced, so they must end in reverse order of creation, or
 * activeCapture would point at a destroyed one. Nothing here locks the shared state.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
LogCapture* activeCapture = nullptr;
bool quietInfo = false;
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::SetQuiet(bool quiet) { quietInfo = quiet; }

void Log::Write(LogLevel level, std::string_view message) {
    if (activeCapture) {
        // With nested captures only the newest gets the line; the text is copied because the view
        // may not outlive the call.
        activeCapture->lines.push_back({level, std::string(message)});
        return;
    }
    if (level == LogLevel::Info && quietInfo) return;
    const char* prefix = level == LogLevel::Info ? "" : level == LogLevel::Warning ? "warning: " : "error: ";
    // The explicit length is needed because a string_view need not end in a null.
    std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(message.size()), message.data());
}

LogCapture::LogCapture() : previous(activeCapture) { activeCapture = this; }
LogCapture::~LogCapture() { activeCapture = previous; }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

int LogCapture::Count(std::string_view text) const {
    int n = 0;
    // Counts lines, not occurrences: a line holding the text twice adds one.
    for (const Line& line : lines)
        if (line.text.find(text) != std::string::npos) ++n;
    return n;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const Line& line : lines)
        if (line.level == level) ++n;
    return n;
}

std::string Log::Printable(std::string_view text, std::size_t maxLength) {
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    const std::size_t n = text.size() < maxLength ? text.size() : maxLength;
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned keeps the kHex indexes within 0-15: byte 0xe9 gives 14 and 9, written as \xe9.
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f) {
            out.push_back(static_cast<char>(c));
        } else {
            out += "\\x";
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 15]);
        }
    }
    if (text.size() > maxLength) out += "...";
    return out;
}

}  // namespace engine
