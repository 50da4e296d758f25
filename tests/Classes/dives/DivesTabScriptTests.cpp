// One command-driver script over the dives tab on a phone: add a dive, set its number and time,
// arrive at its details, open a section, copy its signature, share it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DiveListTestSupport.h"
#include "Platform/ui/ActivityViewController.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/Pasteboard.h"
#include "database/DiveItem.h"
#include "dives/DiveDetailsController.h"

namespace benthar::test {
namespace {

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) text.replace(at, from.size(), to);
  return text;
}

TEST_F(DiveListTest, TheDivesTabScriptAddsADiveAndReachesItsDetails) {
  ui::FontStackMetrics::install();
  insertDives(3);
  exec("UPDATE Logbook SET Signature = '0A0A140AFFFF1E32' WHERE Number = 3");
  showList();
  std::ifstream file(fixturePath("Classes/dives/DivesTab.script"));
  std::stringstream script;
  script << file.rdbuf();
  std::istringstream in(replaced(replaced(script.str(), "@OUT@", home().string()), "@IDIOM@", "iphone"));
  std::ostringstream out, err;
  ui::Automation driver;
  // The signature row of a new dive is empty: its menu is refused, and the script stops there.
  EXPECT_FALSE(driver.runScript(in, out, err)) << out.str();
  EXPECT_NE(err.str().find("the row shows no menu"), std::string::npos) << err.str();
  auto details = std::dynamic_pointer_cast<DiveDetailsController>(nav_->topViewController());
  ASSERT_TRUE(details);
  EXPECT_EQ(details->dive()->diveNumber(), 7);
  EXPECT_TRUE(details->startEditing());
  ASSERT_EQ(nav_->viewControllers().size(), 2u);
  EXPECT_GT(std::filesystem::file_size(home() / "details-iphone.png"), 1000u);
  EXPECT_EQ(queryRows(LogbookDB::commonLogbookDatabaseHandle(), "SELECT COUNT(*) FROM Logbook")[0][0], "4");

  // The same from the details of a dive that has a signature.
  nav_->popToViewController(list_.get(), false);
  list_->showDiveAtIndex(2, false, false);  // dive 3
  window_->layoutIfNeeded();
  std::istringstream copy("long press row 5 0\ntap menu \"Copy\"\ntap button \"Share dive details\"\nalert 0\n");
  ASSERT_TRUE(driver.runScript(copy, out, err)) << err.str();
  auto data = ui::Pasteboard::generalPasteboard().dataForPasteboardType(DiveDetailsController::kSignaturePasteboardType);
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data->begin(), data->end()), "0A0A140AFFFF1E32");
  EXPECT_TRUE(std::dynamic_pointer_cast<ui::ActivityViewController>(list_->diveDetailsController()->presentedViewController()));
}

}  // namespace
}  // namespace benthar::test
