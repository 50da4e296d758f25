#include "app/SettingsController.h"

#include <gtest/gtest.h>

#include "Classes/shell/LogbookFilesTestSupport.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Window.h"
#include "database/PersonalItem.h"
#include "equipment/EquipmentServiceReminderEditorViewController.h"
#include "shell/AboutViewController.h"
#include "app/ActiveLogbookController.h"

using namespace benthar::test;

namespace {

foundation::UserDefaults& defaults() { return foundation::UserDefaults::standard(); }

// Counts the notifications of one name and keeps their senders.
struct Heard {
  explicit Heard(const char* name)
      : observer(name, nullptr, [this](const foundation::Notification& n) { senders.push_back(n.object); }) {}
  std::vector<const void*> senders;
  foundation::ScopedObserver observer;
};

class SettingsControllerTest : public LogbookTest {
protected:
  void SetUp() override {
    LogbookTest::SetUp();
    ui::Application::resetForTesting();
  }
  void TearDown() override {
    window.reset();
    ui::Application::resetForTesting();
    LogbookTest::TearDown();
  }
  void showSettings() {
    settings = std::make_shared<SettingsController>();
    navigation = std::make_shared<ui::NavigationController>(settings);
    window = std::make_shared<ui::Window>();
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
  }
  ui::TableView& table() { return *settings->theTableView(); }
  // The row brought into view first: the settings run longer than one screen.
  std::shared_ptr<ui::TableViewCell> cell(int section, int row) {
    table().scrollToRowAtIndexPath(ui::IndexPath{section, row}, ui::TableViewScrollPosition::None, false);
    return table().cellForRowAtIndexPath(ui::IndexPath{section, row});
  }
  bool checked(int section, int row) {
    auto c = cell(section, row);
    return c && c->accessoryType() == ui::TableViewCellAccessoryType::Checkmark;
  }
  void tap(int section, int row) {
    table().scrollToRowAtIndexPath(ui::IndexPath{section, row}, ui::TableViewScrollPosition::None, false);
    table().tapRow(ui::IndexPath{section, row});
  }

  std::shared_ptr<SettingsController> settings;
  std::shared_ptr<ui::NavigationController> navigation;
  std::shared_ptr<ui::Window> window;
};

}  // namespace

// The stored settings pick the checkmarks, and loading stores the first two choices.
TEST_F(SettingsControllerTest, StoredSettingsChooseTheRowsAndLoadingStoresThem) {
  struct Case {
    std::optional<bool> metric;
    std::optional<int64_t> coordinates, totalTime;
    int metricRow, coordinateRow, totalTimeRow;
    int64_t storedCoordinates;
  } cases[] = {
      {std::nullopt, std::nullopt, std::nullopt, 0, 0, 0, 0},
      {true, 1, 1, 1, 1, 1, 1},
      {false, 5, 7, 0, 2, 0, 2},
      {true, 2, 0, 1, 2, 0, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.storedCoordinates);
    foundation::UserDefaults::resetStandard();
    if (c.metric) defaults().setBool("MetricSystem?", *c.metric);
    if (c.coordinates) defaults().setInteger("CoordinateFormat", *c.coordinates);
    if (c.totalTime) defaults().setInteger("TotalDiveTimeFormat", *c.totalTime);
    showSettings();
    EXPECT_TRUE(checked(1, c.metricRow));
    EXPECT_FALSE(checked(1, 1 - c.metricRow));
    EXPECT_TRUE(checked(2, c.coordinateRow));
    EXPECT_TRUE(checked(3, c.totalTimeRow));
    EXPECT_EQ(defaults().boolForKey("MetricSystem?"), c.metricRow == 1);
    EXPECT_TRUE(defaults().hasPersistentValue("MetricSystem?"));
    EXPECT_EQ(defaults().integerForKey("CoordinateFormat"), c.storedCoordinates);
  }
}

TEST_F(SettingsControllerTest, SevenSectionsWithTheirHeadersRowsAndCells) {
  defaults().registerDefaults({{"EquipmentServiceDateAlertDaysBefore", foundation::Value(-1)}});
  showSettings();
  const int rows[] = {1, 2, 3, 2, 1, 1, 1};
  ASSERT_EQ(table().numberOfSections(), 7);
  for (int s = 0; s < 7; ++s) EXPECT_EQ(table().numberOfRowsInSection(s), rows[s]);
  EXPECT_EQ(table().titleForHeaderInSection(0), "Active Logbook - tap to manage Logbooks:");
  EXPECT_EQ(table().titleForHeaderInSection(4), "Equipment service reminders:");
  EXPECT_EQ(table().titleForHeaderInSection(6), std::nullopt);
  EXPECT_EQ(cell(0, 0)->reuseIdentifier(), "SettingsDefaultTableViewCell");
  EXPECT_EQ(cell(2, 1)->textLabel()->text(), "h ddd\u00B0mm.mmm'");
  table().scrollToRowAtIndexPath(ui::IndexPath{6, 0}, ui::TableViewScrollPosition::Bottom, false);
  EXPECT_EQ(cell(4, 0)->reuseIdentifier(), "SettingsValue1TableViewCell");
  EXPECT_EQ(cell(4, 0)->textLabel()->text(), "Remind me");
  EXPECT_EQ(cell(4, 0)->detailTextLabel()->text(), "never");
  EXPECT_EQ(cell(5, 0)->selectionStyle(), ui::TableViewCellSelectionStyle::None);
  EXPECT_NE(std::dynamic_pointer_cast<ui::Switch>(cell(5, 0)->accessoryView()), nullptr);
  EXPECT_EQ(cell(6, 0)->textLabel()->text(), "About");
  // The tab's icon comes from the bundle.
  ASSERT_TRUE(settings->tabBarItem()->image());
  EXPECT_EQ(ui::nameOfImage(*settings->tabBarItem()->image()), "settings_gray");

  try {
    settings->numberOfRowsInSection(table(), 7);
    ADD_FAILURE() << "no exception";
  } catch (const ui::InternalInconsistencyException& e) {
    EXPECT_EQ(std::string(e.what()), "Invalid section accessed in a SettingsController instance");
  }
}

TEST_F(SettingsControllerTest, ReminderWindowTexts) {
  const std::pair<int64_t, const char*> cases[] = {
      {-1, "never"}, {-30, "never"}, {0, "On service due date"}, {1, "1 day before"}, {7, "1 week before"},
      {14, "2 weeks before"}, {21, "3 weeks before"}, {30, "30 days before"}, {2, "2 days before"},
  };
  for (const auto& [days, text] : cases) EXPECT_EQ(SettingsController::reminderWindowText(days), text) << days;
}

TEST_F(SettingsControllerTest, ChoosingWritesOnlyChangesButAnnouncesEveryTap) {
  showSettings();
  Heard measurement(MeasurementSystemChangedNotification), coordinates(CoordinateFormatChangedNotification),
      totalTime(TotalDiveTimeFormatChangedNotification);
  defaults().removeObjectForKey("MetricSystem?");
  tap(1, 0);  // the row already chosen
  EXPECT_FALSE(defaults().hasPersistentValue("MetricSystem?"));
  EXPECT_EQ(measurement.senders, std::vector<const void*>{settings.get()});
  tap(1, 1);
  EXPECT_TRUE(defaults().boolForKey("MetricSystem?"));
  EXPECT_TRUE(checked(1, 1));
  EXPECT_FALSE(checked(1, 0));
  EXPECT_EQ(measurement.senders.size(), 2u);

  tap(2, 2);
  EXPECT_EQ(defaults().integerForKey("CoordinateFormat"), 2);
  EXPECT_TRUE(checked(2, 2));
  EXPECT_FALSE(checked(2, 0));
  EXPECT_EQ(coordinates.senders.size(), 1u);

  tap(3, 1);
  EXPECT_EQ(defaults().integerForKey("TotalDiveTimeFormat"), 1);
  EXPECT_TRUE(checked(3, 1));
  EXPECT_FALSE(checked(3, 0));
  EXPECT_EQ(totalTime.senders, std::vector<const void*>{settings.get()});
  EXPECT_EQ(table().indexPathForSelectedRow(), std::nullopt);
}

TEST_F(SettingsControllerTest, TheFreeDiveSwitchStoresAndAnnounces) {
  showSettings();
  Heard freeDive(FreeDiveModeChangedNotification);
  table().scrollToRowAtIndexPath(ui::IndexPath{6, 0}, ui::TableViewScrollPosition::Bottom, false);
  auto control = std::dynamic_pointer_cast<ui::Switch>(cell(5, 0)->accessoryView());
  ASSERT_NE(control, nullptr);
  EXPECT_FALSE(control->isOn());
  control->tap();
  EXPECT_TRUE(defaults().boolForKey("FreeDiveMode?"));
  control->tap();
  EXPECT_FALSE(defaults().boolForKey("FreeDiveMode?"));
  EXPECT_EQ(freeDive.senders, (std::vector<const void*>{settings.get(), settings.get()}));
}

TEST_F(SettingsControllerTest, TheOwnerRowFollowsTheLogbookAndNameChangesWhileItIsOnScreen) {
  makeCurrentLogbook(activePath());
  ASSERT_TRUE(LogbookDB::setUserForDatabaseAtPath(activePath(), std::string(""), std::string("Smith")));
  showSettings();
  EXPECT_EQ(cell(0, 0)->textLabel()->text(), " Smith");

  auto owner = std::make_shared<PersonalItem>();
  owner->setFirstName(std::string(" Ann "));
  owner->setLastName(std::nullopt);
  foundation::NotificationCenter::defaultCenter().post(PersonalInfoNameChangedNotification, owner);
  EXPECT_EQ(cell(0, 0)->textLabel()->text(), "Ann ");
  foundation::NotificationCenter::defaultCenter().post(PersonalInfoNameChangedNotification);
  EXPECT_EQ(cell(0, 0)->textLabel()->text(), "Unknown Name");

  // Scrolled so that the row is not the first visible one: it waits for the next build.
  foundation::NotificationCenter::defaultCenter().post(PersonalInfoNameChangedNotification, owner);
  table().scrollToRowAtIndexPath(ui::IndexPath{6, 0}, ui::TableViewScrollPosition::Bottom, false);
  auto offscreen = std::make_shared<PersonalItem>();
  offscreen->setFirstName(std::string("Zed"));
  foundation::NotificationCenter::defaultCenter().post(PersonalInfoNameChangedNotification, offscreen);
  table().scrollToRowAtIndexPath(ui::IndexPath{0, 0}, ui::TableViewScrollPosition::Top, false);
  EXPECT_EQ(cell(0, 0)->textLabel()->text(), " Smith");
}

TEST_F(SettingsControllerTest, ALongOwnersNameWrapsInATallerRowAndAShortOneKeepsTheRow) {
  makeCurrentLogbook(activePath());
  struct Case {
    const char *first, *last;
    bool tall;
  };
  const Case cases[] = {{"Ann", "Smith", false}, {"Maximiliane-Alexandra", "Oberhuber-Wittelsbach", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.first);
    ASSERT_TRUE(LogbookDB::setUserForDatabaseAtPath(activePath(), std::string(c.first), std::string(c.last)));
    showSettings();
    window->layoutIfNeeded();
    const double height = table().rectForRowAtIndexPath(ui::IndexPath{0, 0}).height();
    if (c.tall) EXPECT_GT(height, 44);
    else EXPECT_EQ(height, 44);
    EXPECT_EQ(table().rectForRowAtIndexPath(ui::IndexPath{1, 0}).height(), 44) << "the choices keep their rows";
    ASSERT_NE(cell(0, 0), nullptr);
    for (const auto& finding : ui::checkLayout(*window))
      if (finding.problem == ui::LayoutProblem::TextCut) ADD_FAILURE() << ui::layoutFindingLine(finding);
  }
}

TEST_F(SettingsControllerTest, TheChooserOpensAHundredthOfASecondLaterBehindOneBusyIndicator) {
  showSettings();
  tap(0, 0);
  auto indicator = settings->busyIndicator();
  ASSERT_NE(indicator, nullptr);
  EXPECT_TRUE(indicator->isAnimating());
  EXPECT_EQ(indicator->activityIndicatorViewStyle(), ui::ActivityIndicatorViewStyle::WhiteLarge);
  EXPECT_EQ(indicator->center().x, cell(0, 0)->bounds().size.width * 4 / 5);
  tap(0, 0);
  EXPECT_EQ(settings->busyIndicator(), indicator);
  EXPECT_EQ(navigation->presentedViewController(), nullptr);

  advance(0.01);
  auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
  ASSERT_NE(sheet, nullptr);
  auto chooser = std::dynamic_pointer_cast<ActiveLogbookController>(sheet->topViewController());
  ASSERT_NE(chooser, nullptr);
  EXPECT_EQ(settings->busyIndicator(), nullptr) << "disposed of when the settings screen disappeared";
  chooser->navigationItem()->leftBarButtonItem()->tap();  // Done
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(SettingsControllerTest, TheReminderEditorAndTheAboutScreen) {
  showSettings();
  table().scrollToRowAtIndexPath(ui::IndexPath{6, 0}, ui::TableViewScrollPosition::Bottom, false);
  tap(4, 0);
  auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
  ASSERT_NE(sheet, nullptr);
  auto editor = std::dynamic_pointer_cast<EquipmentServiceReminderEditorViewController>(sheet->topViewController());
  ASSERT_NE(editor, nullptr);
  editor->tableView()->tapRow(ui::IndexPath{0, 5});  // 30 days
  editor->saveClicked();
  EXPECT_EQ(navigation->presentedViewController(), nullptr);
  EXPECT_EQ(cell(4, 0)->detailTextLabel()->text(), "30 days before");

  tap(4, 0);
  std::dynamic_pointer_cast<EquipmentServiceReminderEditorViewController>(
      std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController())->topViewController())
      ->cancelClicked();
  EXPECT_EQ(navigation->presentedViewController(), nullptr);

  tap(6, 0);
  EXPECT_NE(std::dynamic_pointer_cast<AboutViewController>(navigation->topViewController()), nullptr);
}

// A new reminder window shows whole in its row, however much longer it is than the one before.
TEST_F(SettingsControllerTest, TheReminderRowShowsTheWholeNewWindow) {
  showSettings();
  for (int row : {5, 1, 0}) {
    tap(4, 0);
    auto sheet = std::dynamic_pointer_cast<ui::NavigationController>(navigation->presentedViewController());
    ASSERT_NE(sheet, nullptr);
    auto editor = std::dynamic_pointer_cast<EquipmentServiceReminderEditorViewController>(sheet->topViewController());
    ASSERT_NE(editor, nullptr);
    editor->tableView()->tapRow(ui::IndexPath{0, row});
    editor->saveClicked();
    window->layoutIfNeeded();
    auto shown = cell(4, 0);
    window->layoutIfNeeded();
    const auto& detail = *shown->detailTextLabel();
    EXPECT_GE(detail.frame().width() + 0.5, ui::sizeOfText(detail.text(), detail.font()).width) << detail.text();
  }
}
