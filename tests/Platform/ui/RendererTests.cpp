#include <gtest/gtest.h>

#include <filesystem>

#include "Platform/ui/AlertView.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/CountBadgeTableViewCell.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/SplitViewController.h"
#include "Platform/ui/TabBarController.h"
#include "Platform/ui/TextField.h"
#include "support/TestEnvironment.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

class Renderer : public MeasuredUITest {};

class SmallTable : public ui::TableViewController, public ui::TableViewNumberOfSections, public ui::TableViewTitleForHeader {
public:
  SmallTable() : ui::TableViewController(ui::TableViewStyle::Grouped) { setTitle("Logbook"); }
  int numberOfSectionsInTableView(ui::TableView&) override { return 2; }
  int numberOfRowsInSection(ui::TableView&, int section) override { return section == 0 ? 3 : 1; }
  std::optional<std::string> titleForHeaderInSection(ui::TableView&, int section) override {
    return section == 0 ? "Dives" : "Settings";
  }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) override {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Value1, "Row");
    cell->textLabel()->setText(p.section == 0 ? "Dive " + std::to_string(p.row + 1) : "Units");
    cell->detailTextLabel()->setText(p.section == 0 ? "18.5 m" : "Metric");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
  }
};

// Counts pixels that differ from the one at the top left of the table area.
size_t pixelsUnlike(const graphics::Image& image, graphics::Pixel background) {
  size_t count = 0;
  for (int y = 0; y < image.pixelHeight(); ++y)
    for (int x = 0; x < image.pixelWidth(); ++x)
      if (!(image.pixelAt(x, y) == background)) ++count;
  return count;
}

TEST_F(Renderer, ScreenshotOfASmallTableScreenIsDrawnAtTheScreensSize) {
  auto navigation = std::make_shared<ui::NavigationController>(std::make_shared<SmallTable>());
  auto tabs = std::make_shared<ui::TabBarController>();
  tabs->setViewControllers({navigation});
  navigation->tabBarItem()->setBadgeValue("2");
  auto& window = show(tabs);
  window.layoutIfNeeded();

  auto path = std::getenv("BENTHAR_KEEP_SCREENSHOT") ? std::filesystem::path(std::getenv("BENTHAR_KEEP_SCREENSHOT"))
                                                     : home() / "screen.png";
  ui::Automation automation(&window);
  auto result = automation.run("screenshot " + path.string());
  ASSERT_TRUE(result.ok) << result.error;

  auto image = graphics::Image::imageWithContentsOfFile(path.string());
  ASSERT_TRUE(image);
  ui::Size screen = ui::Screen::mainScreen().bounds().size;
  double scale = ui::Screen::mainScreen().scale();
  EXPECT_EQ(image->pixelWidth(), int(screen.width * scale));
  EXPECT_EQ(image->pixelHeight(), int(screen.height * scale));
  // Not blank: text, bars and separators stand out from the table's background.
  graphics::Pixel background = image->pixelAt(4, int((screen.height - 100) * scale));
  EXPECT_GT(pixelsUnlike(*image, background), size_t(image->pixelWidth() * image->pixelHeight() / 20));
  // The grouped table's grey shows between the sections, white rows on it.
  auto grey = ui::Color::groupTableViewBackground();
  EXPECT_EQ(background.red, uint8_t(std::lround(grey.red * 255)));
}

TEST_F(Renderer, AnAlertIsDrawnOverTheDimmedScreen) {
  auto& window = show(std::make_shared<ui::NavigationController>(std::make_shared<SmallTable>()));
  window.layoutIfNeeded();
  auto before = ui::Renderer::renderWindow(window, 1);
  auto alert = ui::AlertView::make("Delete dive?", "The dive is removed from the logbook.", nullptr, "Cancel", {"Delete"});
  alert->show();
  auto after = ui::Renderer::renderWindow(window, 1);
  ASSERT_TRUE(before && after);
  ui::Size screen = window.bounds().size;
  // Corners are dimmed, the centre carries the light alert box.
  EXPECT_LT(after->pixelAt(2, int(screen.height) - 100).red, before->pixelAt(2, int(screen.height) - 100).red);
  EXPECT_GT(after->pixelAt(int(screen.width / 2), int(screen.height / 2)).red, 200);
}

// Whether a pixel is of the bar buttons' blue (a little blending at the edges allowed).
bool isTint(graphics::Pixel p) { return p.blue > 200 && p.red < 120; }

// The back button's arrow points back, to the left: its tip is at its left end.
TEST_F(Renderer, TheBackButtonsArrowPointsLeft) {
  auto navigation = std::make_shared<ui::NavigationController>(std::make_shared<SmallTable>());
  navigation->pushViewController(std::make_shared<SmallTable>(), false);
  auto& window = show(navigation);
  auto image = ui::Renderer::renderWindow(window, 1);
  ASSERT_TRUE(image);
  ui::Rect bar = navigation->navigationBar()->frame();
  int mid = int(bar.midY());
  // At the middle line only the tip is drawn; above and below it the arms reach to the right.
  EXPECT_TRUE(isTint(image->pixelAt(10, mid)));
  EXPECT_FALSE(isTint(image->pixelAt(17, mid)));
  EXPECT_TRUE(isTint(image->pixelAt(17, mid - 8)));
  EXPECT_TRUE(isTint(image->pixelAt(17, mid + 8)));
}

// A prompt gets its own line above the title: the bar grows by it and the content starts below.
TEST_F(Renderer, APromptGrowsTheNavigationBarAndIsDrawnAboveTheTitle) {
  auto table = std::make_shared<SmallTable>();
  table->navigationItem()->setPrompt("Choose the logbook to use");
  auto navigation = std::make_shared<ui::NavigationController>(table);
  auto& window = show(navigation);
  window.layoutIfNeeded();
  ui::Rect bar = navigation->navigationBar()->frame();
  EXPECT_EQ(bar.height(), ui::kNavigationBarHeight + ui::kNavigationBarPromptHeight);
  EXPECT_EQ(table->view()->frame().y(), bar.maxY());

  auto image = ui::Renderer::renderWindow(window, 1);
  ASSERT_TRUE(image);
  auto darkIn = [&](double top, double bottom) {
    size_t dark = 0;
    for (int y = int(top); y < int(bottom); ++y)
      for (int x = 0; x < image->pixelWidth(); ++x)
        if (image->pixelAt(x, y).red < 100) ++dark;
    return dark;
  };
  EXPECT_GT(darkIn(bar.y(), bar.y() + ui::kNavigationBarPromptHeight), 20u) << "the prompt";
  EXPECT_GT(darkIn(bar.maxY() - ui::kNavigationBarHeight, bar.maxY()), 20u) << "the title";
}

class EditableTable : public SmallTable, public ui::TableViewCanEditRow {
public:
  bool canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) override { return p.row != 0; }
};

// While the table edits, a deletable row shows the round red delete control in its inset; a
// row that cannot be edited shows none.
TEST_F(Renderer, AnEditingTableDrawsTheDeleteControlOfEveryDeletableRow) {
  auto table = std::make_shared<EditableTable>();
  auto& window = show(std::make_shared<ui::NavigationController>(table));
  table->setEditing(true, false);
  window.layoutIfNeeded();
  auto image = ui::Renderer::renderWindow(window, 1);
  ASSERT_TRUE(image);
  auto redAt = [&](int row) {
    ui::Rect r = table->tableView()->convertRect(table->tableView()->rectForRowAtIndexPath(ui::IndexPath{0, row}), nullptr);
    graphics::Pixel p = image->pixelAt(int(ui::TableViewCell::kEditingInset / 2 + 2 - 8), int(r.midY()));
    return p.red > 200 && p.green < 100 && p.blue < 100;
  };
  EXPECT_FALSE(redAt(0));
  EXPECT_TRUE(redAt(1));
  EXPECT_TRUE(redAt(2));
}

// A form sheet on a tablet leaves the screen behind it in place, dimmed.
TEST_F(Renderer, AFormSheetDimsTheScreenBehindIt) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto root = std::make_shared<ui::NavigationController>(std::make_shared<SmallTable>());
  auto& window = show(root);
  window.layoutIfNeeded();
  ui::Point corner{4, window.bounds().height() - 4};
  auto before = ui::Renderer::renderWindow(window, 1);
  auto sheet = std::make_shared<ui::NavigationController>(std::make_shared<SmallTable>());
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  root->presentViewController(sheet, false);
  window.layoutIfNeeded();
  auto after = ui::Renderer::renderWindow(window, 1);
  ASSERT_TRUE(before && after);
  EXPECT_LT(after->pixelAt(int(corner.x), int(corner.y)).red, before->pixelAt(int(corner.x), int(corner.y)).red);
  // The sheet itself is not dimmed: its navigation bar keeps the bar's light grey.
  ui::Rect sheetBar = sheet->navigationBar()->convertRect(sheet->navigationBar()->bounds(), nullptr);
  EXPECT_GT(after->pixelAt(int(sheetBar.x() + 2), int(sheetBar.midY())).red, 230);
}

// A grouped section is edged by full-width hairlines above its first and below its last row,
// where the rows' own separators start only after the margin; its header is in capitals.
TEST_F(Renderer, AGroupedSectionHasFullWidthEdgesAndACapitalisedHeader) {
  auto table = std::make_shared<SmallTable>();
  auto& window = show(std::make_shared<ui::NavigationController>(table));
  window.layoutIfNeeded();
  auto image = ui::Renderer::renderWindow(window, 2);
  ASSERT_TRUE(image);
  auto& view = *table->tableView();
  ui::Rect first = view.convertRect(view.rectForRowAtIndexPath(ui::IndexPath{0, 0}), nullptr);
  ui::Rect last = view.convertRect(view.rectForRowAtIndexPath(ui::IndexPath{0, 2}), nullptr);
  ui::Rect middle = view.convertRect(view.rectForRowAtIndexPath(ui::IndexPath{0, 1}), nullptr);
  auto lineAt = [&](double x, double y) { return image->pixelAt(int(x * 2), int(y * 2)).red < 225; };
  EXPECT_TRUE(lineAt(2, first.y() - 0.25)) << "above the first row";
  EXPECT_TRUE(lineAt(2, last.maxY() + 0.25)) << "below the last row";
  EXPECT_FALSE(lineAt(2, middle.maxY() - 0.25)) << "between rows the separator is inset";
  EXPECT_TRUE(lineAt(ui::TableViewCell::kMargin + 2, middle.maxY() - 0.25));

  auto header = std::dynamic_pointer_cast<ui::Label>(view.headerViewForSection(0));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->text(), "DIVES");
}

class IndexedTable : public SmallTable, public ui::TableViewSectionIndexTitles {
public:
  std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView&) override {
    std::vector<std::string> titles{"{search}"};
    for (char c = 'A'; c <= 'Z'; ++c) titles.emplace_back(1, c);
    titles.push_back("#");
    return titles;
  }
};

// An indexed table shows its index titles in the tint down its right edge.
TEST_F(Renderer, AnIndexedTableDrawsItsIndexDownTheRightEdge) {
  auto tintedInIndexColumn = [&](std::shared_ptr<SmallTable> table) {
    auto& window = show(std::make_shared<ui::NavigationController>(table));
    window.layoutIfNeeded();
    auto image = ui::Renderer::renderWindow(window, 1);
    ui::Rect frame = table->tableView()->convertRect(table->tableView()->bounds(), nullptr);
    size_t tinted = 0;
    for (int y = int(frame.y()); y < int(frame.maxY()); ++y)
      for (int x = int(frame.maxX()) - 15; x < int(frame.maxX()); ++x)
        if (isTint(image->pixelAt(x, y))) ++tinted;
    return tinted;
  };
  EXPECT_GT(tintedInIndexColumn(std::make_shared<IndexedTable>()), 100u);
  EXPECT_EQ(tintedInIndexColumn(std::make_shared<SmallTable>()), 0u);
}

// While a text field is edited the keyboard covers the bottom of the screen; it goes with the
// editing.
TEST_F(Renderer, TheKeyboardShowsWhileAFieldIsEdited) {
  auto controller = std::make_shared<ui::ViewController>();
  auto& window = show(std::make_shared<ui::NavigationController>(controller));
  auto field = std::make_shared<ui::TextField>(ui::Rect(20, 20, 200, 31));
  controller->view()->addSubview(field);
  window.layoutIfNeeded();
  ui::Size screen = window.bounds().size;
  auto bottomLeft = [&] {
    auto image = ui::Renderer::renderWindow(window, 1);
    return image->pixelAt(1, int(screen.height) - 2);
  };
  graphics::Pixel keyboardGrey{209, 213, 219, 255};
  ASSERT_TRUE(field->becomeFirstResponder());
  EXPECT_EQ(bottomLeft(), keyboardGrey);
  field->resignFirstResponder();
  EXPECT_FALSE(bottomLeft() == keyboardGrey);
}

// A field being edited shows the end of a long value with the caret after it, scrolled sideways
// and with no ellipsis; left alone it shows the value's start. A short value keeps its place.
TEST_F(Renderer, AFieldBeingEditedShowsItsEndAndTheCaret) {
  auto controller = std::make_shared<ui::ViewController>();
  auto& window = show(controller);
  auto field = std::make_shared<ui::TextField>(ui::Rect(10, 100, 200, 31));
  field->setBorderStyle(ui::TextBorderStyle::RoundedRect);
  controller->view()->addSubview(field);
  window.layoutIfNeeded();
  const std::string middle = " reservations at the dive centre of the island ";
  auto drawn = [&](const std::string& text) {
    field->setText(text);
    return ui::Renderer::renderView(*field, 2);
  };
  // Pixels that differ between two drawings in the columns [from, to) of the field, in points.
  auto differing = [](const graphics::Image& a, const graphics::Image& b, double from, double to) {
    size_t count = 0;
    for (int y = 0; y < a.pixelHeight(); ++y)
      for (int x = static_cast<int>(from * 2); x < static_cast<int>(to * 2); ++x) count += !(a.pixelAt(x, y) == b.pixelAt(x, y));
    return count;
  };
  const std::string start = "Start" + middle + "Ends", otherStart = "Begin" + middle + "Ends", otherEnd = "Start" + middle + "Fins";
  ASSERT_GT(graphics::textSize(start, field->font()).width, 400);
  EXPECT_GT(differing(*drawn(start), *drawn(otherStart), 0, 100), 20u) << "left alone, the start shows";
  EXPECT_EQ(differing(*drawn(start), *drawn(otherEnd), 0, 200), 0u) << "left alone, the end is cut off";

  ASSERT_TRUE(field->tap());
  EXPECT_EQ(differing(*drawn(start), *drawn(otherStart), 0, 200), 0u) << "edited, the start is scrolled away";
  EXPECT_GT(differing(*drawn(start), *drawn(otherEnd), 100, 200), 20u) << "edited, the end shows";
  const ui::Rect room = field->textRect(), caret = field->caretRect();
  EXPECT_LE(caret.maxX(), room.maxX());
  EXPECT_GT(caret.minX(), room.maxX() - 5) << "the caret stands after the end, at the right edge";
  ASSERT_TRUE(field->typeText("!"));
  auto image = ui::Renderer::renderView(*field, 2);
  const graphics::Pixel atCaret = image->pixelAt(static_cast<int>(field->caretRect().midX() * 2), static_cast<int>(room.midY() * 2));
  EXPECT_GT(atCaret.blue, 200);
  EXPECT_LT(atCaret.red, 60);

  field->setText("Dive");
  EXPECT_NEAR(field->caretRect().minX(), room.minX() + graphics::textSize("Dive", field->font()).width, 0.01);
  field->resignFirstResponder();
  EXPECT_TRUE(field->caretRect().isEmpty());
}

TEST_F(Renderer, ScreenshotToAnUnwritablePlaceFails) {
  auto& window = show(std::make_shared<SmallTable>());
  ui::Automation automation(&window);
  auto result = automation.run("screenshot " + (home() / "missing" / "folder" / "x.png").string());
  EXPECT_FALSE(result.ok);
  EXPECT_FALSE(std::filesystem::exists(home() / "missing"));
}

// Tint-blue pixels inside `r` of a screen drawn at one pixel to the point.
size_t tintPixelsIn(const graphics::Image& image, ui::Rect r) {
  size_t count = 0;
  for (int y = int(r.y()); y < int(r.maxY()) && y < image.pixelHeight(); ++y)
    for (int x = int(r.x()); x < int(r.maxX()) && x < image.pixelWidth(); ++x)
      if (isTint(image.pixelAt(x, y))) ++count;
  return count;
}

bool samePixelsIn(const graphics::Image& a, const graphics::Image& b, ui::Rect r) {
  for (int y = int(r.y()); y < int(r.maxY()); ++y)
    for (int x = int(r.x()); x < int(r.maxX()); ++x)
      if (!(a.pixelAt(x, y) == b.pixelAt(x, y))) return false;
  return true;
}

// The Edit button of the More list opens the customising sheet over the screen: its bar, a
// tile for every tab, and the tab bar as the arrangement stands.
TEST_F(Renderer, TheTabCustomisingSheetIsDrawnOverTheScreen) {
  ui::ViewControllers tabs;
  for (int i = 0; i < 7; ++i) {
    auto root = std::make_shared<ui::ViewController>();
    root->setTitle("Tab " + std::to_string(i));
    tabs.push_back(std::make_shared<ui::NavigationController>(root));
    tabs.back()->tabBarItem()->setTitle("Tab " + std::to_string(i));
  }
  auto bar = std::make_shared<ui::TabBarController>();
  bar->setViewControllers(tabs);
  auto& window = show(bar);
  ASSERT_TRUE(bar->tapBarItem(ui::TabBarController::kMoreIndex));
  window.layoutIfNeeded();
  auto list = ui::Renderer::renderWindow(window, 1);
  bar->beginCustomizingTabBar();
  auto sheet = ui::Renderer::renderWindow(window, 1);
  ASSERT_TRUE(list && sheet);
  const ui::Size screen = window.bounds().size;
  const ui::Rect tabBar = bar->tabBar()->convertRect(bar->tabBar()->bounds(), nullptr);
  const ui::Rect content(0, 64, screen.width, tabBar.y() - 64);
  EXPECT_FALSE(samePixelsIn(*list, *sheet, content)) << "the sheet is drawn, not just described";
  // Tiles of four to a row under the bar: the fifth tab's tile starts the second row.
  const double tile = screen.width / 4;
  EXPECT_GT(tintPixelsIn(*sheet, ui::Rect(0, 64 + 16 + 80, tile, 40)), 20u) << "the fifth tab's icon";
  EXPECT_GT(tintPixelsIn(*sheet, ui::Rect(2 * tile, 64 + 16 + 80, tile, 40)), 20u) << "the seventh tab's icon";
  EXPECT_EQ(tintPixelsIn(*sheet, ui::Rect(3 * tile, 64 + 16 + 80, tile, 40)), 0u) << "seven tabs, seven tiles";
  EXPECT_GT(tintPixelsIn(*sheet, ui::Rect(screen.width - 70, 20, 70, 44)), 20u) << "Done";
  EXPECT_NE(ui::screenText(window).find("--- Configure"), std::string::npos);

  // Moving a tab onto the bar shows in the bar at once; Done makes it the bar's.
  ASSERT_TRUE(bar->moveViewController(1, 6));
  auto moved = ui::Renderer::renderWindow(window, 1);
  ASSERT_TRUE(moved);
  const double slot = screen.width / 5;
  const ui::Rect secondTab(slot, tabBar.y(), slot, tabBar.height());
  EXPECT_FALSE(samePixelsIn(*sheet, *moved, secondTab));
  EXPECT_TRUE(samePixelsIn(*sheet, *moved, ui::Rect(0, tabBar.y(), slot, tabBar.height())));
  bar->endCustomizing();
  window.layoutIfNeeded();
  auto done = ui::Renderer::renderWindow(window, 1);
  ASSERT_TRUE(done);
  EXPECT_TRUE(samePixelsIn(*moved, *done, secondTab)) << "the bar keeps the new arrangement";
  EXPECT_FALSE(samePixelsIn(*sheet, *done, content)) << "the sheet is gone";
}

class BadgeList : public ui::TableViewController {
public:
  std::optional<std::string> badge;
  int numberOfRowsInSection(ui::TableView&, int) override { return 2; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) override {
    auto cell = std::make_shared<ui::CountBadgeTableViewCell>(ui::TableViewCellStyle::Default, "Row");
    cell->textLabel()->setText(p.row == 0 ? "Equipment" : "Trips");
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    if (p.row == 0) {
      cell->setBadgeString(badge);
      cell->setBadgeColor(ui::Color::fromRGB255(255, 0, 0));
    }
    return cell;
  }
};

bool isBadgeRed(graphics::Pixel p) { return p.red > 200 && p.green < 60 && p.blue < 60; }

// A row's count badge is a red pill with white digits at the row's right edge, and the screen
// text reads it after the row's title.
TEST_F(Renderer, ARowsCountBadgeIsDrawnAndRead) {
  auto list = std::make_shared<BadgeList>();
  auto& window = show(list);
  window.layoutIfNeeded();
  auto countRed = [&](const graphics::Image& image, ui::Rect r) {
    size_t red = 0, white = 0;
    for (int y = int(r.y()); y < int(r.maxY()); ++y)
      for (int x = int(r.x()); x < int(r.maxX()); ++x) {
        graphics::Pixel p = image.pixelAt(x, y);
        if (isBadgeRed(p)) ++red;
        else if (p.red > 200 && p.green > 200 && p.blue > 200) ++white;
      }
    return std::pair{red, white};
  };
  auto cell = list->tableView()->cellForRowAtIndexPath({0, 0});
  ASSERT_TRUE(cell);
  const ui::Rect row = cell->convertRect(cell->bounds(), nullptr);
  const ui::Rect rightEdge(row.maxX() - 90, row.y(), 90, row.height());
  auto plain = ui::Renderer::renderWindow(window, 1);
  ASSERT_TRUE(plain);
  EXPECT_EQ(countRed(*plain, rightEdge).first, 0u);
  EXPECT_EQ(ui::cellText(*cell), "Equipment");

  list->badge = "3";
  list->tableView()->reloadData();
  window.layoutIfNeeded();
  cell = list->tableView()->cellForRowAtIndexPath({0, 0});
  auto badged = ui::Renderer::renderWindow(window, 1);
  ASSERT_TRUE(badged && cell);
  auto [red, white] = countRed(*badged, rightEdge);
  EXPECT_GT(red, 150u) << "the pill";
  auto badge = std::dynamic_pointer_cast<ui::CountBadgeTableViewCell>(cell)->badge();
  const ui::Rect pill = badge->convertRect(badge->bounds(), nullptr);
  EXPECT_GT(countRed(*badged, pill).second, 5u) << "white digits on it";
  EXPECT_GT(pill.x(), row.midX()) << "at the right edge";
  EXPECT_EQ(countRed(*badged, ui::Rect(row.x(), row.y(), row.midX(), row.height())).first, 0u);
  EXPECT_EQ(ui::cellText(*cell), "Equipment (3)");
  EXPECT_NE(ui::screenText(window).find("0.0 Equipment (3)  >\n"), std::string::npos) << ui::screenText(window);
  ui::Automation driver(&window);
  EXPECT_TRUE(driver.run("tap row Equipment").ok) << "the title alone still names the row";
}

// A selected row stands on a band its white text can be read on: blue for the blue style, a
// darker grey for the grey ones.
TEST_F(Renderer, ASelectedRowsBandCarriesItsWhiteText) {
  auto list = std::make_shared<BadgeList>();
  auto& window = show(list);
  window.layoutIfNeeded();
  struct Case {
    ui::TableViewCellSelectionStyle style;
    bool blue;
  };
  for (const Case& c : {Case{ui::TableViewCellSelectionStyle::Blue, true}, Case{ui::TableViewCellSelectionStyle::Gray, false},
                        Case{ui::TableViewCellSelectionStyle::Default, false}}) {
    SCOPED_TRACE(int(c.style));
    auto cell = list->tableView()->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(cell);
    cell->setSelectionStyle(c.style);
    cell->setSelected(true, false);
    auto image = ui::Renderer::renderWindow(window, 1);
    ASSERT_TRUE(image);
    const ui::Rect row = cell->convertRect(cell->bounds(), nullptr);
    graphics::Pixel band = image->pixelAt(int(row.midX()), int(row.maxY()) - 3);
    if (c.blue) {
      EXPECT_TRUE(isTint(band));
    } else {
      EXPECT_TRUE(band.red == band.green && band.red < 160) << int(band.red);
    }
    // The white of the text stands out from the band (a contrast ratio of at least 3).
    auto luminance = [](graphics::Pixel p) {
      auto lin = [](double v) { v /= 255; return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
      return 0.2126 * lin(p.red) + 0.7152 * lin(p.green) + 0.0722 * lin(p.blue);
    };
    EXPECT_GT(1.05 / (luminance(band) + 0.05), 3.0);
    cell->setSelected(false, false);
  }
}

// On a tablet in landscape a one-point line parts the master from the detail.
TEST_F(Renderer, MasterAndDetailArePartedByADivider) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::LandscapeLeft);
  ui::setInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft);
  auto split = std::make_shared<ui::SplitViewController>();
  auto master = std::make_shared<ui::ViewController>(), detail = std::make_shared<ui::ViewController>();
  split->setViewControllers({master, detail});
  auto& window = show(split);
  window.layoutIfNeeded();
  ASSERT_TRUE(split->isMasterShown());
  auto image = ui::Renderer::renderWindow(window, 1);
  ASSERT_TRUE(image);
  const int x = int(ui::SplitViewController::kMasterWidth);
  const int y = int(window.bounds().height() / 2);
  EXPECT_LT(image->pixelAt(x, y).red, 200) << "the divider";
  EXPECT_EQ(image->pixelAt(x - 2, y).red, 255);
  EXPECT_EQ(image->pixelAt(x + 2, y).red, 255);
}

// A sheet that brings up a second screen in its own place keeps the screen behind dimmed.
TEST_F(Renderer, ASecondScreenOfASheetKeepsTheDimming) {
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  auto root = std::make_shared<ui::NavigationController>(std::make_shared<SmallTable>());
  auto& window = show(root);
  window.layoutIfNeeded();
  const ui::Point corner{4, window.bounds().height() - 4};
  auto before = ui::Renderer::renderWindow(window, 1);
  auto sheet = std::make_shared<ui::NavigationController>(std::make_shared<SmallTable>());
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  root->presentViewController(sheet, false);
  window.layoutIfNeeded();
  auto one = ui::Renderer::renderWindow(window, 1);
  auto second = std::make_shared<ui::NavigationController>(std::make_shared<SmallTable>());
  second->setModalPresentationStyle(ui::ModalPresentationStyle::CurrentContext);
  sheet->presentViewController(second, false);
  window.layoutIfNeeded();
  auto two = ui::Renderer::renderWindow(window, 1);
  ASSERT_TRUE(before && one && two);
  EXPECT_LT(one->pixelAt(int(corner.x), int(corner.y)).red, before->pixelAt(int(corner.x), int(corner.y)).red);
  EXPECT_EQ(two->pixelAt(int(corner.x), int(corner.y)), one->pixelAt(int(corner.x), int(corner.y)))
      << "dimmed once, as before";
  const ui::Rect secondBar = second->navigationBar()->convertRect(second->navigationBar()->bounds(), nullptr);
  EXPECT_GT(two->pixelAt(int(secondBar.x() + 2), int(secondBar.midY())).red, 230) << "the second screen is not dimmed";
}

}  // namespace
}  // namespace benthar::test

#include "Platform/graphics/Context.h"
#include "Platform/ui/Control.h"

namespace benthar::test {
namespace {

TEST_F(Renderer, ASegmentedControlFillsItsSelectedSegmentOnly) {
  ui::SegmentedControl control({"Previous", "Next"});
  control.setFrame(ui::Rect{0, 0, 160, 30});
  control.setSelectedSegmentIndex(0);
  control.setEnabled(false, 1);
  auto context = graphics::Context::newBitmapContext({160, 30}, 1);
  ASSERT_TRUE(context);
  control.draw(*context);
  auto image = context->makeImage();
  ASSERT_TRUE(image);
  // Inside the selected segment, away from its title, the tint fills it; the other stays clear.
  auto left = image->pixelAt(6, 15), right = image->pixelAt(154, 15);
  EXPECT_GT(left.blue, 200);
  EXPECT_EQ(left.alpha, 255);
  EXPECT_EQ(right.alpha, 0);
}

}  // namespace
}  // namespace benthar::test
