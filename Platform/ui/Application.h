// Application: the shared application object, its delegate and the life cycle the platform drives.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "Platform/foundation/Error.h"
#include "Platform/foundation/Value.h"
#include "Platform/ui/Device.h"

namespace ui {

class Application;
class Window;

enum class ApplicationState { Active = 0, Inactive = 1, Background = 2 };

// The status bar's look: dark content for light backgrounds, light content for dark ones.
enum class StatusBarStyle { Default = 0, LightContent = 1 };
enum class StatusBarAnimation { None = 0, Fade = 1, Slide = 2 };

using BackgroundTaskIdentifier = uint64_t;
inline constexpr BackgroundTaskIdentifier BackgroundTaskInvalid = 0;

// Posted (object: the application) as the life cycle moves; the delegate hears first.
inline constexpr const char* ApplicationDidFinishLaunchingNotification = "ApplicationDidFinishLaunchingNotification";
inline constexpr const char* ApplicationWillResignActiveNotification = "ApplicationWillResignActiveNotification";
inline constexpr const char* ApplicationDidBecomeActiveNotification = "ApplicationDidBecomeActiveNotification";
inline constexpr const char* ApplicationDidEnterBackgroundNotification = "ApplicationDidEnterBackgroundNotification";
inline constexpr const char* ApplicationWillEnterForegroundNotification = "ApplicationWillEnterForegroundNotification";
inline constexpr const char* ApplicationWillTerminateNotification = "ApplicationWillTerminateNotification";
inline constexpr const char* ApplicationDidReceiveMemoryWarningNotification = "ApplicationDidReceiveMemoryWarningNotification";
// Posted when the day changes at midnight or the clock or time zone is changed.
inline constexpr const char* ApplicationSignificantTimeChangeNotification = "ApplicationSignificantTimeChangeNotification";

// The application's delegate; each callback does nothing unless overridden.
class ApplicationDelegate {
public:
  virtual ~ApplicationDelegate() = default;
  virtual bool willFinishLaunchingWithOptions(Application& app, const foundation::Dictionary& options) { return true; }
  virtual bool didFinishLaunchingWithOptions(Application& app, const foundation::Dictionary& options) { return true; }
  virtual void applicationWillResignActive(Application& app) {}
  virtual void applicationDidBecomeActive(Application& app) {}
  virtual void applicationDidEnterBackground(Application& app) {}
  virtual void applicationWillEnterForeground(Application& app) {}
  virtual void applicationWillTerminate(Application& app) {}
  virtual void applicationDidReceiveMemoryWarning(Application& app) {}
  // Midnight passed, or the time zone or the clock was set.
  virtual void applicationSignificantTimeChange(Application& app) {}
  // The answers to registerForRemoteNotificationTypes.
  virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application& app,
                                                                          const std::vector<uint8_t>& deviceToken) {}
  virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(Application& app,
                                                                          const foundation::Error& error) {}
  // The delegate's window, if it keeps one.
  virtual std::shared_ptr<Window> window() { return nullptr; }
};

class Application {
public:
  static Application& sharedApplication();
  // Test hook: a fresh application object (no delegate, not launched, no background tasks),
  // a fresh device and no recorded alerts or animations.
  static void resetForTesting();

  ApplicationDelegate* delegate() const { return delegate_.get(); }
  const std::shared_ptr<ApplicationDelegate>& sharedDelegate() const { return delegate_; }
  // The application keeps its delegate for its whole life.
  void setDelegate(std::shared_ptr<ApplicationDelegate> d) { delegate_ = std::move(d); }
  ApplicationState applicationState() const { return state_; }
  bool isLaunched() const { return launched_; }

  // --- The platform's side of the life cycle (the executable and tests drive these) ---
  // will/did finish launching, then becoming active. Answers the delegate's answers.
  bool launch(const foundation::Dictionary& options = {});
  // The home button: resign active, then (with multitasking) enter the background.
  void enterBackground();
  // Back from the background: will enter foreground, then become active.
  void enterForeground();
  // An interruption (a call, the lock screen) and its end.
  void resignActive();
  void becomeActive();
  void terminate();
  void receiveMemoryWarning();
  // Turns the device: the interface follows when the root controller allows it. Answers
  // whether the interface turned.
  bool rotateTo(InterfaceOrientation orientation);

  // The platform's side of a clock that was set: a significant time change.
  void clockWasSet();

  // --- Remote notifications ---
  // What the platform's push service answers a registration: the token's bytes or a failure.
  using RemoteRegistrationAnswer = std::variant<std::vector<uint8_t>, foundation::Error>;
  // Asks for a push token; the delegate hears the answer on the main loop.
  void registerForRemoteNotificationTypes(unsigned types);
  // Test seam: how the push service answers (without one, every registration fails).
  void setRemoteNotificationRegistrationForTesting(std::function<RemoteRegistrationAnswer(unsigned types)> answer) {
    remoteRegistration_ = std::move(answer);
  }
  int remoteNotificationRegistrationCount() const { return remoteRegistrations_; }

  // --- Background tasks ---
  BackgroundTaskIdentifier beginBackgroundTaskWithExpirationHandler(std::function<void()> handler);
  void endBackgroundTask(BackgroundTaskIdentifier identifier);
  size_t backgroundTaskCount() const { return backgroundTasks_.size(); }
  bool isBackgroundTaskRunning(BackgroundTaskIdentifier identifier) const { return backgroundTasks_.count(identifier) > 0; }
  double backgroundTimeRemaining() const;
  // Test seams: refuse new background tasks; run the expiration handlers of the running ones.
  void setRefusesBackgroundTasks(bool refuses) { refusesBackgroundTasks_ = refuses; }
  void expireBackgroundTasks();

  // --- Icon, indicators, URLs ---
  int64_t applicationIconBadgeNumber() const { return iconBadgeNumber_; }
  void setApplicationIconBadgeNumber(int64_t n) { iconBadgeNumber_ = n; }
  bool isNetworkActivityIndicatorVisible() const { return networkActivityIndicatorVisible_; }
  void setNetworkActivityIndicatorVisible(bool v) { networkActivityIndicatorVisible_ = v; }
  bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
  void setIdleTimerDisabled(bool d) { idleTimerDisabled_ = d; }
  bool isStatusBarHidden() const { return statusBarHidden_; }
  void setStatusBarHidden(bool h) { setStatusBarHidden(h, StatusBarAnimation::None); }
  // An animated change is recorded as a "statusBar" animation (View::recordedAnimations).
  void setStatusBarHidden(bool hidden, StatusBarAnimation animation);
  StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
  void setStatusBarStyle(StatusBarStyle style, bool animated = false);
  // The last animation given to a change of the status bar's hiding, and whether the last
  // change of its style was animated.
  StatusBarAnimation lastStatusBarAnimation() const { return lastStatusBarAnimation_; }
  bool lastStatusBarStyleAnimated() const { return lastStatusBarStyleAnimated_; }
  // Records the URL; answers whether some application would take it.
  bool openURL(const std::string& url);
  bool canOpenURL(const std::string& url) const;
  const std::vector<std::string>& openedURLs() const { return openedURLs_; }
  // Test seam: the URL schemes ("http", "mailto", ...) other applications take.
  void setOpenableURLSchemes(std::vector<std::string> schemes) { openableSchemes_ = std::move(schemes); }
  InterfaceOrientation statusBarOrientation() const { return interfaceOrientation(); }
  UserInterfaceIdiom userInterfaceIdiom() const { return Device::currentDevice().userInterfaceIdiom(); }

  // The key window (the delegate's window when none was made key).
  Window* keyWindow() const;

private:
  Application() = default;
  void post(const char* name);
  void significantTimeChange();
  void scheduleMidnightTimer();

  std::shared_ptr<ApplicationDelegate> delegate_;
  ApplicationState state_ = ApplicationState::Inactive;
  bool launched_ = false;
  std::map<BackgroundTaskIdentifier, std::function<void()>> backgroundTasks_;
  BackgroundTaskIdentifier nextTask_ = 1;
  bool refusesBackgroundTasks_ = false;
  int64_t iconBadgeNumber_ = 0;
  bool networkActivityIndicatorVisible_ = false;
  bool idleTimerDisabled_ = false;
  bool statusBarHidden_ = false;
  StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
  StatusBarAnimation lastStatusBarAnimation_ = StatusBarAnimation::None;
  bool lastStatusBarStyleAnimated_ = false;
  std::vector<std::string> openedURLs_;
  std::function<RemoteRegistrationAnswer(unsigned)> remoteRegistration_;
  int remoteRegistrations_ = 0;
  std::vector<std::string> openableSchemes_{"http", "https", "mailto", "tel", "sms", "maps"};
};

}  // namespace ui
