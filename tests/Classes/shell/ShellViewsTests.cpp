#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>

#include "Classes/database/DiveItem.h"
#include "Classes/shell/BarTitleItem.h"
#include "Classes/shell/BNDiveOverviewTableViewCell.h"
#include "Classes/shell/BNTextFieldTableViewCell.h"
#include "Classes/shell/BusyLoadingIndicator.h"
#include "Classes/shell/CellTestSupport.h"
#include "Classes/shell/DropShadowLabel.h"
#include "Classes/shell/ImageCell.h"
#include "Classes/shell/ImageViewer.h"
#include "Classes/shell/PhotoFrameImageView.h"
#include "Platform/graphics/Context.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/Window.h"

namespace benthar::test {
namespace {

using ui::Rect;

class ShellViews : public CellTest {};

// --- BarTitleItem ---

// A title view on a bar `barWidth` wide (its own width when 0); the bar lives as long as the test.
std::shared_ptr<BarTitleItem> barTitle(double width, double height, double x = 0, double barWidth = 0) {
  static std::vector<std::shared_ptr<ui::View>> bars;
  auto bar = std::make_shared<ui::View>(Rect(0, 0, barWidth > 0 ? barWidth : width, height));
  auto item = std::make_shared<BarTitleItem>(Rect(x, 0, width, height));
  bar->addSubview(item);
  bars.push_back(bar);
  return item;
}

TEST_F(ShellViews, BarTitleFontsAndLinesByBarHeight) {
  struct Case {
    double height, titleSize, subTitleSize, top, pull;
  };
  for (const Case& c : {Case{32, 15, 12, 0, 2}, Case{44, 18, 15, 2, 0}}) {
    SCOPED_TRACE(c.height);
    auto item = barTitle(200, c.height);
    item->setTitle("Dives");
    item->setSubTitle("1 - 20");
    auto lines = item->layoutLines();
    EXPECT_EQ(lines.title.font, ui::Font::boldSystemFontOfSize(c.titleSize));
    EXPECT_EQ(lines.subTitle.font, ui::Font::systemFontOfSize(c.subTitleSize));
    EXPECT_EQ(lines.title.rect.y(), c.top);
    EXPECT_DOUBLE_EQ(lines.subTitle.rect.y(), c.top + lines.title.rect.height() - c.pull);
    EXPECT_DOUBLE_EQ(lines.title.rect.midX(), 100);
  }
}

TEST_F(ShellViews, BarTitleOffCentreDrawsOnTheBarsCentreWithinANarrowerWidth) {
  // 30 points right of centre on a 320-point bar.
  auto item = barTitle(200, 44, 60 + 30, 320);
  item->setTitle("Dives");
  auto lines = item->layoutLines();
  EXPECT_DOUBLE_EQ(lines.title.rect.midX(), 100 - 30);
  item->setTitle(std::string(80, 'W'));
  EXPECT_LE(item->layoutLines().title.rect.width(), 200 - 60);
}

// On either side of the bar's centre, both lines stay centred on it and inside the view, so
// they never run under the buttons the bar placed the view between.
TEST_F(ShellViews, BarTitleLinesStayInsideTheViewOnEitherSideOfTheBarsCentre) {
  for (double offset : {-30.0, 30.0, -90.0}) {
    SCOPED_TRACE(offset);
    auto item = barTitle(200, 44, 60 + offset, 320);
    item->setTitle("Dives with Maximiliane-Alexandra Oberhuber-Wittelsbach");
    item->setSubTitle("Dive Site Shark and Yolanda Reef, Ras Mohamed Park");
    const auto lines = item->layoutLines();
    for (const BarTitleItem::Line* line : {&lines.title, &lines.subTitle}) {
      ASSERT_TRUE(line->drawn);
      EXPECT_GE(line->rect.minX(), -1e-9);
      EXPECT_LE(line->rect.maxX(), 200 + 1e-9);
      EXPECT_NEAR(line->rect.midX(), 100 - offset, 1e-9) << "centred on the bar";
      EXPECT_LE(line->rect.width(), 200 - 2 * std::abs(offset) + 1e-9);
    }
    for (const auto& piece : item->drawnTextPieces()) EXPECT_TRUE(item->bounds().contains(piece.rect.origin)) << piece.text;
  }
}

TEST_F(ShellViews, BarTitleShrinksLongLinesToTheirFloors) {
  auto item = barTitle(200, 44);
  item->setTitle("A rather long list title that cannot fit the bar at all, not even nearly");
  item->setSubTitle("Dives 1 to 1000 in the logbook of a very dedicated diver indeed, and then some");
  auto lines = item->layoutLines();
  EXPECT_EQ(lines.title.font.pointSize, BarTitleItem::kMinimumTitleSize);
  EXPECT_TRUE(lines.title.font.bold);
  EXPECT_EQ(lines.subTitle.font.pointSize, BarTitleItem::kMinimumSubTitleSize);
  EXPECT_LE(lines.title.rect.width(), 200);
  EXPECT_LE(lines.subTitle.rect.width(), 200);

  // A title that nearly fits shrinks in proportion, staying above the floor.
  item->setTitle("Dive sites of the Red Sea");
  lines = item->layoutLines();
  EXPECT_GT(lines.title.font.pointSize, BarTitleItem::kMinimumTitleSize);
  EXPECT_LE(lines.title.font.pointSize, 18);
}

TEST_F(ShellViews, BarTitleWithMissingLinesDrawsWhatExists) {
  struct Case {
    std::optional<std::string> title, subTitle;
    std::string label;
  };
  const Case cases[] = {
      {std::nullopt, "1 - 20", "1 - 20"},
      {"", "1 - 20", "1 - 20"},
      {"Dives", std::nullopt, "Dives"},
      {"Dives", "", "Dives"},
      {std::nullopt, std::nullopt, ""},
      {"Dives", "1 - 20", "Dives 1 - 20"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Narrower than its offset allows: no negative width anywhere.
    auto item = barTitle(100, 44, 200, 320);
    item->setTitle(c.title);
    item->setSubTitle(c.subTitle);
    auto lines = item->layoutLines();
    EXPECT_EQ(lines.title.drawn, c.title && !c.title->empty());
    EXPECT_EQ(lines.subTitle.drawn, c.subTitle && !c.subTitle->empty());
    EXPECT_GE(lines.title.rect.width(), 0);
    EXPECT_GE(lines.subTitle.rect.width(), 0);
    EXPECT_EQ(item->accessibilityLabel(), c.label);
    auto context = graphics::Context::newBitmapContext({100, 44});
    item->draw(*context);  // must not divide by zero or draw into a negative box
  }
}

TEST_F(ShellViews, BarTitleActsAsAButtonOnlyWithTargetAndAction) {
  auto item = barTitle(200, 44);
  int taps = 0;
  item->setAction([&](BarTitleItem&) { ++taps; });
  item->touchesBegan();
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(item->accessibilityTraits(), ui::AccessibilityTraits::StaticText);
  auto target = std::make_shared<int>(0);
  item->setTarget(target);
  item->touchesBegan();
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(item->accessibilityTraits(), ui::AccessibilityTraits::Button);
  target.reset();  // a target that went away is no target
  item->touchesBegan();
  EXPECT_EQ(taps, 1);
}

// --- Dive overview cell ---

TEST_F(ShellViews, DiveRowLocationText) {
  metrics_->sizes = {{"Blue Hole", {60, 14}}, {"The Canyon and its long wall", {400, 14}}};
  const std::optional<std::string> none;
  struct Case {
    std::optional<std::string> site, city, country;
    std::string text;
  };
  const Case cases[] = {
      {"Blue Hole", "Dahab", "Egypt", "Blue Hole\nDahab, Egypt"},
      {"Blue Hole", "Dahab", none, "Blue Hole\nDahab"},
      {"Blue Hole", none, "Egypt", "Blue Hole\nEgypt"},
      {"Blue Hole", none, none, "Blue Hole"},
      {none, "Dahab", "Egypt", "Dahab\nEgypt"},
      {none, "Dahab", none, "Dahab"},
      {none, none, "Egypt", "Egypt"},
      {none, none, none, ""},
      {"The Canyon and its long wall", "Dahab", "Egypt", "The Canyon and its long wall, Dahab, Egypt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(BNDiveOverviewTableViewCell::locationText(c.site, c.city, c.country, ui::Font::systemFontOfSize(12), 150),
              c.text);
  }
}

TEST_F(ShellViews, DiveRowFillsItsLabelsAndTrimsBlankParts) {
  auto dive = std::make_shared<DiveItem>(7, 42, foundation::Date(0), std::nullopt);
  dive->setExpanded(true);
  dive->setDiveSite(std::string(" \t "));
  dive->setCity(std::string("  Dahab\t"));
  dive->setCountry(std::string("Egypt"));
  auto cell = std::make_shared<BNDiveOverviewTableViewCell>();
  cell->setDive(dive);
  EXPECT_EQ(cell->diveNumberLabel()->text(), "#42");
  EXPECT_EQ(cell->diveTimeLabel()->text(), "");  // no entry time
  EXPECT_FALSE(cell->diveSiteString());         // blanks count as no site
  EXPECT_EQ(cell->cityString(), "Dahab");
  layOut(*cell, 320, 60);
  EXPECT_EQ(cell->locationLabel()->text(), "Dahab\nEgypt");
}

// A selected row draws every text, the grey time and location too, in white on the blue.
TEST_F(ShellViews, ASelectedDiveRowDrawsItsTextsInTheHighlightedColour) {
  auto dive = std::make_shared<DiveItem>(7, 42, foundation::Date(0), foundation::Date(36000));
  dive->setExpanded(true);
  dive->setDiveSite(std::string("Canyon"));
  dive->setCity(std::string("Dahab"));
  auto cell = std::make_shared<BNDiveOverviewTableViewCell>();
  cell->setDive(dive);
  layOut(*cell, 320, 60);
  cell->setSelected(true, false);
  for (auto* label : {cell->diveNumberLabel().get(), cell->diveDateLabel().get(), cell->diveTimeLabel().get(),
                      cell->locationLabel().get()}) {
    SCOPED_TRACE(label->text());
    EXPECT_TRUE(label->isHighlighted());
    EXPECT_EQ(label->highlightedTextColor(), ui::Color::whiteColor());
  }
  cell->setSelected(false, false);
  EXPECT_EQ(cell->diveTimeLabel()->textColor(), ui::Color::darkGrayColor()) << "grey again once let go";
}

// The mark of a dive without a profile must not read as the table's delete or selection
// control, a round disc with a bar across its middle: it fills its corners, and its upper and
// lower halves differ (a dive's surface above, its bottom below), as no centred bar's do.
TEST_F(ShellViews, ADiveWithoutAProfileShowsAMarkUnlikeAnEditingControl) {
  auto dive = std::make_shared<DiveItem>(7, 42, foundation::Date(0), std::nullopt);
  dive->setExpanded(true);
  auto cell = std::make_shared<BNDiveOverviewTableViewCell>();
  cell->setDive(dive);
  layOut(*cell, 320, 60);
  ASSERT_EQ(cell->profileImageView()->image(), ui::imageNamed("noProfile.png"));
  auto shot = ui::Renderer::renderView(*cell, 2);
  ASSERT_TRUE(shot);
  const ui::Rect mark = cell->profileImageView()->convertRect(cell->profileImageView()->bounds(), cell.get());
  auto pixel = [&](double x, double y) {
    const uint32_t word = shot->pixels()[size_t(std::lround(y * 2)) * shot->pixelWidth() + size_t(std::lround(x * 2))];
    return std::array<int, 3>{int(word >> 16 & 0xFF), int(word >> 8 & 0xFF), int(word & 0xFF)};
  };
  auto distance = [](std::array<int, 3> a, std::array<int, 3> b) {
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
  };
  const auto background = pixel(mark.maxX() + 30, mark.midY());
  // A corner of the mark, well outside the disc of the same size.
  const double inset = mark.width() * 0.14;
  EXPECT_GT(distance(pixel(mark.minX() + inset, mark.minY() + inset), background), 24);
  EXPECT_GT(distance(pixel(mark.maxX() - inset, mark.maxY() - inset), background), 24);
  int differing = 0;
  for (double y = 0; y < mark.height() / 2; y += 0.5)
    for (double x = 0; x < mark.width(); x += 0.5)
      if (distance(pixel(mark.minX() + x, mark.minY() + y), pixel(mark.minX() + x, mark.maxY() - 0.5 - y)) > 60) ++differing;
  EXPECT_GT(differing, 40);
}

TEST_F(ShellViews, DiveRowInfoButtonMovesOnceAndItsCallbackGoesOnReuse) {
  auto cell = std::make_shared<BNDiveOverviewTableViewCell>();
  double start = cell->infoButtonToContainerConstraint()->constant;
  EXPECT_TRUE(cell->infoButton()->isHidden());
  cell->showInfoButton(true);
  cell->showInfoButton(true);
  EXPECT_DOUBLE_EQ(cell->infoButtonToContainerConstraint()->constant, start + 22);
  EXPECT_FALSE(cell->infoButton()->isHidden());
  cell->showInfoButton(false);
  cell->showInfoButton(false);
  EXPECT_DOUBLE_EQ(cell->infoButtonToContainerConstraint()->constant, start);

  int calls = 0;
  {
    auto screen = std::make_shared<int>(0);  // the screen that set the callback
    cell->setInfoButtonPressedBlock([&calls, screen](BNDiveOverviewTableViewCell&) { ++calls; });
  }
  cell->showInfoButton(true);
  EXPECT_TRUE(cell->infoButton()->tap());
  EXPECT_EQ(calls, 1);
  cell->prepareForReuse();
  EXPECT_FALSE(cell->infoButtonPressedBlock());
  cell->infoButton()->tap();
  EXPECT_EQ(calls, 1);
}

// --- Text-field, image cells ---

TEST_F(ShellViews, TextFieldRowFrames) {
  auto plain = std::make_shared<BNTextFieldTableViewCell>(ui::TableViewCellStyle::Default);
  EXPECT_EQ(plain->titleWidth(), 0);
  layOut(*plain);
  EXPECT_EQ(plain->textField()->frame(), plain->contentView()->bounds().insetBy(10, 10));

  auto titled = std::make_shared<BNTextFieldTableViewCell>(ui::TableViewCellStyle::Value2);
  EXPECT_EQ(titled->titleWidth(), 80);
  layOut(*titled);
  double W = titled->contentView()->bounds().width();
  EXPECT_EQ(titled->textField()->frame().x(), 85);
  EXPECT_EQ(titled->textField()->frame().maxX(), W - 10);
  EXPECT_EQ(titled->textLabel()->frame().maxX(), 80);

  titled->setSelected(true, true);
  EXPECT_EQ(titled->selectionStyle(), ui::TableViewCellSelectionStyle::None);
}

TEST_F(ShellViews, TextFieldOutlivesItsRowByASecond) {
  std::weak_ptr<ui::TextField> field;
  {
    auto cell = std::make_shared<BNTextFieldTableViewCell>();
    field = cell->textField();
  }
  EXPECT_FALSE(field.expired());
  advance(1.0);
  EXPECT_TRUE(field.expired());
}

TEST_F(ShellViews, ImageRowPhotoAndTextBox) {
  auto image = graphics::Image::imageWithPixels(40, 30, std::vector<uint32_t>(1200, 0xFF00FF00));
  auto cell = std::make_shared<ImageCell>();
  cell->setCellImage(image);
  auto photo = cell->photoView();
  cell->setCellImage(image);
  EXPECT_EQ(cell->photoView(), photo);  // the same image keeps its view
  layOut(*cell, 320, 100);
  double W = cell->contentView()->bounds().width();
  EXPECT_EQ(cell->photoView()->frame(), Rect(10, 10, 40.0 * 80 / 30, 80));
  EXPECT_EQ(cell->cellTextLabel()->frame(), Rect(W - 128, 20, 108, 60));

  // Editing a wide photo narrows it so the text keeps its room, centred in the row.
  auto wide = graphics::Image::imageWithPixels(400, 100, std::vector<uint32_t>(40000, 0xFF00FF00));
  cell->setCellImage(wide);
  cell->setEditing(true);
  layOut(*cell, 320, 100);
  W = cell->contentView()->bounds().width();
  double w = W - 10 - 88 - 20 - 5;
  EXPECT_EQ(cell->photoView()->frame(), Rect(10, (100 - w / 4) / 2, w, w / 4));

  cell->setCellImage(nullptr);
  EXPECT_FALSE(cell->photoView());
}

// --- Labels, decorated views, boxes ---

TEST_F(ShellViews, FieldLabelPlaceholderAndClearButton) {
  auto label = std::make_shared<DropShadowLabel>(Rect(0, 0, 200, 30));
  label->setPlaceholder("Name");
  auto owner = std::make_shared<int>(0);
  label->setClearButtonTarget(owner);
  label->setClearButtonAction([](ui::Control&) {});
  label->setEditing(true);
  EXPECT_EQ(label->text(), "Name");
  EXPECT_EQ(label->textColor(), ui::Color::lightGrayColor());
  ASSERT_TRUE(label->clearButton());
  EXPECT_TRUE(label->clearButton()->isHidden());
  EXPECT_EQ(label->layer().borderWidth, 1);

  label->setText("Blue Hole");
  EXPECT_EQ(label->textColor(), ui::Color::blackColor());
  EXPECT_FALSE(label->clearButton()->isHidden());
  ui::Point onButton{label->clearButton()->frame().midX(), label->clearButton()->frame().midY()};
  EXPECT_FALSE(label->shouldReceiveTouch(onButton));
  EXPECT_TRUE(label->shouldReceiveTouch({5, 5}));

  label->setSelected(true);
  EXPECT_EQ(label->layer().borderColor, ui::Color::blueColor());
  EXPECT_DOUBLE_EQ(label->layer().shadowOpacity, 0.7);

  label->setText("");
  label->setEditing(false);
  EXPECT_EQ(label->text(), "");  // the placeholder does not stay behind
  EXPECT_EQ(label->layer().borderWidth, 0);
}

TEST_F(ShellViews, FieldLabelKeepsOneDisclosureButton) {
  auto label = std::make_shared<DropShadowLabel>(Rect(0, 0, 200, 30));
  auto owner = std::make_shared<int>(0);
  label->setDisclosureButtonTarget(owner);
  label->setDisclosureButtonAction([](ui::Control&) {});
  label->setDisclosureButtonAction([](ui::Control&) {});
  int buttons = 0;
  for (auto& view : label->subviews()) buttons += dynamic_cast<ui::Button*>(view.get()) != nullptr;
  EXPECT_EQ(buttons, 1);
}

TEST_F(ShellViews, CurvedShadowStartsAtTheRectanglesOrigin) {
  using Kind = graphics::Path::Element::Kind;
  struct Case {
    Rect rect;
  };
  for (const Case& c : {Case{Rect(0, 0, 100, 80)}, Case{Rect(20, 30, 100, 80)}}) {
    double x = c.rect.x(), y = c.rect.y();
    auto path = PhotoFrameImageView::bezierPathWithCurvedShadowForRect(c.rect);
    const auto& e = path.elements();
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].kind, Kind::MoveTo);
    EXPECT_EQ(e[0].points[0], (ui::Point{x, y}));
    EXPECT_EQ(e[1].points[0], (ui::Point{x, y + 90}));
    EXPECT_EQ(e[2].kind, Kind::QuadCurveTo);
    EXPECT_EQ(e[2].points[0], (ui::Point{x + 50, y + 75}));
    EXPECT_EQ(e[2].points[1], (ui::Point{x + 100, y + 90}));
    EXPECT_EQ(e[3].points[0], (ui::Point{x + 100, y}));
    EXPECT_EQ(e[4].points[0], (ui::Point{x, y}));
    EXPECT_EQ(e[5].kind, Kind::Close);
  }
}

TEST_F(ShellViews, BusyBoxSizesAroundSpinnerAndText) {
  metrics_->sizes = {{"Loading ...", {80, 21}}};
  auto box = std::make_shared<BusyLoadingIndicator>(ui::ActivityIndicatorViewStyle::WhiteLarge);
  EXPECT_EQ(box->frame(), Rect(0, 0, 120, 103));
  EXPECT_EQ(box->activityIndicator()->frame(), Rect(41.5, 20, 37, 37));
  EXPECT_EQ(box->loadingLabel()->frame(), Rect(20, 62, 80, 21));
  EXPECT_FALSE(box->isAnimating());

  metrics_->sizes = {{"Loading ...", {150, 21}}};  // a longer translation widens the box
  auto placed = std::make_shared<BusyLoadingIndicator>();
  placed->setFrame(Rect(100, 200, 10, 10));
  placed->awakeFromNib();
  EXPECT_EQ(placed->frame().size, (ui::Size{190, 103}));
  EXPECT_EQ(placed->center(), (ui::Point{105, 205}));
  EXPECT_TRUE(placed->isAnimating());
}

TEST_F(ShellViews, ImageViewerBarsHideAfterThreeSecondsAndToggleWithTouches) {
  ui::FontStackMetrics::install();
  auto viewer = std::make_shared<ImageViewer>();
  viewer->setImage(graphics::Image::imageWithPixels(40, 20, std::vector<uint32_t>(800, 0xFF0000FF)));
  auto navigation = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
  auto window = std::make_shared<ui::Window>();
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  navigation->pushViewController(viewer, false);
  runUntilIdle();
  EXPECT_EQ(navigation->navigationBar()->barStyle(), ui::BarStyle::Black);
  ASSERT_TRUE(viewer->imageView());
  ui::Rect bounds = viewer->view()->bounds();
  EXPECT_DOUBLE_EQ(viewer->imageView()->frame().width(), std::min(bounds.width(), bounds.height() * 2));
  EXPECT_FALSE(navigation->isNavigationBarHidden());

  viewer->touchesBegan();  // within the 3 seconds: hides at once
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  viewer->touchesBegan();  // shows again, for another 3 seconds
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  advance(3.0);
  EXPECT_TRUE(navigation->isNavigationBarHidden());
  EXPECT_TRUE(ui::Application::sharedApplication().isStatusBarHidden());

  navigation->popViewControllerAnimated(false);  // leaving brings the bars back
  EXPECT_FALSE(navigation->isNavigationBarHidden());
  EXPECT_EQ(navigation->navigationBar()->barStyle(), ui::BarStyle::Default);
}

}  // namespace
}  // namespace benthar::test
