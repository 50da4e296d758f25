#include "Platform/ui/Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ui/AlertView.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/ViewController.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

// Writes each touch it is sent as "phase x,y (tap count)" in its own coordinates.
class Pad : public ui::View {
public:
  explicit Pad(ui::Rect frame) : ui::View(frame) {}
  std::vector<std::string> log;
  void touchesBegan(const ui::Touches& t, const ui::Event&) override { note("began", *t.front()); }
  void touchesMoved(const ui::Touches& t, const ui::Event&) override { note("moved", *t.front()); }
  void touchesEnded(const ui::Touches& t, const ui::Event&) override { note("ended", *t.front()); }
  void touchesCancelled(const ui::Touches& t, const ui::Event&) override { note("cancelled", *t.front()); }

private:
  void note(const char* phase, const ui::Touch& touch) {
    ui::Point p = touch.locationInView(this);
    log.push_back(std::string(phase) + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) + " (" +
                  std::to_string(touch.tapCount()) + ")");
  }
};

class Touches : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    controller = std::make_shared<ui::ViewController>();
    show(controller);
    controller->view()->setFrame(window_->bounds());
  }
  std::shared_ptr<ui::ViewController> controller;
};

TEST_F(Touches, ATouchGoesToTheDeepestViewHitAndStaysWithItUntilItLifts) {
  auto outer = std::make_shared<Pad>(ui::Rect(10, 100, 300, 200));
  auto inner = std::make_shared<Pad>(ui::Rect(50, 50, 100, 100));
  auto hidden = std::make_shared<Pad>(ui::Rect(50, 50, 100, 100));
  hidden->setHidden(true);
  auto inert = std::make_shared<Pad>(ui::Rect(50, 50, 100, 100));
  inert->setUserInteractionEnabled(false);
  controller->view()->addSubview(outer);
  outer->addSubview(inner);
  outer->addSubview(hidden);  // later subviews are hit first, unless they cannot be
  outer->addSubview(inert);

  ui::Finger finger;
  EXPECT_EQ(finger.down(ui::Point{70, 160}), inner.get());
  finger.moveTo(ui::Point{300, 400});  // far outside: the touch stays with the view it began in
  finger.up();
  EXPECT_EQ(inner->log, (std::vector<std::string>{"began 10,10 (1)", "moved 240,250 (1)", "ended 240,250 (1)"}));
  EXPECT_TRUE(outer->log.empty());

  EXPECT_EQ(finger.down(ui::Point{20, 110}), outer.get());
  finger.cancel();
  EXPECT_EQ(outer->log, (std::vector<std::string>{"began 10,10 (1)", "cancelled 10,10 (1)"}));
}

TEST_F(Touches, QuickTapsAtOnePlaceCountUpAndADragOrAPauseStartsAgain) {
  auto pad = std::make_shared<Pad>(ui::Rect(0, 0, 320, 400));
  controller->view()->addSubview(pad);
  ui::Finger finger;
  auto tapCount = [&](ui::Point p) {
    finger.down(p);
    int count = finger.touch()->tapCount();
    finger.up();
    return count;
  };
  EXPECT_EQ(tapCount({100, 100}), 1);
  EXPECT_EQ(tapCount({105, 102}), 2);
  EXPECT_EQ(tapCount({100, 100}), 3);
  EXPECT_EQ(tapCount({200, 200}), 1) << "elsewhere";
  advance(1);
  EXPECT_EQ(tapCount({200, 200}), 1) << "too late";
  finger.down({200, 200});
  finger.moveTo({260, 200});
  finger.up();
  EXPECT_EQ(tapCount({200, 200}), 1) << "a drag is no tap";
}

TEST_F(Touches, AControlTracksItsTouchWithTheEventsOfEnteringAndLeaving) {
  auto button = ui::Button::buttonWithType(ui::ButtonType::System);
  button->setFrame(ui::Rect(100, 100, 100, 40));
  controller->view()->addSubview(button);
  std::vector<std::string> log;
  const std::pair<ui::ControlEvents, const char*> names[] = {
      {ui::ControlEvent::TouchDown, "down"},          {ui::ControlEvent::TouchDownRepeat, "repeat"},
      {ui::ControlEvent::TouchDragInside, "inside"},  {ui::ControlEvent::TouchDragOutside, "outside"},
      {ui::ControlEvent::TouchDragEnter, "enter"},    {ui::ControlEvent::TouchDragExit, "exit"},
      {ui::ControlEvent::TouchUpInside, "up-inside"}, {ui::ControlEvent::TouchUpOutside, "up-outside"},
      {ui::ControlEvent::TouchCancel, "cancel"}};
  for (auto& [event, name] : names) {
    std::string n = name;
    button->addTarget(ui::Control::Action([&log, n, b = button.get()](ui::Control&) {
                        log.push_back(n + (b->isHighlighted() ? "*" : ""));
                      }),
                      event);
  }
  ui::Finger finger;
  finger.down({150, 120});
  EXPECT_TRUE(button->isTracking());
  finger.moveTo({150, 200});  // within the tracking margin: still inside
  finger.moveTo({150, 300});
  finger.moveTo({150, 130});
  finger.up();
  EXPECT_EQ(log, (std::vector<std::string>{"down*", "inside*", "outside", "exit", "inside*", "enter*", "up-inside"}));
  EXPECT_FALSE(button->isTracking());
  EXPECT_FALSE(button->isHighlighted());

  log.clear();
  finger.down({150, 120});
  finger.up();
  finger.down({150, 120});  // soon after a tap: its second tap
  finger.moveTo({400, 600});
  finger.up();
  EXPECT_EQ(log, (std::vector<std::string>{"down*", "up-inside", "down*", "repeat*", "outside", "exit", "up-outside"}));

  log.clear();
  finger.down({150, 120});
  finger.cancel();
  EXPECT_EQ(log, (std::vector<std::string>{"down*", "cancel"}));

  log.clear();
  button->setEnabled(false);
  finger.down({150, 120});
  finger.up();
  EXPECT_TRUE(log.empty()) << "a disabled control sends nothing";
}

TEST_F(Touches, ATouchInAPopoverGoesToItsPanelAndAnAlertStopsTouches) {
  auto pad = std::make_shared<Pad>(ui::Rect(0, 0, 10, 10));
  controller->view()->addSubview(pad);
  auto content = std::make_shared<ui::ViewController>();
  content->setPreferredContentSize(ui::Size{200, 150});
  auto inPanel = std::make_shared<Pad>(ui::Rect(0, 0, 200, 150));
  content->view()->addSubview(inPanel);
  auto popover = std::make_shared<ui::PopoverController>(content);
  popover->presentPopoverFromRect(ui::Rect(100, 300, 10, 10), controller->view().get(), ui::PopoverArrow::Any, false);
  ui::Rect panel = popover->frame();
  ASSERT_FALSE(panel.isEmpty());

  ui::Automation automation(window_.get());
  auto at = [&](double x, double y) { return std::to_string(int(panel.x() + x)) + " " + std::to_string(int(panel.y() + y)); };
  ASSERT_TRUE(automation.run("drag " + at(20, 30) + " " + at(28, 30)).ok);
  ASSERT_GE(inPanel->log.size(), 3u);
  EXPECT_EQ(inPanel->log.front(), "began 20,30 (1)");
  EXPECT_EQ(inPanel->log[1], "moved 24,30 (1)") << "moves come in small steps";
  EXPECT_EQ(inPanel->log.back(), "ended 28,30 (1)");
  // A touch outside the panel only closes the popover, and the drag says so; the next one
  // reaches the screen.
  const auto closing = automation.run("drag 5 5");
  EXPECT_TRUE(closing.ok) << closing.error;
  EXPECT_EQ(closing.output.find("the touch beside the popover closed it"), 0u) << closing.output;
  EXPECT_TRUE(pad->log.empty());
  EXPECT_FALSE(popover->isPopoverVisible());
  ASSERT_TRUE(automation.run("drag 5 5").ok);
  EXPECT_EQ(pad->log, (std::vector<std::string>{"began 5,5 (1)", "ended 5,5 (1)"}));

  EXPECT_FALSE(automation.run("drag 5").ok);
  EXPECT_FALSE(automation.run("drag 5 x").ok);
  auto alert = ui::AlertView::make("Stop", "", nullptr, "OK");
  alert->show();
  EXPECT_FALSE(automation.run("drag 5 5").ok);
  EXPECT_EQ(pad->log.size(), 2u);
  popover->dismissPopoverAnimated(false);
}

// A sheet presented over a popover takes the touches around it: a tap outside does not reach
// the popover, and the commands that need a finger on the popover's content are refused.
TEST_F(Touches, APopoverUnderASheetStaysWithATapOutside) {
  auto content = std::make_shared<ui::ViewController>();
  content->setPreferredContentSize(ui::Size{200, 150});
  auto popover = std::make_shared<ui::PopoverController>(content);
  popover->presentPopoverFromRect(ui::Rect(100, 300, 10, 10), controller->view().get(), ui::PopoverArrow::Any, false);
  auto sheet = std::make_shared<ui::ViewController>();
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  controller->presentViewController(sheet, false);
  ASSERT_TRUE(popover->isPopoverVisible());

  ui::Automation automation(window_.get());
  const auto outside = automation.run("tap outside");
  EXPECT_FALSE(outside.ok);
  EXPECT_EQ(outside.error, "the popover is under the sheet");
  EXPECT_TRUE(popover->isPopoverVisible());
  sheet->dismissViewControllerAnimated(false);
  EXPECT_TRUE(automation.run("tap outside").ok);
  EXPECT_FALSE(popover->isPopoverVisible());
}

// The keys of a keyboard under an action sheet cannot be pressed; an alert's own field is typed
// into over everything.
TEST_F(Touches, NoKeyIsPressedThroughAnActionSheetOverTheKeyboard) {
  auto field = std::make_shared<ui::TextField>(ui::Rect(10, 100, 200, 30));
  controller->view()->addSubview(field);
  field->setText("ab");
  ASSERT_TRUE(field->becomeFirstResponder());
  auto sheet = ui::ActionSheet::make("Photo", nullptr, "Cancel", "", {"Take Photo"});
  sheet->showInView(controller->view().get());

  ui::Automation automation(window_.get());
  for (const char* key : {"type c", "backspace", "return"}) {
    SCOPED_TRACE(key);
    const auto pressed = automation.run(key);
    EXPECT_FALSE(pressed.ok);
    EXPECT_EQ(pressed.error, "the keyboard is under the action sheet");
  }
  EXPECT_EQ(field->text(), "ab");
  sheet->tapButtonAtIndex(sheet->cancelButtonIndex());
  EXPECT_TRUE(automation.run("type c").ok);
  EXPECT_EQ(field->text(), "abc");

  auto alert = ui::AlertView::make("Name", "", nullptr, "Cancel", {"OK"});
  alert->setAlertViewStyle(ui::AlertViewStyle::PlainTextInput);
  alert->show();
  ASSERT_TRUE(alert->textFieldAtIndex(0)->becomeFirstResponder());
  EXPECT_TRUE(automation.run("type Mia").ok);
  EXPECT_EQ(alert->textFieldAtIndex(0)->text(), "Mia");
  alert->tapButtonAtIndex(0);
}

}  // namespace
}  // namespace benthar::test
