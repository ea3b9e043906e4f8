#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// Frame times and per-frame draw counts over a run, for `--frame-stats`. Times go into fixed
// histograms of 0.01 ms buckets (up to 1 s; longer frames share the last bucket, the maximum stays
// exact), so recording never allocates however long the run. Each frame has two times: the whole
// frame, and its work (the frame without the wait for the display's next refresh).
class FrameStats {
public:
    // `workMilliseconds`: the frame's work alone; without it, the whole frame is work.
    void Add(double milliseconds, int drawCalls, int textureSwitches, std::optional<double> workMilliseconds = {});
    int Frames() const { return frames; }
    // The smallest frame time that at least `fraction` of the frames do not exceed (0 without frames).
    double Percentile(double fraction) const { return whole.Percentile(fraction, frames); }
    double WorkPercentile(double fraction) const { return work.Percentile(fraction, frames); }
    double MaxMilliseconds() const { return whole.maxMs; }
    int MaxDrawCalls() const { return maxDrawCalls; }
    int MaxTextureSwitches() const { return maxSwitches; }
    // "Frame stats: N frames, p50 X ms, p99 Y ms, max Z ms, draw calls D max, texture switches T max,
    // work p99 W ms"
    std::string Line() const;

private:
    struct Histogram {
        static constexpr int kBuckets = 100000;
        static constexpr double kBucketMs = 0.01;
        std::array<std::uint32_t, kBuckets> counts{};
        double maxMs = 0.0;
        void Add(double ms);
        double Percentile(double fraction, int frames) const;
    };
    Histogram whole;
    Histogram work;
    int frames = 0;
    int maxDrawCalls = 0;
    int maxSwitches = 0;
};

}  // namespace engine
