#include "Platform/ui/Automation.h"

#include <gtest/gtest.h>

#include <sstream>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/SplitViewController.h"
#include "Platform/ui/TabBarController.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

TEST(AutomationParser, SplitsWordsKeepsQuotedTextWholeAndRejectsOpenQuotes) {
  struct Case {
    const char* line;
    std::vector<std::string> words;
    bool ok;
  };
  const Case cases[] = {
      {"tap row 1 2", {"tap", "row", "1", "2"}, true},
      {"  tap   button \"Dive Sites\"  ", {"tap", "button", "Dive Sites"}, true},
      {"type \"say \\\"hi\\\"\"", {"type", "say \"hi\""}, true},
      {"type \"two\\nlines\"", {"type", "two\nlines"}, true},
      {"tap tab \"\"", {"tap", "tab", ""}, true},
      {"# a comment", {}, true},
      {"", {}, true},
      {"tap button \"Done", {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    std::string error;
    auto command = ui::parseCommand(c.line, &error);
    ASSERT_EQ(command.has_value(), c.ok);
    if (c.ok) EXPECT_EQ(command->words, c.words);
    else EXPECT_EQ(error, "unterminated quote");
  }
}

// A list of sites that pushes a detail screen with a name field and asks before deleting.
class SiteList : public ui::TableViewController, public ui::TableViewCommitEditingStyle, public ui::TableViewDidSelectRow {
public:
  std::vector<std::string> sites{"Blue Hole", "Shark Point", "Coral Garden"};
  std::string typedName;

  void viewDidLoad() override {
    setTitle("Sites");
    navigationItem()->setRightBarButtonItem(editButtonItem());
  }
  int numberOfRowsInSection(ui::TableView&, int) override { return static_cast<int>(sites.size()); }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& p) override {
    auto cell = t.dequeueReusableCellWithIdentifier("Site");
    if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "Site");
    cell->textLabel()->setText(sites[static_cast<size_t>(p.row)]);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
  }
  void didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) override {
    auto detail = std::make_shared<ui::ViewController>();
    detail->setTitle(sites[static_cast<size_t>(p.row)]);
    auto field = std::make_shared<ui::TextField>(ui::Rect(10, 10, 300, 30));
    field->setPlaceholder("Name");
    field->addTarget(ui::Control::Action(weak_from_this(), [this](ui::Control& c) { typedName = static_cast<ui::TextField&>(c).text(); }),
                     ui::ControlEvent::EditingChanged);
    detail->view()->addSubview(field);
    navigationController()->pushViewController(detail, true);
  }
  void commitEditingStyle(ui::TableView& t, ui::TableViewCellEditingStyle, const ui::IndexPath& p) override {
    auto alert = ui::AlertView::make("Delete " + sites[static_cast<size_t>(p.row)] + "?", "", nullptr, "Cancel", {"Delete"});
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    alert->setHandler([this, weak, p](int button) {
      if (button != 1 || weak.expired()) return;
      sites.erase(sites.begin() + p.row);
      tableView()->deleteRowsAtIndexPaths({p}, ui::TableViewRowAnimation::Automatic);
    });
    alert->show();
  }
};

class AutomationTest : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    dispatch::RunLoop::resetForTesting();
    sites = std::make_shared<SiteList>();
    ui::ViewControllers tabs{std::make_shared<ui::NavigationController>(sites)};
    for (const char* name : {"Dives", "Buddies", "Trips", "Shops", "Personal", "About"}) {
      auto vc = std::make_shared<ui::ViewController>();
      vc->setTitle(name);
      tabs.push_back(std::make_shared<ui::NavigationController>(vc));
    }
    tabBar = std::make_shared<ui::TabBarController>();
    tabBar->setViewControllers(tabs);
    show(tabBar);
  }
  void ok(const std::string& line) {
    auto r = driver.run(line);
    EXPECT_TRUE(r.ok) << line << ": " << r.error;
  }
  std::string screen() { return driver.run("show").output; }

  std::shared_ptr<SiteList> sites;
  std::shared_ptr<ui::TabBarController> tabBar;
  ui::Automation driver;
};

TEST_F(AutomationTest, RowsButtonsFieldsAndBackActAsAPersonWould) {
  ok("tap row \"Shark Point\"");
  EXPECT_NE(screen().find("Nav: [< Sites] \"Shark Point\""), std::string::npos) << screen();
  ok("tap field \"Name\"");
  ok("type \"Reef\"");
  EXPECT_EQ(sites->typedName, "Reef");
  ok("back");
  ok("tap row 0 2");
  EXPECT_NE(screen().find("\"Coral Garden\""), std::string::npos);
  ok("tap button \"Sites\"");
  EXPECT_NE(screen().find("Nav: \"Sites\" [Edit]"), std::string::npos) << screen();

  ok("tap button \"Edit\"");
  EXPECT_TRUE(sites->isEditing());
  EXPECT_NE(screen().find("0.0 (-) Blue Hole"), std::string::npos) << screen();
  ok("delete row 0 0");
  EXPECT_NE(screen().find("Alert: Delete Blue Hole?"), std::string::npos);
  EXPECT_FALSE(driver.run("tap row 0 1").ok) << "the alert is in the way";
  ok("alert 1");
  EXPECT_EQ(sites->sites, (std::vector<std::string>{"Shark Point", "Coral Garden"}));
  EXPECT_NE(screen().find("0.0 (-) Shark Point"), std::string::npos) << screen();
  ok("tap button \"Done\"");
  EXPECT_FALSE(sites->isEditing());
}

TEST_F(AutomationTest, AButtonTapReachesTheEnabledOneWhenAnotherOfTheSameTitleIsDisabled) {
  auto disabled = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done);
  disabled->setEnabled(false);
  int toolbarTaps = 0;
  auto enabled = ui::BarButtonItem::withTitle("Done", ui::BarButtonItemStyle::Plain);
  enabled->setAction(ui::BarButtonItem::Action([&toolbarTaps](ui::BarButtonItem&) { ++toolbarTaps; }));
  sites->navigationItem()->setRightBarButtonItem(disabled);
  sites->setToolbarItems({enabled});
  sites->navigationController()->setToolbarHidden(false, false);
  ok("tap button \"Done\"");
  EXPECT_EQ(toolbarTaps, 1);

  enabled->setEnabled(false);
  auto r = driver.run("tap button \"Done\"");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("is disabled"), std::string::npos) << r.error;
}

TEST_F(AutomationTest, WrongCommandsSayWhatWentWrong) {
  struct Case {
    const char* line;
    const char* error;
  };
  const Case cases[] = {
      {"tap row \"Atlantis\"", "no row shows \"Atlantis\""},
      {"tap row 0 9", "there is no row 0.9"},
      {"tap button \"Save\"", "no button \"Save\" on screen"},
      {"tap tab \"Shops\"", "no tab \"Shops\" on the bar"},
      {"type \"x\"", "no text field is being edited"},
      {"alert 0", "no alert is shown"},
      {"back", "there is no back button"},
      {"wait soon", "wait takes seconds"},
      {"wait 1e9", "wait takes seconds, from 0 to 86400"},
      {"wait 86400.5", "wait takes seconds"},
      {"wait inf", "wait takes seconds"},
      {"wait -inf", "wait takes seconds"},
      {"wait nan", "wait takes seconds"},
      {"wait -1", "wait takes seconds"},
      {"wait \"\"", "wait takes seconds"},
      {"wait for \"Nothing\" inf", "from 0 to 86400"},
      {"wait for \"Nothing\" 1e9", "from 0 to 86400"},
      {"wait for \"Nothing\" nan", "from 0 to 86400"},
      {"wait for \"Nothing\" \"\"", "from 0 to 86400"},
      // Decimal only, and what was typed is named.
      {"wait 0x10", "wait takes seconds, from 0 to 86400, not \"0x10\""},
      {"wait 1e1", "not \"1e1\""},
      {"wait for \"Nothing\" 0x10", "not \"0x10\""},
      {"tap row 99999999999999999999 1", "there is no row 99999999999999999999.1"},
      {"tap row 0x0 0", "rows are numbered S R, not \"0x0 0\""},
      {"tap row 1e0 0", "rows are numbered S R"},
      {"tap tab 0x1", "no tab \"0x1\" on the bar"},
      {"fly away", "unknown command"},
      {"move tab \"Trips\" to 1", "not being customised"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    auto r = driver.run(c.line);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
}

TEST_F(AutomationTest, TabsTheMoreListAndItsCustomisationAreDrivenByCommands) {
  ok("tap tab \"Dives\"");
  EXPECT_EQ(tabBar->selectedIndex(), 1u);
  ok("tap tab 4");
  ok("tap row \"Personal\"");
  EXPECT_EQ(tabBar->selectedIndex(), 5u);
  EXPECT_NE(screen().find("Nav: [< More] \"Personal\""), std::string::npos) << screen();
  ok("back");
  ok("tap button \"Edit\"");
  EXPECT_NE(screen().find("--- Configure"), std::string::npos);
  ok("move tab \"Personal\" to 1");
  ok("tap button \"Done\"");
  EXPECT_NE(screen().find("Tabs: Sites | Personal | Buddies | Trips | *More*"), std::string::npos) << screen();
}

TEST_F(AutomationTest, WaitLetsTheRunLoopsClockPassAndScriptsStopAtTheFirstError) {
  int fired = 0;
  dispatch::RunLoop::main().addTimer(2.0, 0, false, [&] { ++fired; });
  ok("wait 1.5");
  EXPECT_EQ(fired, 0);
  ok("wait 0.5");
  EXPECT_EQ(fired, 1);

  std::istringstream script("# open a site\ntap row \"Blue Hole\"\nshow\nback\ntap row \"Nowhere\"\nshow\n");
  std::ostringstream out, err;
  EXPECT_FALSE(driver.runScript(script, out, err));
  EXPECT_NE(out.str().find("\"Blue Hole\""), std::string::npos);
  EXPECT_EQ(err.str(), "line 5: tap row \"Nowhere\": no row shows \"Nowhere\"\n");

  // A whole day is the longest wait, and it comes back.
  ok("wait 86400");
  ok("wait 0");
}

TEST_F(AutomationTest, QuitEndsAScriptWithSuccessAndRunsNothingAfterIt) {
  for (const char* quit : {"quit", "exit", "QUIT"}) {
    SCOPED_TRACE(quit);
    std::istringstream script(std::string("tap tab Dives\n") + quit + "\ntap tab Nowhere\nshow\n");
    std::ostringstream out, err;
    EXPECT_TRUE(driver.runScript(script, out, err));
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(out.str(), "") << "nothing after the quit ran";
    EXPECT_EQ(tabBar->selectedIndex(), 1u);
    ok("tap tab 0");
  }
}

TEST_F(AutomationTest, RotateTurnsTheScreenWhenTheControllersAllowIt) {
  ok("rotate");
  EXPECT_EQ(ui::interfaceOrientation(), ui::InterfaceOrientation::LandscapeLeft);
  EXPECT_EQ(window_->frame().size, (ui::Size{568, 320}));
  EXPECT_EQ(sites->view()->frame().width(), 568);
  ok("rotate");
  EXPECT_EQ(window_->frame().size, (ui::Size{320, 568}));
}

}  // namespace
}  // namespace benthar::test

namespace benthar::test {
namespace {

class Wheel : public ui::ViewController,
              public ui::PickerViewDataSource,
              public ui::PickerViewTitleForRow,
              public ui::PickerViewDidSelectRow,
              public ui::PopoverControllerDidDismiss {
public:
  std::vector<std::string> log;
  std::shared_ptr<ui::PickerView> picker = std::make_shared<ui::PickerView>();
  void viewDidLoad() override {
    picker->setDataSource(this);
    picker->setDelegate(this);
    view()->addSubview(picker);
  }
  ~Wheel() override {
    picker->setDelegate(nullptr);
    picker->setDataSource(nullptr);
  }
  int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
  int numberOfRowsInComponent(ui::PickerView&, int) override { return 3; }
  std::string titleForRow(ui::PickerView&, int row, int) override { return std::string(1, static_cast<char>('A' + row)); }
  void didSelectRow(ui::PickerView&, int row, int) override { log.push_back("picked " + std::to_string(row)); }
  void popoverControllerDidDismissPopover(ui::PopoverController&) override { log.push_back("dismissed"); }
};

TEST_F(AutomationTest, APopoverShowsOverTheScreenWithItsPickerAndClosesOnATapOutside) {
  auto wheel = std::make_shared<Wheel>();
  auto popover = std::make_shared<ui::PopoverController>(wheel);
  popover->setDelegate(wheel.get());
  popover->presentPopoverFromRect(ui::Rect(0, 0, 10, 10), window_.get(), ui::PopoverArrow::Any, true);
  ok("pick 2");
  EXPECT_NE(screen().find("--- popover ---\nPicker: *C* (row 2 of 3)\n"), std::string::npos) << screen();
  EXPECT_FALSE(driver.run("pick 3").ok);
  ok("tap outside");
  EXPECT_EQ(wheel->log, (std::vector<std::string>{"picked 2", "dismissed"}));
  EXPECT_FALSE(popover->isPopoverVisible());
  EXPECT_EQ(wheel->appearanceState(), ui::AppearanceState::Disappeared);
}

// On the pad the master's and the detail's tables are both in sight: a row is found in either,
// and a text that stands in both is refused with the two rows named.
TEST_F(UITest, RowsAreFoundInEveryTableAPersonSeesAndATextInTwoIsNamed) {
  dispatch::RunLoop::resetForTesting();
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::LandscapeLeft);
  ui::setInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft);
  ListSource masterRows, detailRows;
  masterRows.sections = {{"Dives", "Dive Sites", "Blue Hole"}};
  detailRows.sections = {{"Certifications", "Blue Hole", "Dive Sites Map"}};
  auto master = std::make_shared<ui::TableViewController>();
  auto detail = std::make_shared<ui::TableViewController>();
  auto split = std::make_shared<ui::SplitViewController>();
  split->setViewControllers({std::make_shared<ui::NavigationController>(master), std::make_shared<ui::NavigationController>(detail)});
  show(split);
  for (auto* side : {&masterRows, &detailRows}) {
    auto& table = *(side == &masterRows ? master : detail)->tableView();
    table.setDataSource(side);
    table.setDelegate(side);
    table.reloadData();
  }
  ui::Automation driver;

  EXPECT_TRUE(driver.run("tap row \"Dive Sites\"").ok) << "a master row while the detail shows a table, exact before part";
  EXPECT_EQ(masterRows.selected, std::vector<ui::IndexPath>{ui::IndexPath(0, 1)});
  EXPECT_TRUE(driver.run("tap row Certifications").ok);
  EXPECT_EQ(detailRows.selected, std::vector<ui::IndexPath>{ui::IndexPath(0, 0)});

  auto both = driver.run("tap row \"Blue Hole\"");
  EXPECT_FALSE(both.ok);
  EXPECT_EQ(both.error, "\"Blue Hole\" stands in more than one table: row 0.1 of the detail, row 0.2 of the master "
                        "(tap row S R in the front one, or give a fuller text)");
  EXPECT_TRUE(driver.run("tap row 0 1").ok) << "S R picks the front table's row";
  EXPECT_EQ(detailRows.selected.back(), ui::IndexPath(0, 1));
  for (auto* vc : {master.get(), detail.get()}) {
    vc->tableView()->setDataSource(nullptr);
    vc->tableView()->setDelegate(nullptr);
  }
}

}  // namespace
}  // namespace benthar::test
