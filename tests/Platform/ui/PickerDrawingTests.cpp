// Wheels as drawn, and the `pick` command's choice of the wheel a person sees.
#include <gtest/gtest.h>

#include "Platform/ui/Automation.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/Renderer.h"
#include "Platform/ui/UITestSupport.h"

using namespace benthar::test;

namespace {

class Wheels : public ui::PickerViewDataSource,
               public ui::PickerViewTitleForRow,
               public ui::PickerViewViewForRow,
               public ui::PickerViewWidthForComponent,
               public ui::PickerViewRowHeightForComponent,
               public ui::PickerViewDidSelectRow {
public:
  bool views = false;
  std::vector<std::string> picked;
  int numberOfComponentsInPickerView(ui::PickerView&) override { return 2; }
  int numberOfRowsInComponent(ui::PickerView&, int component) override { return component == 0 ? 10 : 3; }
  std::string titleForRow(ui::PickerView&, int row, int component) override {
    return views ? "" : std::to_string(component) + ":" + std::to_string(row);
  }
  std::shared_ptr<ui::View> viewForRow(ui::PickerView&, int row, int component, std::shared_ptr<ui::View> reusing) override {
    if (!views) return nullptr;
    auto view = reusing ? reusing : std::make_shared<ui::View>();
    view->setBackgroundColor(row % 2 ? ui::Color::fromRGB255(255, 0, 0) : ui::Color::fromRGB255(0, 0, 255));
    return view;
  }
  double widthForComponent(ui::PickerView&, int component) override { return component == 0 ? 200 : 80; }
  double rowHeightForComponent(ui::PickerView&, int) override { return 40; }
  void didSelectRow(ui::PickerView&, int row, int component) override {
    picked.push_back(std::to_string(component) + ":" + std::to_string(row));
  }
};

class PickerDrawingTest : public UITest {
protected:
  void TearDown() override {
    for (auto& p : pickers) {
      p->setDelegate(nullptr);
      p->setDataSource(nullptr);
    }
    UITest::TearDown();
  }
  std::shared_ptr<ui::PickerView> makePicker(Wheels& wheels, ui::Rect frame = ui::Rect(0, 0, 320, 216)) {
    auto p = std::make_shared<ui::PickerView>(frame);
    p->setDataSource(&wheels);
    p->setDelegate(&wheels);
    pickers.push_back(p);
    return p;
  }
  std::vector<std::shared_ptr<ui::PickerView>> pickers;
};

int countPixels(const graphics::Image& image, const ui::Rect& r, const std::function<bool(graphics::Pixel)>& test) {
  int n = 0;
  for (int y = static_cast<int>(r.y()); y < static_cast<int>(r.maxY()); ++y)
    for (int x = static_cast<int>(r.x()); x < static_cast<int>(r.maxX()); ++x)
      if (test(image.pixelAt(x, y))) ++n;
  return n;
}

TEST_F(PickerDrawingTest, RowsStandAroundTheBandInTheDelegatesWidthsAndHeights) {
  Wheels wheels;
  auto picker = makePicker(wheels);
  picker->selectRow(5, 0, false);
  auto image = ui::Renderer::renderView(*picker);
  ASSERT_NE(image, nullptr);
  auto dark = [](graphics::Pixel p) { return p.red < 60; };
  auto grey = [](graphics::Pixel p) { return p.red > 60 && p.red < 230; };
  // Components are centred: 200 + 5 + 80 in 320 leaves 17.5 on each side.
  const ui::Rect band0(18, 89, 199, 38), band1(223, 89, 79, 38);
  EXPECT_GT(countPixels(*image, band0, dark), 40);
  EXPECT_GT(countPixels(*image, band1, dark), 40);
  // Neighbour rows, 40 points up and down, are grey, not black.
  EXPECT_GT(countPixels(*image, ui::Rect(18, 49, 199, 38), grey), 40);
  EXPECT_EQ(countPixels(*image, ui::Rect(18, 49, 199, 38), dark), 0);
  // The second wheel's first row has nothing above it.
  EXPECT_EQ(countPixels(*image, ui::Rect(223, 50, 79, 36), grey), 0);
  // Nothing outside the components but the band's lines.
  EXPECT_EQ(countPixels(*image, ui::Rect(0, 0, 16, 80), [](graphics::Pixel p) { return p.red < 230; }), 0);
  EXPECT_GT(countPixels(*image, ui::Rect(0, 80, 16, 60), [](graphics::Pixel p) { return p.red < 230; }), 0);
}

TEST_F(PickerDrawingTest, CustomRowViewsAreDrawnInTheirRowsAndReadForTheirLabels) {
  Wheels wheels;
  wheels.views = true;
  auto picker = makePicker(wheels);
  picker->selectRow(2, 0, false);
  auto image = ui::Renderer::renderView(*picker);
  ASSERT_NE(image, nullptr);
  auto blue = [](graphics::Pixel p) { return p.blue > 200 && p.red < 50; };
  auto red = [](graphics::Pixel p) { return p.red > 200 && p.blue < 120; };
  EXPECT_GT(countPixels(*image, ui::Rect(30, 95, 170, 26), blue), 170 * 26 - 10);  // row 2, in the band
  EXPECT_GT(countPixels(*image, ui::Rect(30, 55, 170, 26), red), 0);               // row 1, above, faded
  EXPECT_EQ(countPixels(*image, ui::Rect(30, 95, 170, 26), red), 0);
}

TEST_F(PickerDrawingTest, PickTurnsTheWheelAPersonSeesNotOneKeptOutOfView) {
  auto root = std::make_shared<ui::ViewController>();
  show(root);
  Wheels shownWheels, hiddenWheels;
  auto shown = makePicker(shownWheels, ui::Rect(0, 100, 320, 216));
  auto outOfView = makePicker(hiddenWheels, ui::Rect(400, 100, 320, 216));  // beside the screen, later in the tree
  root->view()->addSubview(shown);
  root->view()->addSubview(outOfView);
  ui::Automation driver;
  auto r = driver.run("pick 7");
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(shownWheels.picked, std::vector<std::string>{"0:7"});
  EXPECT_TRUE(hiddenWheels.picked.empty());
  // A picker clipped away by its superview is not seen either.
  auto clip = std::make_shared<ui::View>(ui::Rect(0, 0, 320, 50));
  clip->setClipsToBounds(true);
  auto clipped = makePicker(hiddenWheels, ui::Rect(0, 60, 320, 216));
  clip->addSubview(clipped);
  root->view()->addSubview(clip);
  EXPECT_TRUE(driver.run("pick 2 1").ok);
  EXPECT_EQ(shownWheels.picked, (std::vector<std::string>{"0:7", "1:2"}));
  EXPECT_TRUE(hiddenWheels.picked.empty());
}

}  // namespace
