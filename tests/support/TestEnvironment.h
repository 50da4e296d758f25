// TestEnvironment: a fresh home folder (and, as the layers land, fresh defaults and a virtual
// clock) for every test. Derive test fixtures from BentharTest.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Paths.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/ViewController.h"

namespace benthar::test {

// The folder of a fixture file kept beside the tests, e.g. fixturePath("Classes/database/x.sql").
inline std::filesystem::path fixturePath(const std::string& relative) {
  return std::filesystem::path(BENTHAR_TEST_FIXTURES_DIR) / relative;
}

// Every presentation the platform refuses fails the test during which it happens.
inline void failOnRefusedPresentations() {
  ui::setPresentationRefusalObserver(
      [](const std::string& reason) { ADD_FAILURE() << "The platform refused a presentation: " << reason; });
}

// While one lives, refused presentations are counted instead (for a test of the refusal itself).
class CountedRefusals {
public:
  CountedRefusals() {
    ui::setPresentationRefusalObserver([this](const std::string& reason) { reasons.push_back(reason); });
  }
  ~CountedRefusals() { failOnRefusedPresentations(); }
  CountedRefusals(const CountedRefusals&) = delete;
  CountedRefusals& operator=(const CountedRefusals&) = delete;
  std::vector<std::string> reasons;
};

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
