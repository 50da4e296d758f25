#include <gtest/gtest.h>

#include "Platform/ui/ImageNamed.h"
#include "database/DiveItem.h"
#include "support/TestEnvironment.h"

namespace benthar::test {
namespace {

class TankPicturesTest : public BentharTest {};

TEST_F(TankPicturesTest, EverySupplyTypeHasItsPicture) {
  const std::pair<int32_t, const char*> cases[] = {
      {SupplyTypeOpenCircuit, "tank_upright_single"}, {SupplyTypeSCR, "SCR_upright"}, {SupplyTypeCCR, "CCR_upright"}, {7, "tank_upright_single"}};
  for (auto [code, name] : cases) {
    auto image = DiveItem::imageForSupplyType(code);
    ASSERT_TRUE(image) << code;
    EXPECT_EQ(ui::nameOfImage(*image), name);
    EXPECT_EQ(image->scale(), 2);
  }
  // The rows of the supply-type wheel share one height.
  EXPECT_EQ(DiveItem::imageForSupplyType(SupplyTypeSCR)->size(), DiveItem::imageForSupplyType(SupplyTypeOpenCircuit)->size());
}

TEST_F(TankPicturesTest, TheThumbwheelFramesAreInTheBundle) {
  for (const char* name : {"thumbwheelBackground.png", "thumbwheelForeground.png", "thumbwheelKnob01.png", "thumbwheelKnob02.png",
                           "thumbwheelKnob03.png", "thumbwheelKnob04.png", "thumbwheelKnob05.png"})
    EXPECT_TRUE(ui::imageNamed(name)) << name;
}

}  // namespace
}  // namespace benthar::test
