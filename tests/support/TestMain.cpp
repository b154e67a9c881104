#include <gtest/gtest.h>

#include "platform/Debug.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Tests read log lines through LogCapture; the terminal copy would only bury the results.
    nw::SetStderrLogging(false);
    return RUN_ALL_TESTS();
}
