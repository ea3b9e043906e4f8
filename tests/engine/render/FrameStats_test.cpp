#include "engine/render/FrameStats.h"

#include <gtest/gtest.h>

TEST(FrameStats, PercentilesAreNearestRankAndMaximaAreOverTheWholeRun) {
    engine::FrameStats stats;
    EXPECT_EQ(stats.Line(),
              "Frame stats: 0 frames, p50 0.00 ms, p99 0.00 ms, max 0.00 ms, draw calls 0 max, texture switches 0 max, "
              "work p99 0.00 ms");
    // 100 frames of 1..100 ms: p50 is the 50th smallest, p99 the 99th; counts peak mid-run.
    for (int i = 100; i >= 1; --i) stats.Add(i, i == 40 ? 57 : 3, i == 70 ? 12 : 1);
    EXPECT_EQ(stats.Frames(), 100);
    EXPECT_DOUBLE_EQ(stats.Percentile(0.50), 50.0);
    EXPECT_DOUBLE_EQ(stats.Percentile(0.99), 99.0);
    EXPECT_EQ(stats.Line(),
              "Frame stats: 100 frames, p50 50.00 ms, p99 99.00 ms, max 100.00 ms, draw calls 57 max, texture switches 12 max, "
              "work p99 99.00 ms");  // no work time given: the whole frame is work
}

TEST(FrameStats, ATimeBetweenBucketsRoundsUpAndAnOverlongFrameKeepsItsExactMaximum) {
    engine::FrameStats stats;
    stats.Add(16.701, 0, 0);
    EXPECT_NEAR(stats.Percentile(0.5), 16.701, 1e-9);  // never reported below the real time
    stats.Add(5000.0, 0, 0);
    stats.Add(-1.0, 0, 0);  // a clock that went backwards counts as 0
    EXPECT_DOUBLE_EQ(stats.Percentile(0.0), 0.0);
    EXPECT_DOUBLE_EQ(stats.Percentile(1.0), 5000.0);
    EXPECT_DOUBLE_EQ(stats.MaxMilliseconds(), 5000.0);
}

TEST(FrameStats, WorkLeavesOutTheWaitForTheDisplayAndStaysWithinTheFrame) {
    engine::FrameStats stats;
    // 100 frames of 16.7 ms at vsync, of which i / 10 ms work; one frame's work said longer than the frame.
    for (int i = 1; i <= 100; ++i) stats.Add(16.7, 2, 1, i == 100 ? 40.0 : i / 10.0);
    EXPECT_DOUBLE_EQ(stats.Percentile(0.99), 16.7);
    EXPECT_DOUBLE_EQ(stats.WorkPercentile(0.99), 9.9);
    EXPECT_DOUBLE_EQ(stats.WorkPercentile(1.0), 16.7);
    EXPECT_EQ(stats.Line(),
              "Frame stats: 100 frames, p50 16.70 ms, p99 16.70 ms, max 16.70 ms, draw calls 2 max, texture switches 1 max, "
              "work p99 9.90 ms");
}
