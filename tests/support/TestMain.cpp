#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>

// The game logs freely; tests check the lines they care about through LogCapture, so the
// console copy is off unless QUILLRUN_TEST_LOG is set.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    quill::Log::SetConsoleEnabled(std::getenv("QUILLRUN_TEST_LOG") != nullptr);
    return RUN_ALL_TESTS();
}
