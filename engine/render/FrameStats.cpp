/*
 * Collects frame times by counting them in buckets, then reads percentiles back by walking the
 * counts. Each Add puts one time into both histograms, so `frames` is the total for either. The
 * counts lie inside the object, about 800 kB in all.
 */
#include "engine/render/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

void FrameStats::Histogram::Add(double ms) {
    ms = std::max(ms, 0.0);
    // Rounds up, so bucket b holds times up to b * 0.01 ms: 16.666 goes to 1667. The 1e-9 keeps a
    // time on a bucket's edge from slipping into the next through rounding error.
    const auto bucket = static_cast<long long>(std::ceil(ms / kBucketMs - 1e-9));
    ++counts[static_cast<size_t>(std::clamp(bucket, 0LL, static_cast<long long>(kBuckets - 1)))];
    maxMs = std::max(maxMs, ms);
}

double FrameStats::Histogram::Percentile(double fraction, int frames) const {
    if (frames == 0) return 0.0;
    // Nearest rank: the k-th smallest time with k = ceil(fraction * frames).
    const auto rank = std::max(1LL, static_cast<long long>(std::ceil(fraction * frames - 1e-9)));
    long long seen = 0;
    for (int b = 0; b < kBuckets; ++b) {
        seen += counts[static_cast<size_t>(b)];
        // Answers with the bucket's upper edge, capped at the true maximum: if every frame took
        // 16.666 ms, the result is 16.666, not 16.67.
        if (seen >= rank) return b == kBuckets - 1 ? maxMs : std::min(b * kBucketMs, maxMs);
    }
    return maxMs;
}

void FrameStats::Add(double ms, int drawCalls, int textureSwitches, std::optional<double> workMs) {
    whole.Add(ms);
    // Work is part of the frame: never more than the frame, never below 0.
    work.Add(std::min(workMs.value_or(ms), std::max(ms, 0.0)));
    ++frames;
    maxDrawCalls = std::max(maxDrawCalls, drawCalls);
    maxSwitches = std::max(maxSwitches, textureSwitches);
}

std::string FrameStats::Line() const {
    char line[240];
    std::snprintf(line, sizeof line,
                  "Frame stats: %d frames, p50 %.2f ms, p99 %.2f ms, max %.2f ms, draw calls %d max, texture switches "
                  "%d max, work p99 %.2f ms",
                  frames, Percentile(0.50), Percentile(0.99), whole.maxMs, maxDrawCalls, maxSwitches,
                  WorkPercentile(0.99));
    return line;
}

}  // namespace engine
