// The tank screens through the command driver: on a phone the tank details pushed over a
// logbook dive show, edit, add and cancel tanks, the file checked after each step; on a pad the
// panels show each tank and open their editors in popovers through a recording owner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "Classes/dives/DiveListTestSupport.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/PopoverController.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "database/TankItem.h"
#include "shell/DropShadowLabel.h"
#include "tanks/DiveDetailsTankView.h"
#include "tanks/TankDetailsController.h"

namespace benthar::test {
namespace {

void keep(const std::filesystem::path& shot) {
  if (const char* folder = std::getenv("BENTHAR_KEEP_SCREENSHOTS"))
    std::filesystem::copy_file(shot, std::filesystem::path(folder) / shot.filename(), std::filesystem::copy_options::overwrite_existing);
}

class TankScreensScriptTest : public DiveListTest {
protected:
  void SetUp() override {
    DiveListTest::SetUp();
    foundation::UserDefaults::standard().setBool("MetricSystem?", true);
    insertDives(1);
    exec("UPDATE Logbook SET Depth = NULL, Divetime = NULL");
    exec("INSERT INTO Tank (LogID, TankID, SortOrd, Tanksize) SELECT ID, 1, 1, 10 FROM Logbook");
    exec("INSERT INTO Tank (LogID, TankID, SortOrd, Tanksize) SELECT ID, 3, 3, 12 FROM Logbook");
    showList();
    dive_ = list_->dives()[0];
    auto& logbook = DivesData::sharedLogbook();
    logbook.loadBasicDataForDiveItem(*dive_);
    logbook.loadExpandedDataForItem(*dive_);
    logbook.loadTankDataForItem(*dive_);
  }
  void TearDown() override {
    dive_.reset();
    DiveListTest::TearDown();
  }
  // Runs the lines; answers what `show` printed.
  std::string run(std::initializer_list<std::string> lines) {
    std::string out;
    for (const auto& line : lines) {
      auto r = automation_.run(line);
      EXPECT_TRUE(r.ok) << line << ": " << r.error;
      out += r.output;
    }
    return out;
  }
  void push(int tank) {
    auto screen = std::make_shared<TankDetailsController>();
    screen->setDive(dive_);
    screen->setTankOfInterest(tank);
    if (tank == TankDetailsController::kNewTank) screen->setStartEditing(true);
    nav_->pushViewController(screen, false);
    window_->layoutIfNeeded();
  }
  std::string stored() {
    std::string list;
    for (const auto& row : queryRows(LogbookDB::commonLogbookDatabaseHandle(), "SELECT TankID, Tanksize FROM Tank ORDER BY TankID"))
      list += (list.empty() ? "" : " ") + row[0] + ":" + row[1];
    return list;
  }
  static bool has(const std::string& out, const std::string& text) { return out.find(text) != std::string::npos; }

  std::shared_ptr<DiveItem> dive_;
  ui::Automation automation_;
};

TEST_F(TankScreensScriptTest, OnThePhoneTanksAreShownEditedAddedAndCancelled) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
  push(0);
  std::string out = run({"show"});
  EXPECT_TRUE(has(out, "  0.0 tank size | 10 liter\n  0.1 supply type | Open Circuit\n")) << out;
  // Edit the first further tank's size.
  out = run({"tap button Edit", "tap row \"tank size\"", "wait 0.5", "pick 1 2", "tap button Save", "show"});
  EXPECT_TRUE(has(out, "0.1 (-) tank size | 11 liter  >")) << out;
  EXPECT_EQ(stored(), "1:10.0 3:12.0") << "nothing is written before Done";
  const auto shot = home() / "p30-iphone-tank-details.png";
  out = run({"screenshot " + shot.string(), "tap button Done", "show"});
  EXPECT_TRUE(has(out, "  0.0 tank size | 11 liter\n")) << out;
  EXPECT_EQ(stored(), "1:11.0 3:12.0");
  keep(shot);

  // A new tank takes the free id 2; Cancel leaves no trace.
  run({"back"});
  push(TankDetailsController::kNewTank);
  out = run({"show", "tap button Cancel"});
  EXPECT_TRUE(has(out, "[Cancel] \"Tank Details\" [Done]")) << out;
  EXPECT_EQ(nav_->topViewController(), std::static_pointer_cast<ui::ViewController>(list_));
  EXPECT_EQ(stored(), "1:11.0 3:12.0");
  EXPECT_EQ(dive_->tanksUsed()->size(), 2u);

  // Again, with a size, and Done stores it in id order.
  push(TankDetailsController::kNewTank);
  out = run({"tap row \"tank size\"", "wait 0.5", "pick 2 2", "tap button Save", "tap button Done", "show"});
  EXPECT_EQ(stored(), "1:11.0 2:12.0 3:12.0") << out;
  ASSERT_EQ(dive_->tanksUsed()->size(), 3u);
  EXPECT_EQ((*dive_->tanksUsed())[1]->tankID(), 2);
}

// The pad's owner of the panels: shows each editor in a popover at the field and records every hook.
class RecordingOwner : public ui::ViewController,
                       public DiveDetailsTankViewPresents,
                       public DiveDetailsTankViewCancels,
                       public DiveDetailsTankViewAddsTank,
                       public DiveDetailsTankViewMixChanged {
public:
  void diveDetailsTankViewPresentViewController(DiveDetailsTankView& panel, std::shared_ptr<ui::ViewController> c, ui::Rect r,
                                                ui::PopoverArrowDirection arrows) override {
    log.push_back("present");
    popover = std::make_shared<ui::PopoverController>(std::make_shared<ui::NavigationController>(std::move(c)));
    popover->presentPopoverFromRect(panel.convertRect(r, view().get()), view().get(), arrows, false);
  }
  void diveDetailsTankViewCancelAction(DiveDetailsTankView&, ui::ViewController&) override {
    log.push_back("cancel");
    if (popover) popover->dismissPopoverAnimated(false);
  }
  void addTankForDiveDetailsTankView(DiveDetailsTankView&) override { log.push_back("add"); }
  void mixChangedForDiveDetailsTankView(DiveDetailsTankView&) override { log.push_back("mix"); }
  std::vector<std::string> log;
  std::shared_ptr<ui::PopoverController> popover;
};

TEST_F(TankScreensScriptTest, OnThePadThePanelsOpenTheirEditorsInPopoversThroughTheOwner) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  dive_->setTankSize(11.1);
  auto owner = std::make_shared<RecordingOwner>();
  show(owner);
  owner->view()->setFrame(window_->bounds());
  std::vector<std::shared_ptr<DiveDetailsTankView>> panels;
  std::vector<TankItemProtocol*> tanks{dive_.get()};
  for (const auto& t : *dive_->tanksUsed()) tanks.push_back(t.get());
  for (size_t i = 0; i < tanks.size(); ++i) {
    auto panel = std::make_shared<DiveDetailsTankView>(
        ui::Rect{20 + (i % 2) * 360.0, 60 + (i / 2) * 280.0, DiveDetailsTankView::kWidth, DiveDetailsTankView::kHeight});
    panel->setDelegate(owner.get());
    panel->setDive(dive_);
    panel->setTank(tanks[i], i ? (*dive_->tanksUsed())[i - 1] : nullptr);
    panel->initializeTankView();
    panel->setEditing(true);
    panel->reloadTankView();
    owner->view()->addSubview(panel);
    panels.push_back(panel);
  }
  window_->layoutIfNeeded();
  std::string out = run({"show"});
  for (const char* size : {"11.1 liter", "10 liter", "12 liter"}) EXPECT_TRUE(has(out, size)) << size << "\n" << out;

  // A finger on the second panel's size: selected at once, the editor 0.01 s later in a popover.
  auto& size = *panels[1]->tankSize();
  ui::Rect at = size.convertRect(size.bounds(), nullptr);
  const std::string tap = "drag " + std::to_string(int(at.midX())) + " " + std::to_string(int(at.midY()));
  run({tap});
  EXPECT_TRUE(size.selected());
  EXPECT_TRUE(owner->log.empty());
  const auto shot = home() / "p30-ipad-tank-panel.png";
  out = run({"wait 0.01", "show", "screenshot " + shot.string()});
  EXPECT_EQ(owner->log, (std::vector<std::string>{"present"}));
  EXPECT_TRUE(has(out, "--- popover ---\nNav: [Cancel] \"Tank Size\" [Save]")) << out;
  keep(shot);
  out = run({"pick 4 2", "tap button Save", "show"});
  EXPECT_EQ(owner->log, (std::vector<std::string>{"present", "cancel"})) << "every save ends in the owner's cancel";
  EXPECT_TRUE(has(out, "14 liter")) << out;
  EXPECT_FALSE(size.selected());
  EXPECT_EQ((*dive_->tanksUsed())[0]->tankSize(), 14.0);
  EXPECT_EQ(stored(), "1:10.0 3:12.0") << "the panel writes nothing; its owner stores";

  // Out of editing a tap on a field opens nothing.
  for (auto& panel : panels) panel->setEditing(false);
  run({tap, "wait 0.05"});
  EXPECT_EQ(owner->log.size(), 2u);
}

}  // namespace
}  // namespace benthar::test
