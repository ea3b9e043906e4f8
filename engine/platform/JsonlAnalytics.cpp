/*
 * Builds one JSON object for each reported event and appends it as a line to the analytics file.
 * Event starts the object with its name, the reporting method adds its own fields, and Append puts
 * in the current UTC time just before writing.
 */
#include "engine/platform/JsonlAnalytics.h"

#include <ctime>

#include "engine/platform/RecordJson.h"
#include "engine/platform/Storage.h"

namespace engine {
namespace {

void Append(RecordJson::Document event) {
    event["time"] = JsonlAnalytics::FormatTime(std::chrono::system_clock::now());
    Storage::AppendLine(JsonlAnalytics::FilePath(), event.dump());
}

RecordJson::Document Event(const char* name) {
    RecordJson::Document event = RecordJson::Document::object();
    event["event"] = name;
    return event;
}

}  // namespace

std::filesystem::path JsonlAnalytics::FilePath() { return Storage::DataPath("analytics.jsonl"); }

std::string JsonlAnalytics::FormatTime(std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm utc{};
    gmtime_r(&t, &utc);
    // With a four-digit year the text has 20 characters, so it fits here with its closing zero.
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

void JsonlAnalytics::GameplayStarted() { Append(Event("gameplay_started")); }

void JsonlAnalytics::LevelStarted(int level) {
    auto event = Event("level_started");
    event["level"] = level;
    Append(std::move(event));
}

void JsonlAnalytics::LevelCompleted() { Append(Event("level_completed")); }

void JsonlAnalytics::LevelFailed(std::string_view reason, std::optional<float> completion) {
    auto event = Event("level_failed");
    event["reason"] = std::string(reason);
    // An unknown share leaves the key out, so a reader of the file can tell it from 0.
    if (completion) event["completion"] = *completion;
    Append(std::move(event));
}

}  // namespace engine
