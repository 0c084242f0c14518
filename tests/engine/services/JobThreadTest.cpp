// The services' worker thread: jobs run off the posting thread, one after another in the order
// posted (single and batched), WaitUntilIdle returns once they have run, and the destructor runs
// what is still queued before the thread ends.
#include "engine/services/JobThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

namespace quill {
namespace {

TEST(JobThreadTest, JobsRunInOrderOffThePostingThreadAndAllBeforeTheEnd) {
    std::vector<int> ran; // written by the worker only, read after it is idle or gone
    std::atomic<bool> offThePostingThread{true};
    const std::thread::id poster = std::this_thread::get_id();
    {
        JobThread worker;
        auto job = [&](int i) {
            return [&, i] {
                offThePostingThread = offThePostingThread && std::this_thread::get_id() != poster;
                ran.push_back(i);
            };
        };
        worker.Post(job(1));
        std::vector<std::function<void()>> batch{job(2), job(3)};
        worker.PostAll(batch);
        EXPECT_TRUE(batch.empty());
        worker.WaitUntilIdle();
        EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
        for (int i = 4; i <= 200; ++i)
            worker.Post(job(i));
    }
    ASSERT_EQ(ran.size(), 200u) << "the destructor runs what was still queued";
    for (int i = 0; i < 200; ++i)
        EXPECT_EQ(ran[static_cast<size_t>(i)], i + 1);
    EXPECT_TRUE(offThePostingThread);
}

} // namespace
} // namespace quill
