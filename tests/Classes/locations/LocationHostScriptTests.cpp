// One command-driver script over the location host, on a phone and on a pad: every field
// picker and both time-zone lists are opened, used and pictured.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Classes/editors/EditorSupport.h"
#include "Classes/locations/LocationHost.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/NavigationController.h"
#include "locations/TimeZoneWrapper.h"

namespace benthar::test {
namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

class LocationHostScriptTest : public EditorTest, public testing::WithParamInterface<ui::UserInterfaceIdiom> {
protected:
  void TearDown() override {
    EditorTest::TearDown();
    TimeZoneWrapper::setSharedSystemTimeZone(std::nullopt);
    foundation::TimeZone::setLocal(std::nullopt);
  }
};

TEST_P(LocationHostScriptTest, FieldPickersAndTimeZoneListsWorkThroughTheCommandDriver) {
  ui::FontStackMetrics::install();
  const bool pad = GetParam() == ui::UserInterfaceIdiom::Pad;
  ui::Device::currentDevice().setUserInterfaceIdiom(GetParam());
  foundation::Locale::setCurrent("en_US");
  foundation::TimeZone::setLocal(foundation::TimeZone::named("Europe/Berlin"));
  insertDive("Number", "1");
  sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO Place (ID, Place, Altitude, WaterName, Difficulty) VALUES "
                         "(1, 'Abalone Bay', '300 m', 'Red Sea', 'easy drift'), (2, 'Bali Reef', NULL, 'Bali Sea', NULL), "
                         "(3, 'B\xC3\xA4renloch', NULL, NULL, 'expert only'), (4, 'BA Wall', NULL, NULL, NULL);"
                         "INSERT INTO Country (ID, Country, Gmt) VALUES (1, 'Egypt', 7200), (2, 'Eritrea', 10800), (3, 'Fiji', 43200);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  auto host = makeLocationHost();
  show(std::make_shared<ui::NavigationController>(host));
  runUntilIdle();

  std::ifstream file(fixturePath("Classes/locations/LocationHost.script"));
  std::stringstream script;
  script << file.rdbuf();
  const std::string idiom = pad ? "ipad" : "iphone";
  std::istringstream in(replaced(replaced(script.str(), "@OUT@", home().string()), "@IDIOM@", idiom));
  std::ostringstream out, err;
  ui::Automation driver;
  ASSERT_TRUE(driver.runScript(in, out, err)) << err.str() << out.str();

  const std::pair<const char*, const char*> expected[] = {
      {"Dive Site", "Bali Reef #2"},
      {"City/Island", "  New Town  (new)"},
      {"Country/Region", "Egypt #1"},
      {"Altitude", "'1200 m'"},
      {"Body of Water", "'Red Sea'"},
      {"Difficulty", "'Extreme'"},
      {"City/Island Type", "2"},
      {"Pasted Position", "12.508333, 45.335000"},
      {"Time Zone", "Europe/Helsinki 7200"},
  };
  for (auto [row, value] : expected) EXPECT_EQ(host->value(row), value) << row;
  EXPECT_NE(out.str().find("Use the current system default offset"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Europe"), std::string::npos) << out.str();
  for (const char* shot : {"site-picker", "regions", "europe-zones", "america-zones", "zone-search"})
    EXPECT_GT(std::filesystem::file_size(home() / (std::string(shot) + "-" + idiom + ".png")), 1000u) << shot;
  if (const char* keep = std::getenv("BENTHAR_KEEP_SCREENSHOTS"))
    for (const auto& entry : std::filesystem::directory_iterator(home()))
      if (entry.path().extension() == ".png")
        std::filesystem::copy_file(entry.path(), std::filesystem::path(keep) / entry.path().filename(),
                                   std::filesystem::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Idioms, LocationHostScriptTest, testing::Values(ui::UserInterfaceIdiom::Phone, ui::UserInterfaceIdiom::Pad),
                         [](const auto& info) { return info.param == ui::UserInterfaceIdiom::Pad ? "iPad" : "iPhone"; });

}  // namespace
}  // namespace benthar::test
