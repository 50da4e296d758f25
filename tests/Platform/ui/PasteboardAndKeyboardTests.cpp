#include "Platform/ui/Pasteboard.h"

#include <gtest/gtest.h>

#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/Automation.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/ViewController.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

TEST_F(UITest, ThePasteboardKeepsOneItemUnderItsTypeAndStartsEmpty) {
  auto& board = ui::Pasteboard::generalPasteboard();
  EXPECT_TRUE(board.pasteboardTypes().empty());
  EXPECT_EQ(board.string(), std::nullopt);
  long before = board.changeCount();
  board.setData(foundation::Data{'a', 'b'}, "com.example.type");
  EXPECT_EQ(board.dataForPasteboardType("com.example.type"), (foundation::Data{'a', 'b'}));
  EXPECT_TRUE(board.containsPasteboardTypes({"other", "com.example.type"}));
  EXPECT_EQ(board.string(), std::nullopt);
  board.setString("Reef");
  EXPECT_EQ(board.string(), "Reef");
  EXPECT_FALSE(board.containsPasteboardTypes({"com.example.type"})) << "a copy replaces what was there";
  EXPECT_EQ(board.changeCount(), before + 2);

  auto& window = show(std::make_shared<ui::ViewController>());
  ui::Automation automation(&window);
  ASSERT_TRUE(automation.run("pasteboard \"Blue Hole\"").ok);
  EXPECT_EQ(board.string(), "Blue Hole");
  ASSERT_TRUE(automation.run("pasteboard com.example.type \"00ff\"").ok);
  EXPECT_EQ(board.dataForPasteboardType("com.example.type"), (foundation::Data{'0', '0', 'f', 'f'}));

  ui::Application::resetForTesting();
  EXPECT_TRUE(board.pasteboardTypes().empty());
}

TEST_F(UITest, KeyboardNotificationsCarryTheFramesAndTheDurationOfTheSlide) {
  struct Seen {
    std::string name;
    ui::Rect begin, end;
    double duration;
  };
  std::vector<Seen> seen;
  std::vector<foundation::ScopedObserver> observers;
  for (const char* name : {ui::KeyboardWillShowNotification, ui::KeyboardDidShowNotification,
                           ui::KeyboardWillHideNotification, ui::KeyboardDidHideNotification})
    observers.emplace_back(name, nullptr, [&seen](const foundation::Notification& n) {
      seen.push_back({n.name, ui::Keyboard::beginFrame(n), ui::Keyboard::endFrame(n), ui::Keyboard::animationDuration(n)});
    });
  auto field = std::make_shared<ui::TextField>();
  ASSERT_TRUE(field->becomeFirstResponder());
  field->resignFirstResponder();
  ASSERT_EQ(seen.size(), 4u);
  const ui::Rect shown(0, 568 - 216, 320, 216), below(0, 568, 320, 216);
  EXPECT_EQ(seen[0].name, ui::KeyboardWillShowNotification);
  EXPECT_EQ(seen[0].begin, below);
  EXPECT_EQ(seen[0].end, shown);
  EXPECT_EQ(seen[1].end, shown);
  EXPECT_EQ(seen[2].end, below);
  EXPECT_EQ(seen[3].begin, shown);
  for (auto& s : seen) EXPECT_DOUBLE_EQ(s.duration, 0.25) << s.name;

  // A pad in landscape has the taller landscape keyboard.
  seen.clear();
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  show(std::make_shared<ui::ViewController>());
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::LandscapeLeft));
  field->becomeFirstResponder();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].end, ui::Rect(0, 768 - 352, 1024, 352));
  EXPECT_EQ(ui::Keyboard::frame(), seen[0].end);
  field->resignFirstResponder();
}

}  // namespace
}  // namespace benthar::test
