// The main-thread queue's wait: a headless run blocks on it until an outside service's
// completion is posted from its worker, and never longer than its limit.
#include "engine/core/MainThread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace quill {
namespace {

using namespace std::chrono_literals;

class MainThreadTest : public testing::Test {
protected:
    void SetUp() override { MainThread::Clear(); }
    void TearDown() override { MainThread::Clear(); }
};

TEST_F(MainThreadTest, AWaitEndsWhenAnotherThreadPostsAndTheWorkRunsOnlyWhenRun) {
    bool ran = false;
    std::thread worker([&ran] {
        std::this_thread::sleep_for(50ms);
        MainThread::Post([&ran] { ran = true; });
    });
    EXPECT_TRUE(MainThread::WaitForPending(10s));
    worker.join();
    EXPECT_FALSE(ran);
    MainThread::RunPending();
    EXPECT_TRUE(ran);
}

TEST_F(MainThreadTest, AWaitReturnsAtOnceForQueuedWorkAndGivesUpAfterItsLimit) {
    EXPECT_FALSE(MainThread::WaitForPending(20ms));
    MainThread::Post([] {});
    EXPECT_TRUE(MainThread::WaitForPending(0ms));
}

} // namespace
} // namespace quill
