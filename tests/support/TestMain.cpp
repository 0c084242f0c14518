#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// State that its owners keep (see ProcessState) is clean once a test's scenes are gone; anything
// left means the test, or a component it used, leaks into the next test. Listeners' end events
// run last-added first, so the failure lands on the test that just ended, before it is reported.
class ProcessStateLeakCheck : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override {
        for (const std::string& name : quill::ProcessState::Leftovers())
            ADD_FAILURE() << "The test left process-wide state behind: " << name;
    }
};

} // namespace

// The game logs freely; tests check the lines they care about through LogCapture, so the
// console copy is off unless QUILLRUN_TEST_LOG is set.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    quill::Log::SetConsoleEnabled(std::getenv("QUILLRUN_TEST_LOG") != nullptr);
    testing::UnitTest::GetInstance()->listeners().Append(new ProcessStateLeakCheck); // gtest owns it
    return RUN_ALL_TESTS();
}
