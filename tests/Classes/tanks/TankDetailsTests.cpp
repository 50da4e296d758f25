// The iPhone screen of one tank: its rows, the editing batch, the editors it opens and its writes.
#include <gtest/gtest.h>

#include "Classes/dives/DiveListTestSupport.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Bars.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "database/TankItem.h"
#include "shell/BNInsetLabel.h"
#include "shell/InfoTableViewCell.h"
#include "tanks/AvgDepthEditorController.h"
#include "tanks/MixEditorController.h"
#include "tanks/PPO2EditorOrPickerController.h"
#include "tanks/PressureEditorController.h"
#include "tests/Classes/tanks/ProfileTestSupport.h"
#include "tanks/SupplyTypeEditorController.h"
#include "tanks/TankDetailsController.h"
#include "tanks/TankSizeEditorController.h"
#include "tanks/TankTypeEditorController.h"

namespace benthar::test {
namespace {

using TDC = TankDetailsController;

std::shared_ptr<TankItem> furtherTank(int64_t id) {
  auto t = std::make_shared<TankItem>();
  t->setTankID(id);
  return t;
}

// Screens over a dive held in memory only.
TEST(TankDetailsChoice, ANewTankTakesTheLowestFreeIdUpToNine) {
  struct Case {
    std::vector<int64_t> ids;
    std::optional<int64_t> newID;  // nothing: the first tank is shown
  } cases[] = {{{1, 2, 3}, 4}, {{1, 3}, 2}, {{}, 1}, {{2}, 1}, {{1, 2, 3, 4, 5, 6, 7, 8}, 9}, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, std::nullopt}};
  for (const auto& c : cases) {
    auto dive = std::make_shared<DiveItem>(int64_t{1});
    DiveItem::TankList tanks;
    for (auto id : c.ids) tanks.push_back(furtherTank(id));
    dive->setTanksUsed(tanks);
    TDC screen;
    screen.setDive(dive);
    screen.setTankOfInterest(TDC::kNewTank);
    auto tank = screen.currentTankItemOrNil();
    if (!c.newID) {
      EXPECT_FALSE(tank) << c.ids.size();
      EXPECT_EQ(screen.tank(), dive.get());
      continue;
    }
    ASSERT_TRUE(tank) << *c.newID;
    EXPECT_EQ(tank->tankID(), c.newID);
    EXPECT_LT(tank->primaryKey(), 0);
    EXPECT_EQ(dive->tanksUsed()->size(), c.ids.size()) << "the new tank waits for Done";
  }
}

TEST(TankDetailsChoice, IndexesPastTheEndShowTheFirstTank) {
  auto dive = std::make_shared<DiveItem>(int64_t{1});
  dive->setTanksUsed(DiveItem::TankList{furtherTank(1), furtherTank(2)});
  TDC screen;
  screen.setDive(dive);
  for (int index : {0, 1}) {
    screen.setTankOfInterest(index);
    EXPECT_EQ(screen.currentTankItemOrNil(), (*dive->tanksUsed())[static_cast<size_t>(index)]);
  }
  for (int index : {2, 9, -1, TDC::kMainTank}) {
    screen.setTankOfInterest(index);
    EXPECT_FALSE(screen.currentTankItemOrNil()) << index;
    EXPECT_EQ(screen.tank(), dive.get()) << index;
  }
  // A new dive object starts again from its first tank.
  screen.setTankOfInterest(0);
  auto other = std::make_shared<DiveItem>(int64_t{2});
  screen.setDive(other);
  EXPECT_EQ(screen.tankOfInterest(), TDC::kMainTank);
  EXPECT_EQ(screen.tank(), other.get());
}

TEST(TankDetailsChoice, ANewTankTakesItsShareOfTheProfile) {
  struct Case {
    std::vector<int32_t> numbers;
    bool share;
  } cases[] = {{{0, 2, 2, 0}, false}, {{0, 1, 1, 0}, true}};
  for (const auto& c : cases) {
    auto dive = makeProfileDive({.depths = {10, 20, 30, 10}, .temperatures = {20, 20, 20, 20}, .tanks = c.numbers});
    dive->setTanksUsed(DiveItem::TankList{});
    TDC screen;
    screen.setDive(dive);
    screen.setTankOfInterest(TDC::kNewTank);
    auto tank = screen.currentTankItemOrNil();
    ASSERT_TRUE(tank);
    EXPECT_EQ(tank->tankID(), 1);
    EXPECT_EQ(tank->tankAverageDepth().has_value(), c.share);
    EXPECT_EQ(tank->tankDiveTime().has_value(), c.share);
    if (c.share) {
      EXPECT_NEAR(*tank->tankAverageDepth(), 25, 1e-4);
    }
  }
}

TEST(TankDetailsChoice, ViewingListsWhatIsRecorded) {
  struct Case {
    const char* what;
    std::function<void(TankItemProtocol&, DiveItem&)> set;
    bool further;
    std::vector<int> rows;
  } cases[] = {
      {"nothing", [](TankItemProtocol&, DiveItem&) {}, false, {9}},
      {"type and size", [](TankItemProtocol& t, DiveItem&) { t.setTankType(TankType(2)); t.setTankSize(12.0); }, false, {0, 1, 9}},
      {"start only", [](TankItemProtocol& t, DiveItem&) { t.setStartPressure(200.0); }, false, {2, 9}},
      {"both pressures", [](TankItemProtocol& t, DiveItem&) { t.setStartPressure(200.0); t.setEndingPressure(50.0); }, false, {2, 3, 4, 9}},
      {"helium alone", [](TankItemProtocol& t, DiveItem&) { t.setPercentHe(30.0); }, false, {6, 9}},
      {"ppo2s", [](TankItemProtocol& t, DiveItem&) { t.setMaxPPO2(1.4); t.setMinPPO2(0.18); }, false, {7, 8, 9}},
      {"stored depth, first tank", [](TankItemProtocol&, DiveItem& d) { d.setStoredAverageDepth(15.2); }, false, {5, 9}},
      {"zero depth", [](TankItemProtocol&, DiveItem& d) { d.setStoredAverageDepth(0.0); }, false, {9}},
      {"stored depth, further tank", [](TankItemProtocol&, DiveItem& d) { d.setStoredAverageDepth(15.2); }, true, {9}},
  };
  foundation::UserDefaults::standard().setBool("MetricSystem?", true);
  for (const auto& c : cases) {
    auto dive = std::make_shared<DiveItem>(int64_t{1});
    dive->setTanksUsed(c.further ? DiveItem::TankList{furtherTank(1)} : DiveItem::TankList{});
    TDC screen;
    screen.setDive(dive);
    if (c.further) screen.setTankOfInterest(0);
    c.set(*screen.tank(), *dive);
    EXPECT_EQ(screen.currentRows(false), c.rows) << c.what;
    EXPECT_EQ(screen.currentRows(true), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9})) << c.what;
  }
  // The first tank of a dive without further tanks shows its stored depth when nothing is
  // worked out.
  auto dive = std::make_shared<DiveItem>(int64_t{1});
  dive->setTanksUsed(DiveItem::TankList{});
  dive->setStoredAverageDepth(15.2);
  TDC screen;
  screen.setDive(dive);
  EXPECT_EQ(screen.titleForRow(TDC::kConsumption, false), "average depth");
  EXPECT_EQ(screen.valueForRow(TDC::kConsumption, false), "15.2m");
  EXPECT_EQ(screen.titleForRow(TDC::kConsumption, true), "average depth");
  dive->setTanksUsed(DiveItem::TankList{furtherTank(1)});
  EXPECT_EQ(screen.titleForRow(TDC::kConsumption, false), "consumption rate");
  EXPECT_EQ(screen.valueForRow(TDC::kConsumption, false), "");
  EXPECT_EQ(screen.valueForRow(TDC::kConsumption, true), "15.2m") << "editing always shows the stored depth";
}

// Screens pushed over the first dive of a logbook.
class TankDetailsTest : public DiveListTest {
protected:
  void SetUp() override {
    DiveListTest::SetUp();
    foundation::UserDefaults::standard().setBool("MetricSystem?", true);
    insertDives(2);
    // The fixture dives have no depth, so nothing is worked out from them.
    exec("UPDATE Logbook SET Depth = NULL, Divetime = NULL");
    showList();
    dive_ = list_->dives()[0];
    auto& logbook = DivesData::sharedLogbook();
    logbook.loadBasicDataForDiveItem(*dive_);
    logbook.loadExpandedDataForItem(*dive_);
  }
  void TearDown() override {
    screen_.reset();
    dive_.reset();
    DiveListTest::TearDown();
  }
  void storeTanks(const std::vector<int>& ids) {
    for (int id : ids)
      exec("INSERT INTO Tank (LogID, TankID, SortOrd, Tanksize) VALUES (" + std::to_string(dive_->primaryKey()) + ", " +
           std::to_string(id) + ", " + std::to_string(id) + ", 10)");
    dive_->setTanksUsed(std::nullopt);
    ASSERT_TRUE(DivesData::sharedLogbook().loadTankDataForItem(*dive_));
  }
  TDC& open(int tank, bool startEditing = false) {
    screen_ = std::make_shared<TDC>();
    screen_->setDive(dive_);
    screen_->setStartEditing(startEditing);
    screen_->setTankOfInterest(tank);
    if (tank == TDC::kNewTank) screen_->setStartEditing(true);
    nav_->pushViewController(screen_, false);
    window_->layoutIfNeeded();
    return *screen_;
  }
  int shownRows() { return screen_->tableView()->numberOfRowsInSection(0); }
  std::shared_ptr<InfoTableViewCell> cell(int row) {
    return std::dynamic_pointer_cast<InfoTableViewCell>(screen_->tableView()->cellForRowAtIndexPath({0, row}));
  }
  void tapDone() { ASSERT_TRUE(screen_->navigationItem()->rightBarButtonItem()->tap()); }
  bool onTop() { return nav_->topViewController() == screen_; }
  std::vector<std::vector<std::string>> storedTanks() {
    return queryRows(LogbookDB::commonLogbookDatabaseHandle(),
                     "SELECT TankID, Tanksize FROM Tank WHERE LogID = " + std::to_string(dive_->primaryKey()) + " ORDER BY TankID");
  }
  std::string stored(const std::string& column) {
    auto rows = queryRows(LogbookDB::commonLogbookDatabaseHandle(),
                          "SELECT " + column + " FROM Logbook WHERE ID = " + std::to_string(dive_->primaryKey()));
    return rows.empty() || rows[0].empty() ? "" : rows[0][0];
  }

  std::shared_ptr<DiveItem> dive_;
  std::shared_ptr<TDC> screen_;
};

TEST_F(TankDetailsTest, NothingRecordedOpensInEditingAndDoneStoresAndCloses) {
  auto& screen = open(TDC::kMainTank);
  EXPECT_EQ(screen.title(), "Tank Details");
  EXPECT_TRUE(screen.tableView()->isEditing());
  EXPECT_EQ(shownRows(), 10);
  EXPECT_TRUE(screen.navigationItem()->hidesBackButton());
  EXPECT_FALSE(screen.navigationItem()->leftBarButtonItem()) << "only a new tank has Cancel";
  EXPECT_TRUE(screen.footerLabel().isHidden());
  dive_->setTankSize(11.1);
  tapDone();
  EXPECT_FALSE(onTop());
  EXPECT_EQ(stored("Tanksize"), "11.1");
}

TEST_F(TankDetailsTest, AddingCancelsWithoutTraceAndDoneStoresInIdOrder) {
  storeTanks({1, 3});
  auto& screen = open(TDC::kNewTank);
  ASSERT_TRUE(screen.currentTankItemOrNil());
  EXPECT_EQ(screen.currentTankItemOrNil()->tankID(), 2);
  EXPECT_TRUE(screen.tableView()->isEditing());
  auto cancel = screen.navigationItem()->leftBarButtonItem();
  ASSERT_TRUE(cancel);
  screen.currentTankItemOrNil()->setTankSize(15.0);
  ASSERT_TRUE(cancel->tap());
  EXPECT_FALSE(onTop());
  EXPECT_EQ(dive_->tanksUsed()->size(), 2u);
  EXPECT_EQ(storedTanks().size(), 2u);

  auto& again = open(TDC::kNewTank);
  again.currentTankItemOrNil()->setTankSize(15.0);
  tapDone();
  EXPECT_FALSE(onTop());
  ASSERT_EQ(dive_->tanksUsed()->size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ((*dive_->tanksUsed())[i]->tankID(), static_cast<int64_t>(i + 1));
  EXPECT_EQ(storedTanks(), (std::vector<std::vector<std::string>>{{"1", "10.0"}, {"2", "15.0"}, {"3", "10.0"}}));
}

TEST_F(TankDetailsTest, EditingInsertsTheMissingRowsAtTheirCodesAndDoneDeletesThem) {
  dive_->setTanksUsed(DiveItem::TankList{});
  dive_->setTankSize(12.0);
  dive_->setStartPressure(200.0);
  dive_->setEndingPressure(50.0);
  auto& screen = open(TDC::kMainTank);
  ASSERT_FALSE(screen.tableView()->isEditing());
  EXPECT_EQ(screen.currentRowList(), (std::vector<int>{1, 2, 3, 4, 9}));
  EXPECT_EQ(shownRows(), 5);
  EXPECT_FALSE(screen.footerLabel().isHidden());
  EXPECT_EQ(cell(3)->contentsLabel()->text(), "150 bar");
  EXPECT_TRUE(screen.navigationItem()->rightBarButtonItem()->tap());  // Edit
  ASSERT_TRUE(screen.tableView()->isEditing());
  EXPECT_EQ(shownRows(), 10);
  EXPECT_TRUE(screen.footerLabel().isHidden());
  EXPECT_TRUE(screen.navigationItem()->hidesBackButton());
  EXPECT_EQ(cell(TDC::kTankSize)->selectionStyle(), ui::TableViewCellSelectionStyle::Blue);
  EXPECT_EQ(cell(TDC::kPressureUsed)->selectionStyle(), ui::TableViewCellSelectionStyle::None);
  EXPECT_EQ(cell(TDC::kPressureUsed)->editingAccessoryType(), ui::TableViewCellAccessoryType::None);
  EXPECT_EQ(cell(TDC::kConsumption)->titleLabel()->text(), "average depth");
  EXPECT_EQ(cell(TDC::kConsumption)->editingAccessoryType(), ui::TableViewCellAccessoryType::DisclosureIndicator);
  // Row 4 opens nothing; the others their editor.
  screen.tableView()->tapRow({0, TDC::kPressureUsed});
  EXPECT_FALSE(screen.presentedEditor());
  tapDone();
  EXPECT_TRUE(onTop()) << "opened for viewing, Done returns to viewing";
  EXPECT_FALSE(screen.tableView()->isEditing());
  EXPECT_EQ(shownRows(), 5);
  EXPECT_EQ(screen.currentRowList(), (std::vector<int>{1, 2, 3, 4, 9}));
  EXPECT_FALSE(screen.navigationItem()->hidesBackButton());
  EXPECT_FALSE(screen.footerLabel().isHidden());
  // Viewing selects nothing.
  screen.tableView()->tapRow({0, 0});
  EXPECT_FALSE(screen.presentedEditor());
}

TEST_F(TankDetailsTest, EditingControlsClearValuesOrOpenTheEditor) {
  dive_->setPercentO2(32.0);
  dive_->setPercentHe(10.0);
  dive_->setStoredAverageDepth(15.2);
  auto& screen = open(TDC::kMainTank, true);
  auto& table = *screen.tableView();
  auto style = [&](int row) { return screen.editingStyleForRowAtIndexPath(table, {0, row}); };
  EXPECT_EQ(style(TDC::kMix), ui::TableViewCellEditingStyle::Delete);
  EXPECT_EQ(style(TDC::kConsumption), ui::TableViewCellEditingStyle::Delete);
  EXPECT_EQ(style(TDC::kMaxPPO2), ui::TableViewCellEditingStyle::Insert);
  EXPECT_EQ(style(TDC::kPressureUsed), ui::TableViewCellEditingStyle::None);
  EXPECT_EQ(style(TDC::kSupplyType), ui::TableViewCellEditingStyle::None);
  ASSERT_TRUE(table.commitEditingForRow({0, TDC::kMix}));
  EXPECT_FALSE(dive_->percentO2());
  EXPECT_FALSE(dive_->percentHe());
  EXPECT_EQ(shownRows(), 10);
  EXPECT_EQ(cell(TDC::kMix)->contentsLabel()->text(), "");
  EXPECT_EQ(style(TDC::kMix), ui::TableViewCellEditingStyle::Insert);
  ASSERT_TRUE(table.commitEditingForRow({0, TDC::kConsumption}));
  EXPECT_FALSE(dive_->storedAverageDepth());
  // Insert opens the row's editor.
  ASSERT_TRUE(table.commitEditingForRow({0, TDC::kMaxPPO2}));
  auto ppo2 = std::dynamic_pointer_cast<PPO2EditorOrPickerController>(screen.presentedEditor());
  ASSERT_TRUE(ppo2);
  EXPECT_EQ(ppo2->title(), "Max PPO₂");
}

TEST_F(TankDetailsTest, RowsWithAndWithoutEditingControlsLineUp) {
  dive_->setPercentO2(32.0);
  auto& screen = open(TDC::kMainTank, true);
  auto& table = *screen.tableView();
  ASSERT_EQ(screen.editingStyleForRowAtIndexPath(table, {0, TDC::kMix}), ui::TableViewCellEditingStyle::Delete);
  ASSERT_EQ(screen.editingStyleForRowAtIndexPath(table, {0, TDC::kMaxPPO2}), ui::TableViewCellEditingStyle::Insert);
  ASSERT_EQ(screen.editingStyleForRowAtIndexPath(table, {0, TDC::kPressureUsed}), ui::TableViewCellEditingStyle::None);
  // Where a row's title and value start on the screen.
  auto columns = [&](int row) {
    table.scrollToRowAtIndexPath({0, row}, ui::TableViewScrollPosition::None, false);
    window_->layoutIfNeeded();
    auto shown = cell(row);
    EXPECT_TRUE(shown) << row;
    if (!shown) return std::pair{0.0, 0.0};
    return std::pair{shown->titleLabel()->convertRect(shown->titleLabel()->bounds(), nullptr).maxX(),
                     shown->contentsLabel()->convertRect(shown->contentsLabel()->bounds(), nullptr).x()};
  };
  const auto mix = columns(TDC::kMix);
  for (int row : {TDC::kMaxPPO2, TDC::kPressureUsed, TDC::kSupplyType}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(columns(row), mix);
  }
}

TEST_F(TankDetailsTest, EditorsStartFromTheRecordOrTheDefaults) {
  struct Case {
    bool metric;
    int row;
    std::string title;
    std::function<bool(ui::ViewController&)> check;
  };
  auto pressure = [](double bar) {
    return [bar](ui::ViewController& e) {
      auto* p = dynamic_cast<PressureEditorController*>(&e);
      return p && p->pressure() && std::abs(*p->pressure() - bar) < 1e-6;
    };
  };
  auto presets = [](size_t n, float first) {
    return [n, first](ui::ViewController& e) {
      auto* p = dynamic_cast<PPO2EditorOrPickerController*>(&e);
      return p && p->presets().size() == n && std::abs(p->presets()[0] - first) < 1e-6f;
    };
  };
  auto is = [](auto* type) {
    return [](ui::ViewController& e) { return dynamic_cast<decltype(type)>(&e) != nullptr; };
  };
  const Case cases[] = {
      {true, TDC::kStartPressure, "Starting Pressure", pressure(205)},
      {false, TDC::kStartPressure, "Starting Pressure", pressure(206.84271)},
      {true, TDC::kEndPressure, "Ending Pressure", pressure(20)},
      {false, TDC::kEndPressure, "Ending Pressure", pressure(20.684271)},
      {true, TDC::kMaxPPO2, "Max PPO₂", presets(7, 1.0f)},
      {true, TDC::kMinPPO2, "Min PPO₂", presets(20, 0.11f)},
      {true, TDC::kConsumption, "Average Depth", is(static_cast<AvgDepthEditorController*>(nullptr))},
      {true, TDC::kMix, "Mix", is(static_cast<MixEditorController*>(nullptr))},
      {true, TDC::kTankSize, "", is(static_cast<TankSizeEditorController*>(nullptr))},
      {true, TDC::kTankType, "", is(static_cast<TankTypeEditorController*>(nullptr))},
      {true, TDC::kSupplyType, "", is(static_cast<SupplyTypeEditorController*>(nullptr))},
  };
  auto& screen = open(TDC::kMainTank, true);
  for (const auto& c : cases) {
    foundation::UserDefaults::standard().setBool("MetricSystem?", c.metric);
    screen.tableView()->tapRow({0, c.row});
    auto editor = screen.presentedEditor();
    ASSERT_TRUE(editor) << c.row;
    EXPECT_TRUE(c.check(*editor)) << c.row << " " << c.metric;
    if (!c.title.empty()) {
      EXPECT_EQ(editor->title(), c.title);
    }
    EXPECT_TRUE(nav_->presentedViewController()) << c.row;
    screen.commonCancelAction(*editor);
    EXPECT_FALSE(nav_->presentedViewController());
  }
  // A recorded pressure is the start.
  dive_->setStartPressure(180.0);
  screen.tableView()->tapRow({0, TDC::kStartPressure});
  EXPECT_TRUE(pressure(180)(*screen.presentedEditor()));
}

TEST_F(TankDetailsTest, OnlyItsOwnDiveReloadsIt) {
  dive_->setTankSize(12.0);
  auto& screen = open(TDC::kMainTank);
  ASSERT_FALSE(screen.tableView()->isEditing());
  ASSERT_EQ(screen.currentRowList(), (std::vector<int>{1, 9}));
  dive_->setStartPressure(200.0);
  auto other = list_->dives()[1];
  foundation::NotificationCenter::defaultCenter().post(DiveItemChangedNotification, other);
  EXPECT_EQ(shownRows(), 2);
  foundation::NotificationCenter::defaultCenter().post(DiveItemChangedNotification, dive_);
  EXPECT_EQ(shownRows(), 3);
  EXPECT_EQ(cell(1)->contentsLabel()->text(), "200 bar");
}

TEST_F(TankDetailsTest, AFailedWriteIsToldAndKeepsTheNewTankForAnotherTry) {
  storeTanks({1});
  exec("CREATE TRIGGER refuse BEFORE INSERT ON Tank BEGIN SELECT RAISE(ABORT, 'full'); END");
  auto& screen = open(TDC::kNewTank);
  screen.currentTankItemOrNil()->setTankSize(15.0);
  ui::ModalChoice::clearPresentedForTesting();
  tapDone();
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Failed to save tank.");
  EXPECT_TRUE(onTop());
  EXPECT_TRUE(screen.tableView()->isEditing());
  EXPECT_EQ(dive_->tanksUsed()->size(), 1u) << "nothing shown as added";
  EXPECT_EQ(screen.currentTankItemOrNil()->tankSize(), 15.0);
  exec("DROP TRIGGER refuse");
  ui::ModalChoice::clearPresentedForTesting();
  tapDone();
  EXPECT_FALSE(ui::ModalChoice::topmost());
  EXPECT_FALSE(onTop());
  EXPECT_EQ(dive_->tanksUsed()->size(), 2u);
  EXPECT_EQ(storedTanks(), (std::vector<std::vector<std::string>>{{"1", "10.0"}, {"2", "15.0"}}));
}

TEST_F(TankDetailsTest, AnAverageDepthSetOnAFurtherTankReachesTheFile) {
  storeTanks({1});
  auto& screen = open(0, true);
  ASSERT_TRUE(screen.currentTankItemOrNil());
  dive_->setStoredAverageDepth(15.2);
  screen.currentTankItemOrNil()->setTankSize(12.0);
  // The list popping the screen asks it to save first.
  screen.willBeRemovedFromNavigationController();
  EXPECT_EQ(stored("DepthAvg"), "15.2");
  EXPECT_EQ(storedTanks(), (std::vector<std::vector<std::string>>{{"1", "12.0"}}));
}

TEST_F(TankDetailsTest, TheFooterComesBackAfterAMemoryWarning) {
  dive_->setTankSize(12.0);
  auto& screen = open(TDC::kMainTank);
  const double height = screen.heightForFooterInSection(*screen.tableView(), 0);
  EXPECT_GT(height, 40);
  EXPECT_LE(height, 140);
  // A screen whose view is not loaded lets its footer go and builds it again on use.
  TDC unloaded;
  unloaded.footerLabel();
  unloaded.didReceiveMemoryWarning();
  EXPECT_FALSE(unloaded.hasFooterLabel());
  EXPECT_EQ(unloaded.footerLabel().text(), "Tap Edit to add or change values");
  screen.didReceiveMemoryWarning();
  EXPECT_TRUE(screen.hasFooterLabel()) << "kept while the view is loaded";
  EXPECT_EQ(screen.footerLabel().text(), "Tap Edit to add or change values");
}

}  // namespace
}  // namespace benthar::test
