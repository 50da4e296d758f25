// The test program's entry: GoogleTest with the main thread marked as the platform's main thread.
#include <gtest/gtest.h>

#include "Platform/dispatch/RunLoop.h"

int main(int argc, char** argv) {
  dispatch::RunLoop::main();
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
