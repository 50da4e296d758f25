// One command-driver script over the editor host, on a phone and on a pad: every wheel and
// date editor is opened, turned, saved or cancelled, and pictured.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/editors/EditorHost.h"
#include "Classes/editors/EditorTestSupport.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/FontStackMetrics.h"

using namespace benthar::test;

namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

class EditorHostScriptTest : public EditorTest, public testing::WithParamInterface<ui::UserInterfaceIdiom> {};

TEST_P(EditorHostScriptTest, WheelsAndDatePickersTurnAndSaveThroughTheCommandDriver) {
  ui::FontStackMetrics::install();
  const bool pad = GetParam() == ui::UserInterfaceIdiom::Pad;
  ui::Device::currentDevice().setUserInterfaceIdiom(GetParam());
  foundation::TimeZone::setLocal(foundation::TimeZone::forSecondsFromGMT(14 * 3600));
  setMetric(true);
  auto host = makeEditorHost();
  show(std::make_shared<ui::NavigationController>(host));
  runUntilIdle();

  std::ifstream file(fixturePath("Classes/editors/EditorHost.script"));
  std::stringstream script;
  script << file.rdbuf();
  const std::string idiom = pad ? "ipad" : "iphone";
  std::istringstream in(replaced(replaced(script.str(), "@OUT@", home().string()), "@IDIOM@", idiom));
  std::ostringstream out, err;
  ui::Automation driver;
  ASSERT_TRUE(driver.runScript(in, out, err)) << err.str() << out.str();
  foundation::TimeZone::setLocal(std::nullopt);

  const std::pair<const char*, const char*> expected[] = {
      {"Rating", "5"},
      {"Water Type", "3"},
      {"Max Depth", "30.5"},
      {"Dive Number", "123459"},
      {"Surface Interval", "1560"},
      {"Free Dive Time", "2.75"},
      {"Water Temp", "26.666666"},  // cancelled
      {"Weight", "4.5"},            // saved untouched
      {"Visibility", "1"},
      {"Pressure Groups", "C-H"},
      {"Dive Time", "65"},
      {"Entry Time", "1970-01-01 14:30"},
      {"Dive Date", "2024-03-05 00:00"},
      {"Service Dates", "2025-09-01 00:00 / 2026-09-01 00:00"},
      {"Trip Dates", "2025-08-02 00:00 / 2025-08-09 00:00"},
  };
  for (auto [row, value] : expected) EXPECT_EQ(host->value(row), value) << row;
  EXPECT_NE(out.str().find("Dive Date | 2024-03-05 00:00"), std::string::npos) << out.str();
  for (const char* shot : {"depth-wheels", "visibility", "countdown", "date-picker", "trip-dates"})
    EXPECT_GT(std::filesystem::file_size(home() / (std::string(shot) + "-" + idiom + ".png")), 1000u) << shot;
  if (const char* keep = std::getenv("BENTHAR_KEEP_SCREENSHOTS"))
    for (const auto& entry : std::filesystem::directory_iterator(home()))
      if (entry.path().extension() == ".png")
        std::filesystem::copy_file(entry.path(), std::filesystem::path(keep) / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Idioms, EditorHostScriptTest, testing::Values(ui::UserInterfaceIdiom::Phone, ui::UserInterfaceIdiom::Pad),
                         [](const auto& info) { return info.param == ui::UserInterfaceIdiom::Pad ? "iPad" : "iPhone"; });

}  // namespace
