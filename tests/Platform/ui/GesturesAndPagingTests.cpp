// Tap counts and refused touches, long presses, page controls, the ends of scrolls, popovers held
// by their content, and the command driver's gesture and page commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ui/Automation.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PageControl.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "Platform/ui/Touch.h"
#include "Platform/ui/ViewController.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

class Gestures : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    controller = std::make_shared<ui::ViewController>();
    show(controller);
    controller->view()->setFrame(window_->bounds());
    label = std::make_shared<ui::Label>(ui::Rect(20, 100, 200, 40));
    label->setText("Depth");
    label->setAccessibilityIdentifier("diveDepth");
    label->setUserInteractionEnabled(true);
    controller->view()->addSubview(label);
  }
  std::shared_ptr<ui::TapGestureRecognizer> recognizer(std::vector<std::string>& log, const std::string& name, int taps = 1) {
    auto r = std::make_shared<ui::TapGestureRecognizer>(ui::TapGestureRecognizer::Action([&log, name](ui::TapGestureRecognizer&) {
      log.push_back(name);
    }));
    r->setNumberOfTapsRequired(taps);
    ui::TapGestureRecognizer::addToView(*label, r);
    return r;
  }
  ui::Automation::Result run(const std::string& line) { return automation.run(line); }

  std::shared_ptr<ui::ViewController> controller;
  std::shared_ptr<ui::Label> label;
  ui::Automation automation;
};

TEST_F(Gestures, TapCountsAndTheDelegatesSay) {
  std::vector<std::string> log;
  recognizer(log, "single");
  recognizer(log, "double", 2);
  ui::Finger finger(window_.get());
  for (int i = 0; i < 2; ++i) {
    finger.down({100, 120});
    finger.up();
  }
  EXPECT_EQ(log, (std::vector<std::string>{"single", "single", "double"}));

  log.clear();
  for (const auto& r : ui::TapGestureRecognizer::recognizersOfView(*label)) ui::TapGestureRecognizer::removeFromView(*label, *r);
  auto refusing = recognizer(log, "left half only");
  refusing->setShouldReceiveTouch([this](const ui::Touch& touch) { return touch.locationInView(label.get()).x < 100; });
  advance(1);
  ui::Finger other(window_.get());
  other.down({200, 120});
  other.up();
  EXPECT_EQ(log, (std::vector<std::string>{}));
  advance(1);
  other.down({40, 120});
  other.up();
  EXPECT_EQ(log, (std::vector<std::string>{"left half only"}));
}

TEST_F(Gestures, CommandsTapTwicePressAndPage) {
  std::vector<std::string> log;
  recognizer(log, "double", 2);
  EXPECT_TRUE(run("tap label Depth").ok) << "a label answering only double taps still answers taps";
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(run("double tap diveDepth").ok);
  EXPECT_EQ(log, (std::vector<std::string>{"double"}));

  EXPECT_FALSE(run("long press Depth").ok) << "no long-press recogniser";
  std::vector<ui::GestureRecognizerState> states;
  ui::LongPressGestureRecognizer::addToView(
      *label, std::make_shared<ui::LongPressGestureRecognizer>(
                  ui::LongPressGestureRecognizer::Action([&states](ui::LongPressGestureRecognizer& r) { states.push_back(r.state()); })));
  EXPECT_TRUE(run("long press Depth").ok);
  EXPECT_EQ(states, (std::vector<ui::GestureRecognizerState>{ui::GestureRecognizerState::Began, ui::GestureRecognizerState::Ended}));

  auto pages = std::make_shared<ui::PageControl>(ui::Rect(20, 300, 200, 30));
  pages->setAccessibilityIdentifier("tanksPageControl");
  pages->setAccessibilityLabel("Tanks");
  pages->setNumberOfPages(3);
  int changes = 0;
  pages->addTarget(ui::Control::Action([&changes](ui::Control&) { ++changes; }), ui::ControlEvent::ValueChanged);
  controller->view()->addSubview(pages);
  EXPECT_FALSE(run("page tanksPageControl 2").ok) << "the dots are named by what VoiceOver says, not by the code's name";
  EXPECT_TRUE(run("page Tanks 2").ok);
  EXPECT_EQ(pages->currentPage(), 2);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(run("page \"Tanks: page 3 of 3\" 0").ok);
  EXPECT_TRUE(run("page \"page 1 of 3\" 1").ok);
  EXPECT_EQ(pages->currentPage(), 1);
  EXPECT_FALSE(run("page Tanks 3").ok);
  pages->setNumberOfPages(2);
  EXPECT_EQ(pages->currentPage(), 1) << "the current page stays below the count";
}

class ScrollRecorder : public ui::ScrollViewDidScroll, public ui::ScrollViewDidEndDecelerating, public ui::ScrollViewDidEndScrollingAnimation {
public:
  std::vector<std::string> log;
  void scrollViewDidScroll(ui::ScrollView& s) override { log.push_back("scroll " + std::to_string(int(s.contentOffset().x))); }
  void scrollViewDidEndDecelerating(ui::ScrollView&) override { log.push_back("rest"); }
  void scrollViewDidEndScrollingAnimation(ui::ScrollView&) override { log.push_back("animation ended"); }
};

TEST_F(Gestures, ScrollsTellWhenTheyEnd) {
  auto scroll = std::make_shared<ui::ScrollView>(ui::Rect(0, 200, 100, 100));
  scroll->setAccessibilityIdentifier("pages");
  scroll->setContentSize({300, 100});
  scroll->setPagingEnabled(true);
  ScrollRecorder recorder;
  scroll->setScrollDelegate(&recorder);
  controller->view()->addSubview(scroll);
  scroll->setContentOffset({100, 0}, true);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"scroll 100"}));
  advance(ui::ScrollView::kScrollAnimationDuration);
  EXPECT_EQ(recorder.log.back(), "animation ended");
  recorder.log.clear();
  scroll->flickTo({160, 0});
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"scroll 200", "rest"})) << "a paging view comes to rest on a page";
  recorder.log.clear();
  EXPECT_TRUE(run("page pages 0").ok);
  EXPECT_EQ(recorder.log, (std::vector<std::string>{"scroll 0", "rest"}));
  EXPECT_FALSE(run("page pages 3").ok);
  scroll->setScrollDelegate(nullptr);
}

class Sized : public ui::ViewController {
public:
  ui::Size preferredContentSize() const override { return {400, 44.0 * rows}; }
  int rows = 3;
};

TEST_F(Gestures, APopoverHeldByItsContentAndAComputedSize) {
  auto content = std::make_shared<Sized>();
  EXPECT_EQ(content->contentSizeForViewInPopover(), (ui::Size{400, 132}));
  auto nav = std::make_shared<ui::NavigationController>(content);
  auto popover = std::make_shared<ui::PopoverController>(nav);
  popover->presentPopoverFromRect({10, 10, 10, 10}, controller->view().get(), ui::PopoverArrow::Any, false);
  content->setModalInPopover(true);
  EXPECT_FALSE(popover->tapOutside()) << "the controller on top holds the popover";
  EXPECT_TRUE(popover->isPopoverVisible());
  content->setModalInPopover(false);
  EXPECT_TRUE(popover->tapOutside());
}

}  // namespace
}  // namespace benthar::test
