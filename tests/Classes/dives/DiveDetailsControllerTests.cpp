#include <gtest/gtest.h>

#include <cmath>
#include <tuple>

#include "DiveListTestSupport.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/ActivityViewController.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/Pasteboard.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/PrintInteractionController.h"
#include "Platform/ui/TableViewMenu.h"
#include "database/DiveItem.h"
#include "database/TankItem.h"
#include "dives/BNDiveMetricsController.h"
#include "dives/DiveDetailsCell.h"
#include "dives/DiveDetailsController.h"
#include "dives/DivePrintPageRenderer.h"
#include "editors/DiveDetailsCommentsController.h"
#include "support/TestImages.h"
#include "support/InstalledFontMetrics.h"

namespace benthar::test {
namespace {

using ui::IndexPath;

class DiveDetailsTest : public DiveListTest {
protected:
  void SetUp() override {
    DiveListTest::SetUp();
    ui::PrintInteractionController::resetForTesting();
    ui::ImagePickerController::resetAvailabilityForTesting();
    ui::TableRowMenu::resetForTesting();
  }
  void TearDown() override {
    details_.reset();
    ui::PrintInteractionController::resetForTesting();
    ui::ImagePickerController::resetAvailabilityForTesting();
    DiveListTest::TearDown();
  }
  // The details of the first dive on screen over the list.
  DiveDetailsController& openDetails(int dives = 1) {
    insertDives(dives);
    showList();
    list_->showDiveAtIndex(0, false, false);
    window_->layoutIfNeeded();
    details_ = list_->diveDetailsController();
    dive_ = details_->dive();
    DivesData::sharedLogbook().loadExpandedDataForItem(*dive_);
    return *details_;
  }
  static void setMetric(bool on) { foundation::UserDefaults::standard().setBool("MetricSystem?", on); }
  std::shared_ptr<DiveDetailsCell> cellAt(IndexPath p) {
    return std::dynamic_pointer_cast<DiveDetailsCell>(details_->cellForRowAtIndexPath(*details_->tableView(), p));
  }
  std::string labelText(IndexPath p, const char* outlet) { return cellAt(p)->label(outlet)->text(); }
  std::string tagText(IndexPath p, int tag) { return static_cast<ui::Label*>(cellAt(p)->tagged(tag))->text(); }
  std::shared_ptr<TankItem> tank(int64_t id, double size = 12) {
    auto t = std::make_shared<TankItem>();
    t->setTankID(id);
    t->setTankSize(size);
    return t;
  }

  std::shared_ptr<DiveDetailsController> details_;
  std::shared_ptr<DiveItem> dive_;
};

TEST_F(DiveDetailsTest, RowTextsFollowTheDiveAndTheUnits) {
  auto& details = openDetails();
  struct Case {
    std::function<void(DiveItem&)> set;
    bool metric;
    IndexPath row;
    const char* outlet;
    std::string text;
  };
  const Case cases[] = {
      {[](DiveItem& d) { d.setDiveDepth(12.34); }, true, {1, 0}, "diveDepth", "12.3m"},
      {[](DiveItem& d) { d.setDiveDepth(12.34); }, false, {1, 0}, "diveDepth", "40 ft"},
      {[](DiveItem& d) { d.setRating(3); }, true, {3, 0}, "rating", "★★★☆☆"},
      {[](DiveItem& d) { d.setRating(0); }, true, {3, 0}, "rating", "☆☆☆☆☆"},
      {[](DiveItem& d) { d.setRating(std::nullopt); }, true, {3, 0}, "rating", ""},
      {[](DiveItem& d) {
         d.setHorizontalVisibility("20 m");
         d.setVisibility(static_cast<VisibilityType>(1));
       },
       true, {3, 0}, "visibility", "20 m (" + DiveItem::stringForVisibilityType(1) + ")"},
      {[](DiveItem& d) {
         d.setHorizontalVisibility(" ");
         d.setVisibility(VisibilityTypeNone);
         d.setVerticalVisibility("8 m");
       },
       true, {3, 0}, "visibility", "8 m"},
      {[](DiveItem& d) {
         d.setDiveSite("");
         d.setCity(" ");
         d.setCountry("Malta");
       },
       true, {0, 1}, "location", "Malta"},
      {[](DiveItem& d) {
         d.setDiveSite("Blue Hole");
         d.setCity("Gozo");
       },
       true, {0, 1}, "location", "Blue Hole\nGozo\nMalta"},
      {[](DiveItem& d) { d.setWeight(6); }, false, {3, 0}, "weight", "13 lbs"},
      {[](DiveItem& d) { d.setWaterTemp(26); }, false, {3, 0}, "waterTemp", "79 °F"},
  };
  for (const auto& c : cases) {
    c.set(*dive_);
    setMetric(c.metric);
    EXPECT_EQ(labelText(c.row, c.outlet), c.text) << c.outlet;
  }
  EXPECT_EQ(cellAt({0, 1})->label("location")->accessibilityLabel(), "Location Blue Hole\nGozo\nMalta");
  dive_->setDiveTime(1.5);
  foundation::UserDefaults::standard().setBool("FreeDiveMode?", true);
  EXPECT_EQ(labelText({1, 0}, "diveTime"), "1:30");
  foundation::UserDefaults::standard().setBool("FreeDiveMode?", false);
  EXPECT_EQ(labelText({1, 0}, "diveTime"), "2 min");
  EXPECT_EQ(details.title(), "Dive 1");
}

// How a cell on screen draws, at two pixels to the point: the share of the pixels inside `area`
// (in the cell's coordinates) that differ from the cell's own background.
double drawnShare(ui::TableViewCell& cell, const ui::Rect& area) {
  auto shot = ui::Renderer::renderView(cell, 2);
  if (!shot) return 0;
  auto word = [&](double x, double y) {
    return shot->pixels()[size_t(std::lround(y * 2)) * shot->pixelWidth() + size_t(std::lround(x * 2))];
  };
  const uint32_t background = word(cell.bounds().width() - 2, 1);
  int drawn = 0, all = 0;
  for (double y = area.y(); y < area.maxY() && y < cell.bounds().height(); y += 0.5)
    for (double x = area.x(); x < area.maxX() && x < cell.bounds().width(); x += 0.5, ++all)
      if (word(x, y) != background) ++drawn;
  return all ? static_cast<double>(drawn) / all : 0;
}

// A four-digit number, an afternoon entry time and three buddies with long names fit the rows
// that have room for them: the line of number, date and time gives the texts the widths they
// need, and the buddies wrap to the row's second line.
TEST_F(DiveDetailsTest, TheNumberDateTimeAndBuddyRowsShowTheirWholeTexts) {
  // Laid out and checked in the fonts the screen draws with.
  ui::FontStackMetrics::install();
  exec("INSERT INTO Buddy (ID, FirstName, LastName) VALUES (1, 'Anna', 'Berg'), (2, 'Tom', 'Hollingsworth'), (3, 'Mia', 'Lund')");
  auto& details = openDetails();
  struct Case {
    int64_t number;
    double entry;  // seconds after midnight
    std::vector<int64_t> buddies;
    const char* lastName;  // of the last buddy listed
  } cases[] = {{1234, 12 * 3600 + 59 * 60, {1, 2, 3}, "Lund"}, {9999, 10 * 3600, {1, 2}, "Hollingsworth"}, {7, 23 * 3600 + 45 * 60, {2}, "Hollingsworth"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.number);
    dive_->setDiveNumber(c.number);
    dive_->setEntryTime(foundation::Date{c.entry});
    dive_->setBuddyIDs(c.buddies);
    details.tableView()->reloadData();
    window_->layoutIfNeeded();
    ASSERT_NE(labelText({0, 2}, "buddy").find(c.lastName), std::string::npos);
    for (const auto& finding : ui::checkLayout(*window_))
      if (finding.problem == ui::LayoutProblem::TextCut || finding.problem == ui::LayoutProblem::Overlap)
        ADD_FAILURE() << ui::layoutFindingLine(finding);
  }
}

// Long texts wrap in their rows and the rows grow to hold every line, and the line of number,
// date and time shrinks its texts a little rather than cut them; with short texts every row
// keeps its own height.
TEST_F(DiveDetailsTest, LongTextsGrowTheirRowsAndShortOnesKeepTheRowHeights) {
  // Laid out and checked in the fonts the screen draws with.
  const InstalledFontMetrics fonts;
  auto& details = openDetails();
  auto& table = *details.tableView();
  enum class Long { Keeps, Grows, Fits };  // what the long texts do to the row's height
  struct Row {
    IndexPath path;
    double ownHeight;
    Long change;
  };
  const Row rows[] = {{{0, 0}, 39, Long::Keeps},
                      {{0, 1}, 68, Long::Grows},
                      {{0, 2}, 51, Long::Grows},
                      {{1, 0}, 177, Long::Grows},
                      {{3, 0}, 135, Long::Fits}};
  auto fill = [&](bool longTexts) {
    dive_->setDiveNumber(longTexts ? 1001 : 7);
    dive_->setDiveDate(foundation::Date{1735603200});  // 31 December 2024
    dive_->setEntryTime(foundation::Date{12 * 3600 + 59 * 60});
    dive_->setDiveSite(longTexts ? "Shark and Yolanda Reef, Ras Mohamed Park" : "Blue Hole");
    dive_->setCity(longTexts ? "Sharm el-Sheikh and Naama Bay District" : "Gozo");
    dive_->setCountry(longTexts ? "Arab Republic of Egypt, South Sinai Coast" : "Malta");
    dive_->setBuddyIDs(std::nullopt);
    dive_->setBuddy(longTexts ? "Maximiliane-Alexandra Oberhuber-Wittelsbach, Bartholomew Fitzgerald Christopherson-Eriksen,"
                                " Anastasia Konstantina Kowalczyk-Szczepanska"
                              : "Ann");
    dive_->setComputerType(longTexts ? "Dive computer with a long model name" : "Mono");
    dive_->setWeather(longTexts ? "Sunny with strong northerly winds" : "Sunny");
    dive_->setDiveSuit(longTexts ? "7 mm semi-dry with hood and gloves" : "5 mm");
    table.reloadData();
    window_->layoutIfNeeded();
  };
  fill(false);
  for (const auto& row : rows) EXPECT_DOUBLE_EQ(table.rectForRowAtIndexPath(row.path).height(), row.ownHeight) << row.path.toString();
  fill(true);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path.toString());
    const double height = table.rectForRowAtIndexPath(row.path).height();
    switch (row.change) {
      case Long::Keeps: EXPECT_DOUBLE_EQ(height, row.ownHeight); break;
      case Long::Grows: EXPECT_GT(height, row.ownHeight); break;
      case Long::Fits: EXPECT_GE(height, row.ownHeight); break;
    }
    table.scrollToRowAtIndexPath(row.path, ui::TableViewScrollPosition::Top, false);
    window_->layoutIfNeeded();
    for (const auto& finding : ui::checkLayout(*window_))
      if (finding.problem == ui::LayoutProblem::TextCut || finding.problem == ui::LayoutProblem::Overlap)
        ADD_FAILURE() << ui::layoutFindingLine(finding);
  }
}

TEST_F(DiveDetailsTest, EmptyRowsAndTheSwitchesSayWhatTheyHold) {
  openDetails();
  dive_->setDiveSite("");
  dive_->setCity("");
  dive_->setCountry("");
  dive_->setBuddy(std::nullopt);
  dive_->setBuddyIDs(std::nullopt);
  details_->tableView()->reloadData();
  window_->layoutIfNeeded();
  // An empty place or buddy row shows its caption, faint; the outlet itself stays empty.
  for (auto [row, outlet, caption] : {std::tuple{1, "location", "Location"}, {2, "buddy", "Buddies"}}) {
    SCOPED_TRACE(outlet);
    auto cell = std::dynamic_pointer_cast<DiveDetailsCell>(details_->tableView()->cellForRowAtIndexPath({0, row}));
    ASSERT_TRUE(cell);
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->label(outlet)->text(), "");
    ASSERT_TRUE(cell->placeholder(outlet));
    EXPECT_EQ(cell->placeholder(outlet)->text(), foundation::localized(caption, "DiveDetailsController"));
    EXPECT_GT(drawnShare(*cell, cell->label(outlet)->convertRect(cell->label(outlet)->bounds(), cell.get())), 0.01);
  }
  dive_->setBuddy("Ann");
  details_->tableView()->reloadData();
  window_->layoutIfNeeded();
  auto buddy = std::dynamic_pointer_cast<DiveDetailsCell>(details_->tableView()->cellForRowAtIndexPath({0, 2}));
  ASSERT_TRUE(buddy);
  EXPECT_TRUE(buddy->placeholder("buddy")->isHidden());

  // Each switch of the metrics row has its caption drawn on its line, before it.
  auto metrics = std::dynamic_pointer_cast<DiveDetailsCell>(details_->tableView()->cellForRowAtIndexPath({1, 0}));
  ASSERT_TRUE(metrics);
  metrics->layoutIfNeeded();
  for (auto [control, caption] : {std::pair{"deco", "decoLabel"}, {"repetitive", "repetitiveLabel"}}) {
    SCOPED_TRACE(control);
    const auto& label = metrics->label(caption);
    const auto& toggle = metrics->switchNamed(control);
    EXPECT_FALSE(label->text().empty());
    EXPECT_FALSE(label->isHidden());
    const ui::Rect captionFrame = label->convertRect(label->bounds(), metrics.get());
    const ui::Rect switchFrame = toggle->convertRect(toggle->bounds(), metrics.get());
    EXPECT_LE(captionFrame.maxX(), switchFrame.minX());
    EXPECT_NEAR(captionFrame.midY(), switchFrame.midY(), 1);
    EXPECT_LE(switchFrame.maxY(), metrics->bounds().height());
    EXPECT_GT(drawnShare(*metrics, captionFrame), 0.02);
  }
}

// The previous/next control shows an arrow up in its first segment and one down in its second.
TEST_F(DiveDetailsTest, ThePreviousAndNextSegmentsShowTheirArrows) {
  openDetails(3);
  auto control = details_->forwardBackControl();
  ASSERT_TRUE(control);
  ASSERT_EQ(control->numberOfSegments(), 2u);
  EXPECT_EQ(control->imageForSegmentAtIndex(0), ui::imageNamed("up"));
  EXPECT_EQ(control->imageForSegmentAtIndex(1), ui::imageNamed("down"));
  ASSERT_TRUE(control->imageForSegmentAtIndex(0));
  auto shot = ui::Renderer::renderView(*control, 2);
  ASSERT_TRUE(shot);
  // Inked pixels in the middle of each segment (the first one faded: the first dive has no
  // previous one), away from the outline and the divider; the arrow up has its point above its
  // ends, the arrow down below.
  auto inkRows = [&](int segment) {
    const ui::Rect area = control->rectForSegmentAtIndex(static_cast<size_t>(segment)).insetBy(12, 5);
    std::vector<int> rows;
    for (int y = int(area.y() * 2); y < int(area.maxY() * 2); ++y)
      for (int x = int(area.x() * 2); x < int(area.maxX() * 2); ++x)
        if ((shot->pixels()[size_t(y) * shot->pixelWidth() + size_t(x)] >> 24) > 40) {
          rows.push_back(y);
          break;
        }
    return rows;
  };
  for (int segment : {0, 1}) EXPECT_GT(inkRows(segment).size(), 6u) << "segment " << segment << " shows nothing";
  auto widthAt = [&](int segment, bool top) {
    const ui::Rect area = control->rectForSegmentAtIndex(static_cast<size_t>(segment)).insetBy(12, 5);
    const auto rows = inkRows(segment);
    if (rows.empty()) return 0;
    const int y = top ? rows.front() + 1 : rows.back() - 1;
    int first = -1, last = -1;
    for (int x = int(area.x() * 2); x < int(area.maxX() * 2); ++x)
      if ((shot->pixels()[size_t(y) * shot->pixelWidth() + size_t(x)] >> 24) > 40) {
        if (first < 0) first = x;
        last = x;
      }
    return first < 0 ? 0 : last - first;
  };
  EXPECT_LT(widthAt(0, true), widthAt(0, false)) << "the first segment's arrow points up";
  EXPECT_GT(widthAt(1, true), widthAt(1, false)) << "the second segment's arrow points down";
}

TEST_F(DiveDetailsTest, SurfaceAirConsumptionAndItsGaps) {
  auto& details = openDetails();
  dive_->setTanksUsed(DiveItem::TankList{});
  dive_->setDiveTime(50);
  dive_->setStoredAverageDepth(15);
  dive_->setTankSize(12);
  dive_->setStartPressure(200);
  dive_->setEndingPressure(50);
  setMetric(true);
  ASSERT_TRUE(details.surfaceAirConsumption(*dive_));
  EXPECT_NEAR(*details.surfaceAirConsumption(*dive_), 14.4, 1e-4);
  EXPECT_EQ(tagText({2, 0}, 25), "14.4 l/m");
  setMetric(false);
  EXPECT_EQ(tagText({2, 0}, 25), "0.51 ft³/min");
  dive_->setDoubleTanks(true);
  EXPECT_NEAR(*details.surfaceAirConsumption(*dive_), 28.8, 1e-4);
  dive_->setDoubleTanks(false);

  struct Gap {
    const char* why;
    std::function<void(DiveItem&)> set, undo;
  } gaps[] = {
      {"no drop", [](DiveItem& d) { d.setEndingPressure(200); }, [](DiveItem& d) { d.setEndingPressure(50); }},
      {"no size", [](DiveItem& d) { d.setTankSize(std::nullopt); }, [](DiveItem& d) { d.setTankSize(12); }},
      {"shallow", [](DiveItem& d) { d.setStoredAverageDepth(0.1); }, [](DiveItem& d) { d.setStoredAverageDepth(15); }},
      {"no time", [](DiveItem& d) { d.setDiveTime(0); }, [](DiveItem& d) { d.setDiveTime(50); }},
      {"further tanks without a profile",
       [this](DiveItem& d) { d.setTanksUsed(DiveItem::TankList{tank(1)}); }, [](DiveItem& d) { d.setTanksUsed(DiveItem::TankList{}); }},
  };
  for (const auto& g : gaps) {
    g.set(*dive_);
    EXPECT_FALSE(details.surfaceAirConsumption(*dive_)) << g.why;
    EXPECT_EQ(tagText({2, 0}, 25), "") << g.why;
    g.undo(*dive_);
  }
}

TEST_F(DiveDetailsTest, TankSizesPressuresAndMixes) {
  openDetails();
  dive_->setTanksUsed(DiveItem::TankList{});
  setMetric(false);
  dive_->setTankSize(12);
  EXPECT_EQ(tagText({2, 0}, 20), "84 ft³");
  dive_->setWorkingPressure(232);
  EXPECT_EQ(tagText({2, 0}, 20), "98.4 ft³");
  dive_->setStartPressure(200);
  dive_->setEndingPressure(210);
  EXPECT_EQ(tagText({2, 0}, 22), "2901 psi");
  EXPECT_EQ(tagText({2, 0}, 24), "-145 psi");
  struct Mix {
    std::optional<double> o2, he;
    const char* text;
    const char* spoken;
  } mixes[] = {{21, 0, "Air", "Mix: Air"},
               {32.5, std::nullopt, "32.5%", "Mix: Enriched Air Nitrox 32.5"},
               {18, 45, "18/45", "Mix: Trimix 18 45"},
               {std::nullopt, std::nullopt, "", ""}};
  for (const auto& m : mixes) {
    dive_->setPercentO2(m.o2);
    dive_->setPercentHe(m.he);
    auto cell = cellAt({2, 0});
    EXPECT_EQ(static_cast<ui::Label*>(cell->tagged(26))->text(), m.text);
    EXPECT_EQ(cell->tagged(26)->accessibilityLabel(), m.spoken);
  }
  EXPECT_EQ(cellAt({2, 0})->tagged(31)->accessibilityLabel(), "Main tank");
}

// Each tank row draws its tank picture and the two parts of its mix picture, at their own sizes,
// inside the row and clear of the values beside them, for every kind of tank and mix and in
// both orientations; the picture of a tank that is not a single one says what it shows.
TEST_F(DiveDetailsTest, TankRowsDrawTheirTankAndMixPicturesBesideTheirValues) {
  const InstalledFontMetrics fonts;
  auto& details = openDetails();
  auto& table = *details.tableView();
  setMetric(false);
  dive_->setTanksUsed(DiveItem::TankList{});
  dive_->setDiveTime(55);
  dive_->setStoredAverageDepth(21.7);
  dive_->setTankType(TankTypeAluminum);
  dive_->setTankSize(15);
  dive_->setWorkingPressure(232);
  dive_->setStartPressure(232);
  dive_->setEndingPressure(48);
  struct Case {
    SupplyType supply;
    bool doubles;
    std::optional<double> o2, he;
    const char* tank;
    const char* mix;
    const char* spoken;
  } cases[] = {{SupplyTypeOpenCircuit, false, std::nullopt, std::nullopt, "tank_upright_single.png", "tank_air", ""},
               {SupplyTypeOpenCircuit, true, 32, std::nullopt, "tank_upright_doubles.png", "tank_nitrox", "Doubles"},
               {SupplyTypeCCR, false, 18, 45, "CCR_upright.png", "tank_trimix", "Closed circuit rebreather"},
               {SupplyTypeSCR, false, 21, 0, "SCR_upright.png", "tank_air", "Semi-closed circuit rebreather"}};
  auto& app = ui::Application::sharedApplication();
  for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
    app.rotateTo(orientation);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.tank) + (orientation == ui::InterfaceOrientation::Portrait ? " portrait" : " landscape"));
      dive_->setSupplyType(c.supply);
      dive_->setDoubleTanks(c.doubles);
      dive_->setPercentO2(c.o2);
      dive_->setPercentHe(c.he);
      table.reloadData();
      table.scrollToRowAtIndexPath({2, 0}, ui::TableViewScrollPosition::Top, false);
      window_->layoutIfNeeded();
      auto cell = std::dynamic_pointer_cast<DiveDetailsCell>(table.cellForRowAtIndexPath({2, 0}));
      ASSERT_TRUE(cell);
      const ui::Rect content = cell->contentView()->bounds();
      const std::string pictures[] = {c.tank, std::string(c.mix) + "_5_5.png", std::string(c.mix) + "_1_5.png"};
      std::vector<ui::Rect> drawn;
      for (int tag = 27; tag <= 29; ++tag) {
        auto& picture = *static_cast<ui::ImageView*>(cell->tagged(tag));
        ASSERT_TRUE(picture.image()) << tag;
        EXPECT_EQ(picture.image(), ui::imageNamed(pictures[tag - 27])) << tag;
        const ui::Rect f = picture.frame();
        EXPECT_DOUBLE_EQ(f.width(), picture.image()->size().width) << tag;
        EXPECT_DOUBLE_EQ(f.height(), picture.image()->size().height) << tag;
        EXPECT_TRUE(f.intersection(content) == f) << tag << " " << ui::toString(f);
        drawn.push_back(f);
      }
      for (int tag = 20; tag <= 26; ++tag) {
        auto& value = *static_cast<ui::Label*>(cell->tagged(tag));
        for (const auto& f : drawn) EXPECT_FALSE(value.frame().intersects(f)) << tag << " " << value.text();
      }
      EXPECT_EQ(cell->tagged(30)->isAccessibilityElement(), *c.spoken != 0);
      EXPECT_EQ(cell->tagged(30)->accessibilityLabel(), c.spoken);
      for (const auto& finding : ui::checkLayout(*window_)) ADD_FAILURE() << ui::layoutFindingLine(finding);
    }
  }
}

TEST_F(DiveDetailsTest, TheAddRowLastsUpToTenTanks) {
  auto& details = openDetails();
  auto& table = *details.tableView();
  for (int further : {0, 8, 9}) {
    DiveItem::TankList tanks;
    for (int i = 1; i <= further; ++i) tanks.push_back(tank(i));
    dive_->setTanksUsed(tanks);
    table.reloadData();
    int rows = table.numberOfRowsInSection(DiveDetailsController::kTanks);
    EXPECT_EQ(rows, further + 1 + (further < 9 ? 1 : 0)) << further;
    EXPECT_DOUBLE_EQ(details.heightForRowAtIndexPath(table, {2, rows - 1}), further < 9 ? 24 : 82) << further;
    if (further == 9) {
      EXPECT_TRUE(cellAt({2, 9})->hasHairline());
      EXPECT_FALSE(cellAt({2, 9})->hairline().isHidden());
      EXPECT_EQ(cellAt({2, 3})->tagged(31)->accessibilityLabel(), "Tank number: 3");
    }
  }
}

class TankDeletionTest : public DiveDetailsTest {
protected:
  // Three stored further tanks, ids 1 to 3, of the first dive.
  void storeThreeTanks() {
    exec("INSERT INTO Tank (LogID, TankID, SortOrd, Tanksize) VALUES (" + std::to_string(dive_->primaryKey()) +
         ", 1, 1, 10), (" + std::to_string(dive_->primaryKey()) + ", 2, 2, 11), (" + std::to_string(dive_->primaryKey()) +
         ", 3, 3, 12)");
    dive_->setTanksUsed(std::nullopt);
    ASSERT_TRUE(DivesData::sharedLogbook().loadTankDataForItem(*dive_));
    ASSERT_EQ(dive_->tanksUsed()->size(), 3u);
    details_->tableView()->reloadData();
    window_->layoutIfNeeded();
  }
  std::vector<std::vector<std::string>> storedTanks() {
    return queryRows(LogbookDB::commonLogbookDatabaseHandle(), "SELECT TankID, Tanksize FROM Tank ORDER BY Tanksize");
  }
};

TEST_F(TankDeletionTest, LaterTanksCloseUpOnlyWhenTheProfileNamesNone) {
  struct Case {
    bool profileRecordsTank3;
    std::vector<std::vector<std::string>> stored;
  } cases[] = {{false, {{"1", "10.0"}, {"2", "12.0"}}}, {true, {{"1", "10.0"}, {"3", "12.0"}}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.profileRecordsTank3);
    exec("DELETE FROM Logbook");
    exec("DELETE FROM Tank");
    DivesData::sharedLogbook().reloadData();
    auto& details = openDetails();
    storeThreeTanks();
    if (c.profileRecordsTank3) {
      dive_->setHasProfile(true);
      dive_->setProfile1Data(std::make_shared<const foundation::Data>(foundation::Data(12, 0)));
      (*dive_->tanksUsed())[2]->setTankDiveTime(5);
      details.tableView()->reloadData();
    }
    auto& table = *details.tableView();
    ASSERT_TRUE(table.canEditRow({2, 2}));
    EXPECT_FALSE(table.canEditRow({2, 0}));
    EXPECT_FALSE(table.canEditRow({2, 4}));
    ASSERT_TRUE(table.commitEditingForRow({2, 2}));
    EXPECT_EQ(storedTanks(), c.stored);
    EXPECT_EQ(table.numberOfRowsInSection(2), 4);
    if (c.profileRecordsTank3) {
      EXPECT_FALSE(table.canEditRow({2, 2}));
    }
    window_.reset();
  }
}

TEST_F(TankDeletionTest, AFailedRemovalKeepsTheRow) {
  auto& details = openDetails();
  storeThreeTanks();
  exec("CREATE TRIGGER keep BEFORE DELETE ON Tank BEGIN SELECT RAISE(ABORT, 'kept'); END");
  details.tableView()->commitEditingForRow({2, 1});
  EXPECT_EQ(dive_->tanksUsed()->size(), 3u);
  EXPECT_EQ(details.tableView()->numberOfRowsInSection(2), 5);
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_TRUE(alert);
  EXPECT_EQ(alert->title(), "Failed to save dive.");
}

TEST_F(DiveDetailsTest, ASignatureIsCopiedUnderItsOwnTypeByTheRowMenu) {
  auto& details = openDetails();
  auto& table = *details.tableView();
  EXPECT_FALSE(ui::TableRowMenu::longPressRow(table, {5, 0}));
  dive_->setSignature("0A0A140A");
  EXPECT_FALSE(ui::TableRowMenu::longPressRow(table, {4, 0}));
  ASSERT_TRUE(ui::TableRowMenu::longPressRow(table, {5, 0}));
  EXPECT_EQ(ui::TableRowMenu::visibleActions(), std::vector<std::string>{"Copy"});
  ASSERT_TRUE(ui::TableRowMenu::tapAction("Copy"));
  auto data = ui::Pasteboard::generalPasteboard().dataForPasteboardType(DiveDetailsController::kSignaturePasteboardType);
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data->begin(), data->end()), "0A0A140A");
}

TEST_F(DiveDetailsTest, EmptyCommentsOpenInEditingAndAreStored) {
  auto& details = openDetails();
  details.tableView()->tapRow({4, 0});
  window_->layoutIfNeeded();
  auto comments = std::dynamic_pointer_cast<DiveDetailsCommentsController>(nav_->topViewController());
  ASSERT_TRUE(comments);
  EXPECT_TRUE(comments->startsEditing());
  details.updateComments(*comments);
  EXPECT_EQ(nav_->topViewController(), std::static_pointer_cast<ui::ViewController>(details_));
}

TEST_F(DiveDetailsTest, ShareButtonsMapToTheirOptions) {
  using D = DiveDetailsController;
  struct Case {
    int tag;
    std::vector<int> options;  // by button index from 1
  } cases[] = {{62, {D::kShareSitePhoto, D::kShareProfileImage, D::kShareLibraryPhoto, D::kShareCameraPhoto, D::kSharePrint}},
               {56, {D::kShareLibraryPhoto, D::kShareCameraPhoto, D::kSharePrint}},
               {48, {D::kShareCameraPhoto, D::kSharePrint}},
               {46, {D::kShareSitePhoto, D::kShareProfileImage, D::kShareLibraryPhoto, D::kSharePrint}}};
  for (const auto& c : cases) {
    EXPECT_EQ(D::shareOptionForButton(c.tag, 0), 0);
    for (size_t i = 0; i < c.options.size(); ++i) EXPECT_EQ(D::shareOptionForButton(c.tag, static_cast<int>(i + 1)), c.options[i]) << c.tag;
    EXPECT_EQ(D::shareOptionForButton(c.tag, static_cast<int>(c.options.size() + 1)), -1) << c.tag;
  }
}

TEST_F(DiveDetailsTest, SharingAndPrintingGoThroughTheirSheets) {
  auto& details = openDetails();
  ui::ImagePickerController::setCameraAvailable(false);
  details.shareButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
  auto sheet = details.shareSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"without Photo", "with Photo from Library", "or Print Dive", "Cancel"}));
  EXPECT_EQ(sheet->tag(), 40);
  sheet->tapButtonAtIndex(0);
  auto share = std::dynamic_pointer_cast<ui::ActivityViewController>(details.presentedViewController());
  ASSERT_TRUE(share);
  EXPECT_TRUE(share->isExcluded(ui::ActivityTypePrint));
  EXPECT_TRUE(share->isExcluded(ui::ActivityTypeAssignToContact));
  EXPECT_EQ(share->activityItems().size(), 1u);
  auto values = share->performActivity(ui::ActivityTypeMail);
  ASSERT_EQ(values.size(), 1u);
  EXPECT_NE(std::any_cast<std::string>(values[0]).find("1"), std::string::npos);
  window_->layoutIfNeeded();

  details.shareDiveDetails();
  details.shareSheet()->tapButtonAtIndex(2);
  auto& printer = ui::PrintInteractionController::sharedPrintController();
  EXPECT_TRUE(printer.isPresented());
  EXPECT_TRUE(printer.showsPageRange());
  ASSERT_TRUE(printer.printInfo());
  EXPECT_EQ(printer.printInfo()->jobName, ": Dive Number 1");  // no owner record
  auto renderer = std::dynamic_pointer_cast<DivePrintPageRenderer>(printer.printPageRenderer());
  ASSERT_TRUE(renderer);
  ASSERT_EQ(renderer->dives().size(), 1u);
  EXPECT_EQ(renderer->dives()[0], dive_);

  ui::PrintInteractionController::setPrintingAvailableForTesting(false);
  details.shareDiveDetails();
  EXPECT_EQ(details.shareSheet()->tag(), 8);
}

TEST_F(DiveDetailsTest, APickedPhotoIsSharedOnlyAsItsCroppedPicture) {
  auto& details = openDetails();
  ui::ImagePickerController::setCameraAvailable(false);
  ui::ImagePickerController::setPhotoLibraryAvailable(true);
  auto original = makeImage(40, 30, [](int, int) { return 0xFF0000FFu; });
  auto cropped = makeImage(20, 20, [](int, int) { return 0xFF00FF00u; });
  struct Case {
    const char* what;
    std::shared_ptr<graphics::Image> edited;
    size_t items;
  } cases[] = {{"no edited image: no picture", nullptr, 1}, {"the edited image", cropped, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    details.shareDiveDetails();
    ASSERT_EQ(details.shareSheet()->buttonTitleAtIndex(1), "with Photo from Library");
    details.shareSheet()->tapButtonAtIndex(1);
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(details.navigationController()->presentedViewController());
    ASSERT_TRUE(picker);
    details.didFinishPickingMediaWithInfo(*picker, ui::ImagePickerMediaInfo{original, c.edited, {}});
    auto share = std::dynamic_pointer_cast<ui::ActivityViewController>(details.presentedViewController());
    ASSERT_TRUE(share);
    ASSERT_EQ(share->activityItems().size(), c.items);
    if (c.edited) {
      EXPECT_EQ(std::any_cast<std::shared_ptr<graphics::Image>>(share->activityItems()[1]), c.edited);
    }
    share->dismissViewControllerAnimated(false);
    window_->layoutIfNeeded();
  }
}

// --- The metrics section ---

class MetricsTest : public DiveDetailsTest {
protected:
  std::shared_ptr<BNDiveMetricsController> openMetrics() {
    auto metrics = std::make_shared<BNDiveMetricsController>();
    metrics->setDive(dive_);
    nav_->pushViewController(metrics, false);
    window_->layoutIfNeeded();
    return metrics;
  }
};

TEST_F(MetricsTest, StartModeFollowsTheValuesTheDiveHolds) {
  struct Case {
    const char* what;
    std::function<void(DiveItem&)> set;
    bool editing;
  } cases[] = {
      {"nothing", [](DiveItem& d) { d.setDiveDepth(std::nullopt); d.setDiveTime(std::nullopt); }, true},
      {"depth and time", [](DiveItem& d) { d.setDiveDepth(10.0); d.setDiveTime(30.0); }, true},
      {"depth only", [](DiveItem& d) { d.setDiveDepth(10.0); d.setDiveTime(std::nullopt); }, false},
      {"depth, time, interval", [](DiveItem& d) { d.setDiveDepth(10.0); d.setDiveTime(30.0); d.setSurfaceInterval("01:00"); }, false},
  };
  openDetails();
  for (const auto& c : cases) {
    dive_->setSurfaceInterval(std::nullopt);
    c.set(*dive_);
    auto metrics = openMetrics();
    EXPECT_EQ(metrics->tableView()->isEditing(), c.editing) << c.what;
    EXPECT_EQ(metrics->currentRowList().size(), c.editing ? 14u : metrics->currentRows(false).size()) << c.what;
    nav_->popToViewController(list_.get(), false);
    list_->showDiveAtIndex(0, false, false);
  }
  dive_->setRepetitiveDiveNumber(2);
  dive_->setDiveDepth(std::nullopt);
  dive_->setDiveTime(std::nullopt);
  dive_->setCNS(" ");
  dive_->setSurfaceInterval(std::nullopt);
  auto metrics = std::make_shared<BNDiveMetricsController>();
  metrics->setDive(dive_);
  EXPECT_EQ(metrics->currentRows(false), (std::vector<int>{0, 1, 2}));
  // Blanks are no value: the row offers the insert control.
  EXPECT_FALSE(metrics->rowHasValue(BNDiveMetricsController::kCNS));
}

TEST_F(MetricsTest, ALongDiveComputerNameWrapsInATallerRowAndAShortOneKeepsTheRow) {
  openDetails();
  dive_->setDiveDepth(10.0);
  dive_->setDiveTime(30.0);
  dive_->setSurfaceInterval("01:00");
  for (const char* computer : {"Wrist unit", "Dive computer with a long model name"}) {
    dive_->setComputerType(std::string(computer));
    auto metrics = openMetrics();
    for (bool editing : {false, true}) {
      SCOPED_TRACE(std::string(computer) + (editing ? ", editing" : ""));
      if (editing) metrics->setEditing(true, false);
      auto& table = *metrics->tableView();
      const auto& rows = metrics->currentRowList();
      const auto at = std::find(rows.begin(), rows.end(), static_cast<int>(BNDiveMetricsController::kDiveComputer));
      ASSERT_NE(at, rows.end());
      const ui::IndexPath path{0, static_cast<int>(at - rows.begin())};
      const double height = metrics->heightForRowAtIndexPath(table, path);
      if (std::string(computer) == "Wrist unit") EXPECT_EQ(height, 44);
      else EXPECT_GT(height, 44);
      table.scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::None, false);
      window_->layoutIfNeeded();
      ASSERT_NE(table.cellForRowAtIndexPath(path), nullptr);
      for (const auto& finding : ui::checkLayout(*window_))
        if (finding.problem == ui::LayoutProblem::TextCut && finding.view.find("Dive computer") != std::string::npos)
          ADD_FAILURE() << ui::layoutFindingLine(finding);
    }
    nav_->popToViewController(list_.get(), false);
    list_->showDiveAtIndex(0, false, false);
  }
}

TEST_F(MetricsTest, SuggestionsComeFromTheDiveBefore) {
  openDetails(2);
  // The second dive: entry 10:00 on 2020-01-02; the first ends 70 minutes before it.
  exec("UPDATE Logbook SET RepNumber = 3, Divedate = '2020-01-02', Entrytime = '08:10', Divetime = 40 WHERE Number = 1");
  DivesData::sharedLogbook().reloadData();
  window_.reset();
  showList();
  auto second = list_->dives()[1];
  DivesData::sharedLogbook().loadBasicDataForDiveItem(*second);
  DivesData::sharedLogbook().loadExpandedDataForItem(*second);
  BNDiveMetricsController metrics;
  metrics.setDive(second);
  second->setRepetitive(true);
  EXPECT_EQ(metrics.suggestedRepetitiveDiveNumber(), 4);
  second->setRepetitive(false);
  EXPECT_EQ(metrics.suggestedRepetitiveDiveNumber(), 1);
  EXPECT_EQ(metrics.suggestedSurfaceInterval(), 70);
  exec("UPDATE Logbook SET Divetime = 200 WHERE Number = 1");
  list_->dives()[0]->setDiveTime(200.0);
  EXPECT_EQ(metrics.suggestedSurfaceInterval(), 0);
  // The first dive has none before it.
  BNDiveMetricsController first;
  first.setDive(list_->dives()[0]);
  list_->dives()[0]->setRepetitiveDiveNumber(std::nullopt);
  list_->dives()[0]->setRepetitive(true);
  EXPECT_EQ(first.suggestedRepetitiveDiveNumber(), 2);
}

TEST_F(MetricsTest, TemperatureDefaultsAndStoredInterval) {
  openDetails();
  BNDiveMetricsController metrics;
  metrics.setDive(dive_);
  setMetric(false);
  EXPECT_NEAR(metrics.suggestedTemperature(BNDiveMetricsController::kWaterTemp) * 1.8 + 32, 80, 1e-4);
  EXPECT_NEAR(metrics.suggestedTemperature(BNDiveMetricsController::kAirTemp) * 1.8 + 32, 85, 1e-4);
  setMetric(true);
  EXPECT_DOUBLE_EQ(metrics.suggestedTemperature(BNDiveMetricsController::kWaterTemp), 26);
  dive_->setDiveDepth(std::nullopt);
  dive_->setDiveTime(std::nullopt);
  auto screen = openMetrics();
  ASSERT_TRUE(screen->tableView()->isEditing());
  screen->tableView()->tapRow({0, BNDiveMetricsController::kSurfaceInterval});
  ASSERT_TRUE(screen->presentedEditor());
}

}  // namespace
}  // namespace benthar::test

namespace benthar::test {
namespace {

// Every screen here that writes the dive tells of a failed write and keeps the edit.
TEST_F(DiveDetailsTest, FailedWritesAreReportedAndTheEditsKept) {
  auto& details = openDetails();
  exec("CREATE TRIGGER refuse BEFORE UPDATE ON Logbook BEGIN SELECT RAISE(ABORT, 'full'); END");
  struct Case {
    const char* what;
    std::function<void()> write;
    std::function<bool()> kept;
  } cases[] = {
      {"comments",
       [&] {
         DiveDetailsCommentsController editor;
         editor.setComments("new words");
         details.updateComments(editor);
       },
       [&] { return dive_->comments() == "new words"; }},
      {"metrics",
       [&] {
         auto metrics = std::make_shared<BNDiveMetricsController>();
         metrics->setDive(dive_);
         dive_->setAltitude("300 m");
         metrics->updateDatabase();
       },
       [&] { return dive_->altitude() == "300 m"; }},
  };
  for (const auto& c : cases) {
    ui::ModalChoice::clearPresentedForTesting();
    c.write();
    auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
    ASSERT_TRUE(alert) << c.what;
    EXPECT_EQ(alert->title(), "Failed to save dive.") << c.what;
    EXPECT_TRUE(c.kept()) << c.what;
  }
  EXPECT_EQ(queryRows(LogbookDB::commonLogbookDatabaseHandle(), "SELECT ifnull(Comments, ''), ifnull(Altitude, '') FROM Logbook")[0],
            (std::vector<std::string>{"", ""}));
}

}  // namespace
}  // namespace benthar::test
