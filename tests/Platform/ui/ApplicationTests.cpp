#include "Platform/ui/Application.h"

#include <gtest/gtest.h>

#include "Platform/foundation/NotificationCenter.h"
#include "tests/Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

using Log = std::vector<std::string>;

class RecordingDelegate : public ui::ApplicationDelegate {
public:
  Log log;
  bool willFinishLaunchingWithOptions(ui::Application&, const foundation::Dictionary&) override { return add("willFinish"); }
  bool didFinishLaunchingWithOptions(ui::Application& app, const foundation::Dictionary&) override {
    return add(std::string("didFinish ") + (app.applicationState() == ui::ApplicationState::Inactive ? "inactive" : "?"));
  }
  void applicationWillResignActive(ui::Application&) override { add("resign"); }
  void applicationDidBecomeActive(ui::Application&) override { add("active"); }
  void applicationDidEnterBackground(ui::Application& app) override {
    add(std::string("background ") + (app.applicationState() == ui::ApplicationState::Background ? "state" : "?"));
  }
  void applicationWillEnterForeground(ui::Application&) override { add("foreground"); }
  void applicationWillTerminate(ui::Application&) override { add("terminate"); }
  void applicationDidReceiveMemoryWarning(ui::Application&) override { add("memory"); }

private:
  bool add(std::string s) {
    log.push_back(std::move(s));
    return true;
  }
};

TEST_F(UITest, TheLifeCycleReachesTheDelegateInThePlatformsOrder) {
  auto& app = ui::Application::sharedApplication();
  auto delegate = std::make_shared<RecordingDelegate>();
  app.setDelegate(delegate);
  Log posted;
  foundation::ScopedObserver observer("", &app, [&](const foundation::Notification& n) { posted.push_back(n.name); });

  EXPECT_TRUE(app.launch());
  app.enterBackground();
  app.enterForeground();
  app.receiveMemoryWarning();
  EXPECT_EQ(delegate->log, (Log{"willFinish", "didFinish inactive", "active", "resign", "background state", "foreground",
                                "active", "memory"}));
  EXPECT_EQ(app.applicationState(), ui::ApplicationState::Active);
  EXPECT_EQ(posted.front(), ui::ApplicationDidFinishLaunchingNotification);
  EXPECT_EQ(posted.back(), ui::ApplicationDidReceiveMemoryWarningNotification);

  // Without multitasking, leaving the application ends it.
  delegate->log.clear();
  ui::Device::currentDevice().setMultitaskingSupported(false);
  app.enterBackground();
  EXPECT_EQ(delegate->log, (Log{"resign", "terminate"}));
}

TEST_F(UITest, BackgroundTasksRunUntilEndedExpireOnRequestAndCanBeRefused) {
  auto& app = ui::Application::sharedApplication();
  ui::BackgroundTaskIdentifier task = ui::BackgroundTaskInvalid;
  int expired = 0;
  task = app.beginBackgroundTaskWithExpirationHandler([&] {
    ++expired;
    app.endBackgroundTask(task);
  });
  ASSERT_NE(task, ui::BackgroundTaskInvalid);
  EXPECT_TRUE(app.isBackgroundTaskRunning(task));
  app.expireBackgroundTasks();
  EXPECT_EQ(expired, 1);
  EXPECT_FALSE(app.isBackgroundTaskRunning(task));
  app.expireBackgroundTasks();
  EXPECT_EQ(expired, 1) << "an ended task does not expire again";

  app.setRefusesBackgroundTasks(true);
  EXPECT_EQ(app.beginBackgroundTaskWithExpirationHandler({}), ui::BackgroundTaskInvalid);
}

TEST_F(UITest, OpenedURLsAreRecordedAndAnsweredByScheme) {
  auto& app = ui::Application::sharedApplication();
  EXPECT_TRUE(app.openURL("maps://?q=1,2"));
  EXPECT_FALSE(app.openURL("navigon://go"));
  EXPECT_EQ(app.openedURLs(), (std::vector<std::string>{"maps://?q=1,2", "navigon://go"}));
  app.setApplicationIconBadgeNumber(4);
  EXPECT_EQ(app.applicationIconBadgeNumber(), 4);
}

}  // namespace
}  // namespace benthar::test
