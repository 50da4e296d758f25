#include "Platform/ui/TapGestureRecognizer.h"

#include <gtest/gtest.h>

#include "Platform/ui/Label.h"
#include "Platform/ui/Touch.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

class TapRecognizers : public UITest {};

TEST_F(TapRecognizers, ATapFiresTheNearestRecognizerAndADragDoesNot) {
  auto root = std::make_shared<ui::ViewController>();
  show(root);
  auto outer = std::make_shared<ui::View>(ui::Rect(0, 100, 320, 200));
  auto label = std::make_shared<ui::Label>(ui::Rect(10, 10, 100, 40));
  label->setUserInteractionEnabled(true);
  outer->addSubview(label);
  root->view()->addSubview(outer);
  int outerTaps = 0, labelTaps = 0;
  auto target = std::make_shared<int>(0);
  ui::TapGestureRecognizer::addToView(*outer, std::make_shared<ui::TapGestureRecognizer>(
                                                  ui::TapGestureRecognizer::Action([&](ui::TapGestureRecognizer&) { ++outerTaps; })));
  auto onLabel = std::make_shared<ui::TapGestureRecognizer>(
      ui::TapGestureRecognizer::Action(target, [&](ui::TapGestureRecognizer& r) {
        EXPECT_EQ(r.view(), label);
        ++labelTaps;
      }));
  ui::TapGestureRecognizer::addToView(*label, onLabel);
  ui::Finger finger(window_.get());
  finger.down({20, 120});
  finger.up();
  EXPECT_EQ(labelTaps, 1);
  EXPECT_EQ(outerTaps, 0) << "only the nearest view's recognizers";
  finger.down({200, 250});
  finger.up();
  EXPECT_EQ(outerTaps, 1) << "a tap inside a view with no recognizer goes to the one around it";
  finger.down({20, 120});
  finger.moveTo({20, 220});
  finger.up();
  EXPECT_EQ(labelTaps, 1) << "a drag is no tap";
  onLabel->setEnabled(false);
  finger.down({20, 120});
  finger.up();
  EXPECT_EQ(labelTaps, 1);
  EXPECT_EQ(outerTaps, 2) << "a disabled recognizer lets the one around it answer";
  onLabel->setEnabled(true);
  target.reset();
  finger.down({20, 120});
  finger.up();
  EXPECT_EQ(labelTaps, 1) << "an action whose target went away is not sent";
  ui::TapGestureRecognizer::removeFromView(*label, *onLabel);
  EXPECT_TRUE(ui::TapGestureRecognizer::recognizersOfView(*label).empty());
}

}  // namespace
}  // namespace benthar::test
