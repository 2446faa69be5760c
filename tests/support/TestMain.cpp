#include <gtest/gtest.h>

#ifdef LUSTRINE_TESTS_RUN_ON_THE_PLATFORM
#include "platform/foundation/Clock.h"
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
#ifdef LUSTRINE_TESTS_RUN_ON_THE_PLATFORM
    // Work still running on the pool when main returns would meet the
    // program's static objects being destroyed under it.
    LSPlatformWaitForBackgroundWork(10.0);
#endif
    return failed;
}
