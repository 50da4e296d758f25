#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Accessibility.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

class StatusBarTest : public UITest {};

TEST_F(StatusBarTest, HidingTheStatusBarLetsTheNavigationBarMoveUp) {
  auto nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
  show(nav);
  window_->layoutIfNeeded();
  auto& app = ui::Application::sharedApplication();
  EXPECT_EQ(nav->navigationBar()->frame().y(), 20);
  ui::View::clearRecordedAnimations();
  app.setStatusBarHidden(true, ui::StatusBarAnimation::Fade);
  EXPECT_TRUE(app.isStatusBarHidden());
  EXPECT_EQ(nav->navigationBar()->frame().y(), 0);
  ASSERT_EQ(ui::View::recordedAnimations().size(), 1u);
  EXPECT_EQ(ui::View::recordedAnimations()[0].kind, "statusBar");
  app.setStatusBarHidden(false);
  EXPECT_EQ(app.lastStatusBarAnimation(), ui::StatusBarAnimation::None);
  EXPECT_EQ(nav->navigationBar()->frame().y(), 20);
  EXPECT_EQ(ui::View::recordedAnimations().size(), 1u);

  app.setStatusBarStyle(ui::StatusBarStyle::LightContent, true);
  EXPECT_EQ(app.statusBarStyle(), ui::StatusBarStyle::LightContent);
  EXPECT_TRUE(app.lastStatusBarStyleAnimated());
}

TEST_F(StatusBarTest, VoiceOverSpeaksOnlyWhileItRuns) {
  int changes = 0;
  foundation::ScopedObserver observer(ui::Accessibility::kVoiceOverStatusChangedNotification, nullptr, [&](const auto&) { ++changes; });
  EXPECT_FALSE(ui::Accessibility::isVoiceOverRunning());
  ui::Accessibility::postAnnouncement("unheard");
  ui::Accessibility::setVoiceOverRunning(true);
  ui::Accessibility::setVoiceOverRunning(true);
  ui::Accessibility::postAnnouncement("one");
  ui::Accessibility::postAnnouncement("two");
  EXPECT_EQ(ui::Accessibility::announcements(), (std::vector<std::string>{"one", "two"}));
  EXPECT_EQ(changes, 1);
  ui::Application::resetForTesting();
  EXPECT_FALSE(ui::Accessibility::isVoiceOverRunning());
  EXPECT_TRUE(ui::Accessibility::announcements().empty());
}

}  // namespace
}  // namespace benthar::test
