// The executable: runs the application on a simulated device.
#include <cstdio>

#include "Platform/foundation/Paths.h"

int main(int argc, char** argv) {
  auto home = foundation::Paths::configure(argc, argv);
  std::printf("Benthar home folder: %s\n", home.c_str());
  return 0;
}
