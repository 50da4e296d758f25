#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "Platform/graphics/Image.h"
#include "Platform/ui/Touch.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/UITestSupport.h"
#include "tanks/ZRRotaryKnob.h"

namespace benthar::test {
namespace {

std::shared_ptr<graphics::Image> frameImage(uint32_t colour) {
  return graphics::Image::imageWithPixels(1, 1, std::vector<uint32_t>{colour});
}

class RotaryKnobTest : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    controller = std::make_shared<ui::ViewController>();
    show(controller);
    controller->view()->setFrame(window_->bounds());
    knob = std::make_shared<ZRRotaryKnob>(ui::Rect{10, 100, 300, 44});
    controller->view()->addSubview(knob);
    knob->addTarget(ui::Control::Action([this](ui::Control&) { changes.push_back(knob->value()); }), ui::ControlEvent::ValueChanged);
  }
  // A point of the knob on the screen.
  ui::Point at(double x, double y) const { return ui::Point{10 + x, 100 + y}; }

  std::shared_ptr<ui::ViewController> controller;
  std::shared_ptr<ZRRotaryKnob> knob;
  std::vector<float> changes;
};

TEST_F(RotaryKnobTest, ValuesAndAngles) {
  struct Case {
    float min, max, value;
    float stored, angle;
  };
  const Case cases[] = {
      {0, 1, 0.5f, 0.5f, 0},      {0, 1, 0, 0, -135},         {0, 1, 1, 1, 135},
      {0, 1, 1.7f, 1, 135},       {0, 1, -2, 0, -135},        {0.099f, 1, 0.099f, 0.099f, -135},
      {0.3f, 0.3f, 0.7f, 0.3f, 0},  // an empty range keeps its one value straight up
  };
  for (const auto& c : cases) {
    knob->setMinimumValue(c.min);
    knob->setMaximumValue(c.max);
    knob->setValue(c.value);
    EXPECT_FLOAT_EQ(knob->value(), c.stored) << c.value;
    EXPECT_NEAR(knob->angleForValue(knob->value()), c.angle, 1e-4) << c.value;
    EXPECT_TRUE(std::isfinite(knob->angleForValue(knob->value())));
  }
  EXPECT_TRUE(changes.empty()) << "setting the value sends no event";
}

TEST_F(RotaryKnobTest, HorizontalDragCountsFromTheTouchDown) {
  knob->setInteractionStyle(ZRRotaryKnob::SliderHorizontal);
  knob->setScalingFactor(0.08f);
  ui::Finger finger;
  ASSERT_EQ(finger.down(at(150, 22)), knob.get());
  EXPECT_TRUE(knob->isHighlighted());
  EXPECT_TRUE(changes.empty()) << "touching down changes nothing";
  finger.moveTo(at(200, 22));
  finger.moveTo(at(250, 22));
  EXPECT_NEAR(knob->value(), 0.5 + 8.0 / 270, 1e-5);
  finger.up();
  EXPECT_FALSE(knob->isHighlighted());
  ASSERT_EQ(changes.size(), 3u) << "each move and the lift";
  EXPECT_NEAR(changes.back(), 0.5296, 1e-4);

  // 3375 points cover the whole sweep; beyond it the value stays at the end.
  knob->setValue(1);
  finger.down(at(150, 22));
  finger.moveTo(at(150 - 3375, 22));
  EXPECT_NEAR(knob->value(), 0, 1e-5);
  finger.moveTo(at(150 - 5000, 22));
  EXPECT_NEAR(knob->value(), 0, 1e-5);
  finger.up();

  knob->setInteractionStyle(ZRRotaryKnob::SliderVertical);
  knob->setValue(0.5f);
  finger.down(at(150, 22));
  finger.moveTo(at(400, 12));  // only the upward travel counts
  finger.up();
  EXPECT_NEAR(knob->value(), 0.5 + 0.8 / 270, 1e-5);
}

TEST_F(RotaryKnobTest, TurningAroundTheCentre) {
  auto big = std::make_shared<ZRRotaryKnob>(ui::Rect{0, 200, 200, 200});
  controller->view()->addSubview(big);
  int events = 0;
  big->addTarget(ui::Control::Action([&](ui::Control&) { ++events; }), ui::ControlEvent::ValueChanged);
  ui::Finger finger;
  // Within 4 points of the centre no tracking starts.
  finger.down(ui::Point{103, 300});
  EXPECT_FALSE(big->isTracking());
  finger.moveTo(ui::Point{100, 240});
  finger.up();
  EXPECT_EQ(events, 0);
  EXPECT_FLOAT_EQ(big->value(), 0.5f);

  // From straight up, a 30° turn clockwise in small steps.
  finger.down(ui::Point{100, 220});
  for (int degrees = 10; degrees <= 30; degrees += 10) {
    const double r = degrees * M_PI / 180;
    finger.moveTo(ui::Point{100 + 80 * std::sin(r), 300 - 80 * std::cos(r)});
  }
  EXPECT_NEAR(big->value(), 0.5 + 30.0 / 270, 1e-4);
  // A jump of more than 45° is not a turn.
  finger.moveTo(ui::Point{100 + 80, 300});
  EXPECT_NEAR(big->value(), 0.5 + 30.0 / 270, 1e-4);
  // ... but the turn goes on from where the finger is now.
  finger.moveTo(ui::Point{100 + 80 * std::cos(10 * M_PI / 180), 300 + 80 * std::sin(10 * M_PI / 180)});
  EXPECT_NEAR(big->value(), 0.5 + 40.0 / 270, 1e-3);
  finger.up();
}

TEST_F(RotaryKnobTest, ADoubleTapResetsWhenTheFingerLifts) {
  knob->setInteractionStyle(ZRRotaryKnob::SliderHorizontal);
  knob->setDefaultValue(0.25f);
  knob->setValue(0.8f);
  ui::Finger finger;
  finger.down(at(150, 22));
  finger.up();
  finger.down(at(150, 22));
  EXPECT_FLOAT_EQ(knob->value(), 0.8f);
  finger.moveTo(at(150, 22));
  EXPECT_FLOAT_EQ(knob->value(), 0.8f) << "not while the finger is down";
  changes.clear();
  finger.up();
  EXPECT_FLOAT_EQ(knob->value(), 0.25f);
  EXPECT_FALSE(changes.empty());
  EXPECT_FLOAT_EQ(changes.back(), 0.25f);

  knob->setResetsToDefault(false);
  knob->setValue(0.8f);
  for (int i = 0; i < 2; ++i) {
    finger.down(at(150, 22));
    finger.up();
  }
  EXPECT_FLOAT_EQ(knob->value(), 0.8f);
}

TEST_F(RotaryKnobTest, ChangesStepThroughTheFrames) {
  knob->setMinimumValue(0);
  knob->setMaximumValue(100);
  knob->setValue(0);
  std::vector<std::shared_ptr<graphics::Image>> frames;
  for (uint32_t i = 0; i < 5; ++i) frames.push_back(frameImage(0xFF000000u | i));
  knob->setKnobImageHighlighedAnimationImages(frames);
  knob->setKnobImage(frames[0], ui::ControlStates::Normal);
  knob->setKnobImage(frames[0], ui::ControlStates::Highlighted | ui::ControlStates::Disabled);
  EXPECT_EQ(knob->currentKnobImage(), frames[0]);
  EXPECT_EQ(knob->knobImageForState(ui::ControlStates::Disabled), frames[0]);
  std::vector<size_t> shown;
  auto index = [&] { return static_cast<size_t>(std::find(frames.begin(), frames.end(), knob->currentKnobImage()) - frames.begin()); };
  for (int i = 1; i <= 5; ++i) {
    knob->setValue(static_cast<float>(i));
    shown.push_back(index());
  }
  EXPECT_EQ(shown, (std::vector<size_t>{1, 2, 3, 4, 0}));
  knob->setValue(5);
  EXPECT_EQ(index(), 0u) << "an equal value keeps the frame";
  knob->setValue(1);
  EXPECT_EQ(index(), 4u) << "a fall from the first frame wraps to the last";

  knob->setEnabled(false);
  EXPECT_EQ(knob->currentKnobImage(), frames[0]);
}

TEST_F(RotaryKnobTest, VoiceOverAdjustsInThousandths) {
  knob->setAccessibilityLabel("Percent Oxygen");
  knob->setValue(0.21f);
  EXPECT_TRUE(ui::hasTrait(knob->accessibilityTraits(), ui::AccessibilityTraits::Adjustable));
  knob->accessibilityIncrement();
  EXPECT_NEAR(knob->value(), 0.211, 1e-6);
  knob->accessibilityDecrement();
  knob->accessibilityDecrement();
  EXPECT_NEAR(knob->value(), 0.209, 1e-6);
  EXPECT_EQ(changes.size(), 3u);
  EXPECT_EQ(ui::Accessibility::elementText(*knob), "Percent Oxygen: 20.9%");
}

}  // namespace
}  // namespace benthar::test
