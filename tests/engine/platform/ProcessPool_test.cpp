// Tasks in processes of their own: results in task order, the same as run one after another here,
// and a task whose process dies is reported, not taken for a result.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/ProcessPool.h"

namespace {

using engine::ProcessPool;

std::string Square(int i) { return std::to_string(i * i) + std::string(static_cast<size_t>(i) * 20000, 'x'); }

TEST(ProcessPoolTest, ResultsComeInTaskOrderWhateverTheNumberOfJobs) {
    const std::vector<ProcessPool::Result> serial = ProcessPool::Run(7, 1, Square);
    ASSERT_EQ(serial.size(), 7u);
    for (int jobs : {2, 3, 16}) {
        SCOPED_TRACE(jobs);
        std::vector<int> finished;
        const auto parallel = ProcessPool::Run(7, jobs, Square, [&](int i, const ProcessPool::Result&) { finished.push_back(i); });
        ASSERT_EQ(parallel.size(), 7u);
        for (size_t i = 0; i < parallel.size(); ++i) {
            EXPECT_TRUE(parallel[i].ok);
            EXPECT_EQ(parallel[i].text, serial[i].text) << "task " << i << " (results bigger than a pipe's buffer)";
        }
        EXPECT_EQ(finished.size(), 7u) << "each task reported once";
    }
    EXPECT_TRUE(ProcessPool::Run(0, 4, Square).empty());
}

TEST(ProcessPoolTest, ATaskWhoseProcessDiesIsNotOk) {
    const auto results = ProcessPool::Run(3, 2, [](int i) {
        if (i == 1) std::abort();
        return std::to_string(i);
    });
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].ok);
    EXPECT_EQ(results[0].text, "0");
    EXPECT_FALSE(results[1].ok);
    EXPECT_TRUE(results[2].ok);
    EXPECT_EQ(results[2].text, "2");
}

}  // namespace
