#pragma once
#include <optional>
#include <string_view>

namespace engine {

// The analytics service: the four events the game reports.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void GameplayStarted() = 0;
    virtual void LevelStarted(int level) = 0;
    virtual void LevelCompleted() = 0;
    // `completion`: the share of the level done, when the caller knows it.
    virtual void LevelFailed(std::string_view reason, std::optional<float> completion) = 0;
};

}  // namespace engine
