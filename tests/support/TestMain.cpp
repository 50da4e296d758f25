// The test program's entry: GoogleTest with the main thread marked as the platform's main thread.
#include <gtest/gtest.h>

#include "Platform/dispatch/Queue.h"
#include "Platform/dispatch/RunLoop.h"
#include "support/TestEnvironment.h"

int main(int argc, char** argv) {
  dispatch::RunLoop::main();
  ::testing::InitGoogleTest(&argc, argv);
  // A presentation the device would refuse shows nothing to the person: the test that causes
  // one fails, whatever it checks.
  benthar::test::failOnRefusedPresentations();
  const int status = RUN_ALL_TESTS();
  // A test may end while work it started still runs on a worker thread.
  constexpr dispatch::TimeInterval kWorkerGrace = 10;
  dispatch::waitForQueuesBeforeExit(kWorkerGrace);
  return status;
}
