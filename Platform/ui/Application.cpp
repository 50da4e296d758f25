#include "Platform/ui/Application.h"

#include "Platform/ui/Accessibility.h"

#include <algorithm>
#include <mutex>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Pasteboard.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextInput.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/Accessibility.h"
#include "Platform/ui/View.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace ui {

namespace {
// Time the platform grants a background task, in seconds.
constexpr double kBackgroundTime = 600;
constexpr double kRotationDuration = 0.4;

constexpr const char* kMidnightSelector = "significantTimeChangeAtMidnight";

std::unique_ptr<Application>& instance() {
  static std::unique_ptr<Application> app;
  return app;
}

void listenForZoneChanges() {
  static std::once_flag once;
  std::call_once(once, [] {
    foundation::TimeZone::addLocalChangeHandler([] {
      dispatch::RunLoop::main().perform([] {
        auto& app = instance();
        if (app && app->isLaunched()) app->clockWasSet();
      });
    });
  });
}
}  // namespace

Application& Application::sharedApplication() {
  auto& app = instance();
  if (!app) app.reset(new Application());
  return *app;
}

void Application::resetForTesting() {
  if (auto& old = instance()) dispatch::RunLoop::main().cancelPreviousPerformRequests(old.get(), kMidnightSelector);
  instance().reset(new Application());
  Device::resetForTesting();
  ModalChoice::clearPresentedForTesting();
  for (auto& popover : PopoverController::visiblePopovers()) popover->dismissPopoverAnimated(false);
  View::clearRecordedAnimations();
  if (Responder* r = Responder::currentFirstResponder()) r->resignFirstResponder();
  Keyboard::hide();
  Pasteboard::resetForTesting();
  Accessibility::resetForTesting();
}

// Containers place their bars below the status bar, so they lay out again when it comes or goes.
static void relayoutContainers(ViewController* vc) {
  vc->layoutChildViews();
  for (ViewController* child : vc->visibleChildViewControllers()) relayoutContainers(child);
  if (auto presented = vc->presentedViewController()) relayoutContainers(presented.get());
}

void Application::setStatusBarHidden(bool hidden, StatusBarAnimation animation) {
  lastStatusBarAnimation_ = animation;
  if (statusBarHidden_ == hidden) return;
  statusBarHidden_ = hidden;
  if (animation != StatusBarAnimation::None) View::recordAnimation("statusBar", 0.25);
  // The bars below it move up into its place, or back down.
  if (Window* w = keyWindow())
    if (auto root = w->rootViewController()) relayoutContainers(root.get());
}

void Application::setStatusBarStyle(StatusBarStyle style, bool animated) {
  lastStatusBarStyleAnimated_ = animated;
  statusBarStyle_ = style;
}

void Application::post(const char* name) { foundation::NotificationCenter::defaultCenter().post(name, this); }

bool Application::launch(const foundation::Dictionary& options) {
  if (launched_) return true;
  launched_ = true;
  state_ = ApplicationState::Inactive;
  bool will = delegate_ ? delegate_->willFinishLaunchingWithOptions(*this, options) : true;
  bool did = delegate_ ? delegate_->didFinishLaunchingWithOptions(*this, options) : true;
  post(ApplicationDidFinishLaunchingNotification);
  listenForZoneChanges();
  scheduleMidnightTimer();
  becomeActive();
  return will && did;
}

void Application::scheduleMidnightTimer() {
  auto& loop = dispatch::RunLoop::main();
  loop.cancelPreviousPerformRequests(this, kMidnightSelector);
  foundation::Calendar calendar(foundation::TimeZone::local());
  foundation::Date now = foundation::Date::fromTimeIntervalSince1970(loop.clock().now());
  foundation::Date midnight = calendar.dateByAdding(foundation::CalendarUnit::Day, 1, calendar.startOfDay(now));
  loop.performAfterDelay(this, kMidnightSelector, midnight.timeIntervalSince(now), [this] { significantTimeChange(); });
}

void Application::significantTimeChange() {
  scheduleMidnightTimer();
  if (delegate_) delegate_->applicationSignificantTimeChange(*this);
  post(ApplicationSignificantTimeChangeNotification);
}

void Application::clockWasSet() {
  if (launched_) significantTimeChange();
}

void Application::registerForRemoteNotificationTypes(unsigned types) {
  ++remoteRegistrations_;
  RemoteRegistrationAnswer answer =
      remoteRegistration_ ? remoteRegistration_(types)
                          : RemoteRegistrationAnswer(foundation::Error{"Push", 3010, "Remote notifications are not supported"});
  dispatch::RunLoop::main().perform([this, answer = std::move(answer)] {
    if (instance().get() != this || !delegate_) return;
    if (const auto* token = std::get_if<std::vector<uint8_t>>(&answer))
      delegate_->applicationDidRegisterForRemoteNotificationsWithDeviceToken(*this, *token);
    else
      delegate_->applicationDidFailToRegisterForRemoteNotificationsWithError(*this, std::get<foundation::Error>(answer));
  });
}

void Application::resignActive() {
  if (state_ != ApplicationState::Active) return;
  state_ = ApplicationState::Inactive;
  if (delegate_) delegate_->applicationWillResignActive(*this);
  post(ApplicationWillResignActiveNotification);
}

void Application::becomeActive() {
  if (state_ == ApplicationState::Active) return;
  state_ = ApplicationState::Active;
  if (delegate_) delegate_->applicationDidBecomeActive(*this);
  post(ApplicationDidBecomeActiveNotification);
}

void Application::enterBackground() {
  if (state_ == ApplicationState::Background) return;
  resignActive();
  if (!Device::currentDevice().isMultitaskingSupported()) {
    terminate();
    return;
  }
  state_ = ApplicationState::Background;
  if (delegate_) delegate_->applicationDidEnterBackground(*this);
  post(ApplicationDidEnterBackgroundNotification);
}

void Application::enterForeground() {
  if (state_ != ApplicationState::Background) return;
  if (delegate_) delegate_->applicationWillEnterForeground(*this);
  post(ApplicationWillEnterForegroundNotification);
  state_ = ApplicationState::Inactive;
  becomeActive();
}

void Application::terminate() {
  if (delegate_) delegate_->applicationWillTerminate(*this);
  post(ApplicationWillTerminateNotification);
}

void Application::receiveMemoryWarning() {
  if (delegate_) delegate_->applicationDidReceiveMemoryWarning(*this);
  post(ApplicationDidReceiveMemoryWarningNotification);
  if (Window* w = keyWindow())
    if (auto root = w->rootViewController()) root->sendMemoryWarning();
}

bool Application::rotateTo(InterfaceOrientation orientation) {
  Device::currentDevice().setOrientation(orientation);
  InterfaceOrientation from = interfaceOrientation();
  if (from == orientation) return false;
  Window* w = keyWindow();
  auto root = w ? w->rootViewController() : nullptr;
  if (!root) return false;
  ViewController* top = topmostPresentedViewController(root.get());
  // The controller on top decides by its supported orientations, as the platform asks it.
  if (!top->shouldAutorotate() || !(top->supportedInterfaceOrientations() & maskOf(orientation))) return false;
  root->sendRotation(from, orientation, kRotationDuration, 0);
  // The keyboard goes with the old orientation and comes back in the new one, told as it slides
  // (so the screens that make room for it measure it again).
  const bool typing = Keyboard::isVisible();
  if (typing) Keyboard::hide();
  setInterfaceOrientation(orientation);
  View::recordAnimation("rotate", kRotationDuration);
  w->updateForInterfaceOrientation();
  root->sendRotation(from, orientation, kRotationDuration, 1);
  // What floats over the screen follows what it points at.
  PopoverController::windowDidRotate();
  ActionSheet::windowDidRotate();
  root->sendRotation(from, orientation, kRotationDuration, 2);
  if (typing && keyboardWanted()) Keyboard::show();
  PopoverController::windowDidRotate();
  ActionSheet::windowDidRotate();
  // The text being typed stays in sight.
  if (auto* text = dynamic_cast<TextView*>(Responder::currentFirstResponder())) text->scrollRangeToVisible(text->selectedRange());
  return true;
}

BackgroundTaskIdentifier Application::beginBackgroundTaskWithExpirationHandler(std::function<void()> handler) {
  if (refusesBackgroundTasks_ || !Device::currentDevice().isMultitaskingSupported()) return BackgroundTaskInvalid;
  BackgroundTaskIdentifier id = nextTask_++;
  backgroundTasks_[id] = std::move(handler);
  return id;
}

void Application::endBackgroundTask(BackgroundTaskIdentifier identifier) { backgroundTasks_.erase(identifier); }

double Application::backgroundTimeRemaining() const {
  return state_ == ApplicationState::Background ? kBackgroundTime : 1e300;
}

void Application::expireBackgroundTasks() {
  auto tasks = backgroundTasks_;
  for (auto& [id, handler] : tasks)
    if (handler) handler();
}

bool Application::canOpenURL(const std::string& url) const {
  auto colon = url.find(':');
  if (colon == std::string::npos) return false;
  std::string scheme = url.substr(0, colon);
  return std::find(openableSchemes_.begin(), openableSchemes_.end(), scheme) != openableSchemes_.end();
}

bool Application::openURL(const std::string& url) {
  openedURLs_.push_back(url);
  return canOpenURL(url);
}

Window* Application::keyWindow() const {
  if (Window* w = Window::keyWindow()) return w;
  if (delegate_)
    if (auto w = delegate_->window()) return w.get();
  return nullptr;
}

}  // namespace ui
