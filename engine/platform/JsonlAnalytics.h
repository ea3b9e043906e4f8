#pragma once
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/platform/IAnalytics.h"

namespace engine {

// The embedded analytics client: appends one JSON object per event, one a line, to analytics.jsonl
// in the data folder, e.g. {"event":"level_started","level":3,"time":"2026-12-23T08:30:00Z"}.
class JsonlAnalytics : public IAnalytics {
public:
    void GameplayStarted() override;
    void LevelStarted(int level) override;
    void LevelCompleted() override;
    void LevelFailed(std::string_view reason, std::optional<float> completion) override;

    static std::filesystem::path FilePath();
    // UTC, to the second: "2026-12-23T08:30:00Z".
    static std::string FormatTime(std::chrono::system_clock::time_point when);
};

}  // namespace engine
