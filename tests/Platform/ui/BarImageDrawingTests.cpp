#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "Platform/ui/Bars.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/Renderer.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

class BarImageDrawing : public MeasuredUITest {};

// A solid grey square, as a bar glyph of our own would come from the bundle.
std::shared_ptr<graphics::Image> greySquare(int side) {
  return graphics::Image::imageWithPixels(side, side, std::vector<uint32_t>(size_t(side) * side, 0xFF707070u));
}

bool near(graphics::Pixel p, ui::Color c) {
  auto close = [](uint8_t v, double component) { return std::abs(int(v) - int(std::lround(component * 255))) <= 2; };
  return close(p.red, c.red) && close(p.green, c.green) && close(p.blue, c.blue);
}

TEST_F(BarImageDrawing, BarAndTabImagesAreDrawnAsTemplatesInTheColourOfTheirState) {
  auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect(0, 0, 320, 44));
  auto enabled = ui::BarButtonItem::withImage(greySquare(20), ui::BarButtonItemStyle::Plain, {});
  auto disabled = ui::BarButtonItem::withImage(greySquare(20), ui::BarButtonItemStyle::Plain, {});
  disabled->setEnabled(false);
  toolbar->setItems({enabled, ui::BarButtonItem::flexibleSpace(), disabled});
  auto bar = ui::Renderer::renderView(*toolbar, 1);
  ASSERT_TRUE(bar);
  // Each image button is its image's width and 16 more, from 8 in at either end.
  graphics::Pixel enabledCentre = bar->pixelAt(8 + 18, 22), disabledCentre = bar->pixelAt(320 - 8 - 18, 22);
  EXPECT_TRUE(near(enabledCentre, ui::Color::systemBlue()));
  EXPECT_FALSE(near(disabledCentre, ui::Color::systemBlue()));
  EXPECT_GT(disabledCentre.red, 120);  // the tint, faded towards the bar's light grey
  EXPECT_GT(disabledCentre.blue, 200);
  EXPECT_TRUE(near(bar->pixelAt(8 + 3, 22), ui::Color::fromRGB255(247, 247, 247)));  // beside the glyph: the bar

  auto tabBar = std::make_shared<ui::TabBar>(ui::Rect(0, 0, 300, 49));
  auto chosen = std::make_shared<ui::TabBarItem>("Dives", greySquare(24));
  auto other = std::make_shared<ui::TabBarItem>("Trips", greySquare(24));
  auto more = ui::TabBarItem::withSystemItem(ui::TabBarSystemItem::More);
  tabBar->setItems({chosen, other, more});
  tabBar->setSelectedItem(chosen);
  auto tabs = ui::Renderer::renderView(*tabBar, 1);
  ASSERT_TRUE(tabs);
  // Icons sit in a 30-point square 4 points below the top of each 100-point cell.
  EXPECT_TRUE(near(tabs->pixelAt(50, 19), ui::Color::systemBlue()));
  EXPECT_TRUE(near(tabs->pixelAt(150, 19), ui::Color::fromRGB255(146, 146, 146)));
  // The More tab without an image of its own shows its three dots, not a stand-in outline.
  EXPECT_TRUE(near(tabs->pixelAt(250, 19), ui::Color::fromRGB255(146, 146, 146)));
  EXPECT_TRUE(near(tabs->pixelAt(250 - 8, 19), ui::Color::fromRGB255(146, 146, 146)));
  EXPECT_TRUE(near(tabs->pixelAt(250 - 4, 19), ui::Color::fromRGB255(247, 247, 247)));
}

}  // namespace
}  // namespace benthar::test
