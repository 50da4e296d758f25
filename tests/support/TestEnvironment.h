// TestEnvironment: a fresh home folder (and, as the layers land, fresh defaults and a virtual
// clock) for every test. Derive test fixtures from BentharTest.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Paths.h"
#include "Platform/foundation/UserDefaults.h"

namespace benthar::test {

// The folder of a fixture file kept beside the tests, e.g. fixturePath("Classes/database/x.sql").
inline std::filesystem::path fixturePath(const std::string& relative) {
  return std::filesystem::path(BENTHAR_TEST_FIXTURES_DIR) / relative;
}

class BentharTest : public ::testing::Test {
protected:
  void SetUp() override {
    static std::atomic<int> counter{0};
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name)
      if (c == '/') c = '_';
    home_ = std::filesystem::temp_directory_path() /
            ("benthar-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" + name);
    std::filesystem::remove_all(home_);
    foundation::Paths::setHome(home_);
    foundation::UserDefaults::resetStandard();
    dispatch::RunLoop::resetForTesting();
  }
  void TearDown() override {
    std::error_code ec;
    if (!::testing::Test::HasFailure()) std::filesystem::remove_all(home_, ec);
  }
  const std::filesystem::path& home() const { return home_; }
  // Drive the main run loop on its virtual clock.
  static size_t runUntilIdle() { return dispatch::RunLoop::main().runUntilIdle(); }
  static void advance(foundation::TimeInterval seconds) { dispatch::RunLoop::main().advance(seconds); }

private:
  std::filesystem::path home_;
};

}  // namespace benthar::test
