#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace engine {

// Frame times and per-frame draw counts over a run, for `--frame-stats`. Times go into a fixed
// histogram of 0.01 ms buckets (up to 1 s; longer frames share the last bucket, the maximum stays
// exact), so recording never allocates however long the run.
class FrameStats {
public:
    void Add(double milliseconds, int drawCalls, int textureSwitches);
    int Frames() const { return frames; }
    // The smallest frame time that at least `fraction` of the frames do not exceed (0 without frames).
    double Percentile(double fraction) const;
    double MaxMilliseconds() const { return maxMs; }
    int MaxDrawCalls() const { return maxDrawCalls; }
    int MaxTextureSwitches() const { return maxSwitches; }
    // "Frame stats: N frames, p50 X ms, p99 Y ms, max Z ms, draw calls D max, texture switches T max"
    std::string Line() const;

private:
    static constexpr int kBuckets = 100000;
    static constexpr double kBucketMs = 0.01;
    std::array<std::uint32_t, kBuckets> histogram{};
    int frames = 0;
    double maxMs = 0.0;
    int maxDrawCalls = 0;
    int maxSwitches = 0;
};

}  // namespace engine
