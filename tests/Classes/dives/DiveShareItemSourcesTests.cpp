// The print job's name and the share sentence of a dive, against the services' budgets.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Image.h"
#include "Platform/print/PrintInteractionController.h"
#include "Platform/ui/ComposeViewController.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "database/LogbookDB.h"
#include "dives/BNDivePrintingActivityItemSource.h"
#include "dives/BNDiveSharingActivityItemSource.h"
#include "dives/DivePrintPageRenderer.h"
#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

class DiveShareItemSourcesTest : public BentharTest {
protected:
  void SetUp() override {
    BentharTest::SetUp();
    ui::PrintInteractionController::resetForTesting();
    ui::ComposeViewController::resetForTesting();
    foundation::UserDefaults::standard().setBool("MetricSystem?", true);
  }
  void TearDown() override {
    ui::ComposeViewController::resetForTesting();
    DivesData::finalizeStatements();
    LogbookDB::closeDB();
    BentharTest::TearDown();
  }
  static void exec(const std::string& sql) {
    sqlite3* db = LogbookDB::commonLogbookDatabaseHandle();
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }
  static std::string text(BNDiveSharingActivityItemSource& source, const char* activity) {
    return std::any_cast<std::string>(source.itemForActivityType(nullptr, activity));
  }
};

TEST_F(DiveShareItemSourcesTest, JobNames) {
  auto dive = std::make_shared<DiveItem>(1, 1234);
  BNDivePrintingActivityItemSource source(dive);
  EXPECT_EQ(source.jobNameString(), ": Dive Number 1,234");  // no owner record
  struct Case {
    const char* first;
    const char* last;
    const char* name;
  };
  const Case cases[] = {{"Ann", "Lee", "Ann Lee: Dive Number 1,234"},
                        {" ", "Lee", " Lee: Dive Number 1,234"},
                        {"", "  ", "Benthar: Dive Number 1,234"}};
  exec("INSERT INTO Personal (ID) VALUES (1)");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    exec(std::string("UPDATE Personal SET FirstName = '") + c.first + "', LastName = '" + c.last + "'");
    EXPECT_EQ(source.jobNameString(), c.name);
  }

  // The item is the shared controller, set up for the dive asked for last.
  auto* first = std::any_cast<ui::PrintInteractionController*>(source.itemForActivityType(nullptr, ""));
  auto second = std::make_shared<DiveItem>(2, 5);
  BNDivePrintingActivityItemSource other(second);
  auto* again = std::any_cast<ui::PrintInteractionController*>(other.itemForActivityType(nullptr, ""));
  EXPECT_EQ(first, again);
  auto renderer = std::dynamic_pointer_cast<DivePrintPageRenderer>(again->printPageRenderer());
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->dives(), std::vector<std::shared_ptr<DiveItem>>{second});
  EXPECT_EQ(again->printInfo()->jobName, "Benthar: Dive Number 5");
  EXPECT_EQ(again->printInfo()->outputType, ui::PrintInfoOutputType::General);
  EXPECT_FALSE(again->showsPageRange());
  auto placeholder = std::any_cast<std::shared_ptr<ui::PrintPageRenderer>>(other.activityViewControllerPlaceholderItem(nullptr));
  EXPECT_NE(placeholder, again->printPageRenderer());
}

TEST_F(DiveShareItemSourcesTest, TheShareTextShortensStepByStepForTheBudget) {
  auto dive = std::make_shared<DiveItem>(1, 12);
  dive->setDiveSite("Blue Hole");
  dive->setCity("Dahab");
  dive->setCountry("Egypt");
  dive->setDiveTime(45);
  dive->setDiveDepth(18.3);
  BNDiveSharingActivityItemSource source(dive, nullptr);
  const std::string full = "Logged dive 12 at Blue Hole, Dahab, Egypt for 45 min at 18.3m.";
  const std::string tagged = full + " #Benthar";
  const std::string withoutCity = "Logged dive 12 at Blue Hole, Egypt for 45 min at 18.3m.";
  const std::string withoutPlace = "Logged dive 12 for 45 min at 18.3m.";
  struct Case {
    int budget;
    const std::string* expected;
  };
  const Case cases[] = {{140, &tagged},
                        {static_cast<int>(tagged.size()), &tagged},
                        {static_cast<int>(tagged.size()) - 1, &full},
                        {static_cast<int>(full.size()) - 1, &withoutCity},
                        {static_cast<int>(withoutCity.size()) - 1, &withoutPlace},
                        {5, &withoutPlace}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.budget);
    ui::ComposeViewController::setBudgetForTesting(ui::ServiceTypeTwitter, c.budget);
    EXPECT_EQ(text(source, ui::ActivityTypePostToTwitter), *c.expected);
  }
  // Weibo is tested without the hashtag; Facebook, mail and copying get the full form untested.
  ui::ComposeViewController::setBudgetForTesting(ui::ServiceTypeSinaWeibo, static_cast<int>(full.size()) - 1);
  EXPECT_EQ(text(source, ui::ActivityTypePostToWeibo), withoutCity);
  ui::ComposeViewController::setBudgetForTesting(ui::ServiceTypeFacebook, 5);
  EXPECT_EQ(text(source, ui::ActivityTypePostToFacebook), full);
  EXPECT_EQ(text(source, ui::ActivityTypeMail), full);
  EXPECT_EQ(text(source, ui::ActivityTypeCopyToPasteboard), full);
  EXPECT_EQ(std::any_cast<std::string>(source.activityViewControllerPlaceholderItem(nullptr)), "");

  // A picture takes its share of the budget.
  ui::ComposeViewController::setBudgetForTesting(ui::ServiceTypeTwitter, static_cast<int>(tagged.size()));
  BNDiveSharingActivityItemSource withPicture(dive, graphics::Image::imageWithPixels(2, 2, std::vector<uint32_t>(4, 0xFF000000)));
  // The tagged form fits exactly without it; with it only 24 characters fewer are left.
  ASSERT_GT(withoutCity.size(), tagged.size() - 24);
  EXPECT_EQ(text(source, ui::ActivityTypePostToTwitter), tagged);
  EXPECT_EQ(text(withPicture, ui::ActivityTypePostToTwitter), withoutPlace);
}

TEST_F(DiveShareItemSourcesTest, MissingValuesAndPlaces) {
  auto dive = std::make_shared<DiveItem>(1, 3);
  BNDiveSharingActivityItemSource source(dive, nullptr);
  EXPECT_EQ(text(source, ui::ActivityTypeMail), "Logged dive 3 for ? min at ? m.");
  foundation::UserDefaults::standard().setBool("MetricSystem?", false);
  EXPECT_EQ(text(source, ui::ActivityTypeMail), "Logged dive 3 for ? min at ? ft.");
  dive->setDiveDepth(12.5);
  EXPECT_EQ(text(source, ui::ActivityTypeMail), "Logged dive 3 for ? min at 41 ft.");
  dive->setDiveSite("   ");
  dive->setCountry("Malta");
  EXPECT_EQ(text(source, ui::ActivityTypeMail), "Logged dive 3 at Malta for ? min at 41 ft.");
  EXPECT_EQ(source.textToShareWithHashTagString(std::string("#x"), {}), "Logged dive 3 at Malta for ? min at 41 ft. #x");
}

}  // namespace
}  // namespace benthar::test
