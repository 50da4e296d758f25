#include "tanks/DiveDetailsProfileController.h"

#include <vector>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Date.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Context.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/Accessibility.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "shell/BNTabBarController.h"
#include "shell/BentharDateFormatter.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/SettingsNotifications.h"
#include "tanks/ProfileGraphLayout.h"
#include "tanks/ProfileView.h"

namespace {

// The last sample a touch or drag announced, for the whole process.
int gLastAnnouncedIndex = -1;

// Height of the read-out panel ("ProfileDataDisplay").
constexpr double kDataDisplayHeight = 44;

std::string accessibilityText(const std::string& key) { return foundation::localized(key, "Accessibility"); }

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

// The step buttons' pictures: white arrows, with a bar at the far end of the two that jump.
enum class Arrow { First, Back, Forward, Last };
std::shared_ptr<graphics::Image> arrowImage(Arrow arrow) {
  auto c = graphics::Context::newBitmapContext(graphics::Size{22, 22}, 2);
  if (!c) return nullptr;
  c->setFillColor(graphics::Color::whiteColor());
  const bool left = arrow == Arrow::First || arrow == Arrow::Back;
  c->beginPath();
  if (left) {
    c->moveTo({17, 4});
    c->lineTo({6, 11});
    c->lineTo({17, 18});
  } else {
    c->moveTo({5, 4});
    c->lineTo({16, 11});
    c->lineTo({5, 18});
  }
  c->closePath();
  c->fillPath();
  if (arrow == Arrow::First) c->fillRect(graphics::Rect(3, 4, 2, 14));
  if (arrow == Arrow::Last) c->fillRect(graphics::Rect(17, 4, 2, 14));
  return c->makeImage();
}

// A yellow warning triangle.
std::shared_ptr<graphics::Image> warningImage() {
  auto c = graphics::Context::newBitmapContext(graphics::Size{16, 16}, 2);
  if (!c) return nullptr;
  c->setFillColor(graphics::Color{1, 0.8, 0, 1});
  c->beginPath();
  c->moveTo({8, 1});
  c->lineTo({15, 15});
  c->lineTo({1, 15});
  c->closePath();
  c->fillPath();
  c->setFillColor(graphics::Color::blackColor());
  c->fillRect(graphics::Rect(7.25, 5, 1.5, 6));
  c->fillRect(graphics::Rect(7.25, 12, 1.5, 1.5));
  return c->makeImage();
}

std::shared_ptr<ui::Label> readOutLabel(ui::Rect frame) {
  auto label = std::make_shared<ui::Label>(frame);
  label->setTextColor(ui::Color::whiteColor());
  label->setFont(ui::Font::systemFontOfSize(14));
  label->setBackgroundColor(ui::Color::clearColor());
  return label;
}

}  // namespace

DiveDetailsProfileController::DiveDetailsProfileController() {
  profileView_ = std::make_shared<ProfileView>(ui::Rect(0, 0, 1, 1));
  profileView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  profileView_->setContentMode(ui::ContentMode::Redraw);
  profileView_->setShowNoDecoTime(true);
}

DiveDetailsProfileController::~DiveDetailsProfileController() { stopTimer(); }

void DiveDetailsProfileController::setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }

int DiveDetailsProfileController::lastAnnouncedIndex() { return gLastAnnouncedIndex; }
void DiveDetailsProfileController::setLastAnnouncedIndex(int index) { gLastAnnouncedIndex = index; }

void DiveDetailsProfileController::loadView() {
  const ui::Rect screen = ui::Screen::mainScreen().bounds();
  auto root = std::make_shared<ui::View>(screen);
  root->setAutoresizesSubviews(true);
  root->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  root->setBackgroundColor(ui::Color::darkGrayColor());
  setView(root);
  const ui::Rect b = root->bounds();

  // "ProfileDataControls": the step toolbar.
  auto self = sharedSelf<DiveDetailsProfileController>(this);
  auto step = [&](Arrow arrow, const char* label) {
    auto item = ui::BarButtonItem::withImage(arrowImage(arrow), ui::BarButtonItemStyle::Plain);
    std::weak_ptr<DiveDetailsProfileController> weak = self;
    item->setAction(ui::BarButtonItem::Action(weak, [weak](ui::BarButtonItem& sender) {
      if (auto target = weak.lock()) target->buttonPress(sender);
    }));
    item->setAccessibilityLabel(accessibilityText(label));
    return item;
  };
  backToStart_ = step(Arrow::First, "Go to first sample");
  stepBack_ = step(Arrow::Back, "Step back");
  stepForward_ = step(Arrow::Forward, "Step forward");
  goToEnd_ = step(Arrow::Last, "Go to last sample");
  dataControlView_ = std::make_shared<ui::Toolbar>(ui::Rect(0, 0, b.width(), ui::kToolbarHeight));
  dataControlView_->setBarStyle(ui::BarStyle::Black);
  dataControlView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
  dataControlView_->setItems({backToStart_, ui::BarButtonItem::flexibleSpace(), stepBack_,
                              ui::BarButtonItem::flexibleSpace(), stepForward_, ui::BarButtonItem::flexibleSpace(),
                              goToEnd_});
  const double toolbarHeight = dataControlView_->frame().height();
  dataControlView_->setFrame(ui::Rect(b.x(), b.height() - toolbarHeight, dataControlView_->frame().width(), toolbarHeight));
  root->addSubview(dataControlView_);

  // "ProfileDataDisplay": the read-out.
  dataDisplayView_ = std::make_shared<ui::View>(ui::Rect(0, 0, b.width(), kDataDisplayHeight));
  dataDisplayView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleBottomMargin);
  dataDisplayView_->setBackgroundColor(ui::Color::darkGrayColor());
  const double w = b.width();
  timeLabel_ = readOutLabel(ui::Rect(8, 3, 80, 18));
  depthLabel_ = readOutLabel(ui::Rect(90, 3, 80, 18));
  temperatureTitleLabel_ = readOutLabel(ui::Rect(w - 150, 3, 50, 18));
  temperatureTitleLabel_->setText(foundation::localized("Temp:"));
  temperatureTitleLabel_->setTextAlignment(ui::TextAlignment::Right);
  temperatureTitleLabel_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
  temperatureLabel_ = readOutLabel(ui::Rect(w - 96, 3, 88, 18));
  temperatureLabel_->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
  warningSymbol_ = std::make_shared<ui::ImageView>(warningImage());
  warningSymbol_->setFrame(ui::Rect(8, 24, 16, 16));
  warningsLabel_ = readOutLabel(ui::Rect(28, 23, w - 36, 18));
  warningsLabel_->setTextColor(ui::Color{1, 0.8, 0, 1});
  warningsLabel_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  const std::pair<ui::Label*, const char*> spoken[] = {
      {depthLabel_.get(), "Depth"}, {timeLabel_.get(), "Time"}, {temperatureLabel_.get(), "Temperature"},
      {warningsLabel_.get(), "Warnings"}};
  for (auto [label, name] : spoken) {
    label->setText("");
    label->setAccessibilityValue("");
    label->setAccessibilityLabel(accessibilityText(name));
  }
  warningSymbol_->setHidden(true);
  for (const auto& v : std::vector<std::shared_ptr<ui::View>>{timeLabel_, depthLabel_, temperatureTitleLabel_,
                                                               temperatureLabel_, warningSymbol_, warningsLabel_})
    dataDisplayView_->addSubview(v);
  root->addSubview(dataDisplayView_);

  // The graph, above the two panels.
  const double readOut = dataDisplayView_->frame().height();
  profileView_->setFrame(ui::Rect(b.x(), b.y() + readOut, b.width(), b.height() - (toolbarHeight + readOut)));
  profileView_->setDive(dive_);
  root->addSubview(profileView_);

  // The graph's events (the viewer's view and its graph live and go together).
  const auto touches = ui::ControlEvent::TouchDown | ui::ControlEvent::TouchDragInside | ui::ControlEvent::TouchUpInside;
  profileView_->addTarget(controlAction(self, &DiveDetailsProfileController::updateInfo), touches);
  if (BNTabBarController::autorotationFlag() || ui::Accessibility::isVoiceOverRunning()) {
    profileView_->addTarget(controlAction(self, &DiveDetailsProfileController::gotTouchDown), ui::ControlEvent::TouchDown);
    profileView_->addTarget(controlAction(self, &DiveDetailsProfileController::gotDragEvent),
                            ui::ControlEvent::TouchDragInside);
  }
}

void DiveDetailsProfileController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  std::weak_ptr<DiveDetailsProfileController> weak = sharedSelf<DiveDetailsProfileController>(this);
  measurementObserver_ = foundation::ScopedObserver(MeasurementSystemChangedNotification, nullptr, [weak](const auto&) {
    if (auto self = weak.lock()) self->measurementSystemChanged();
  });
}

ui::NavigationController* DiveDetailsProfileController::barsController() const {
  if (ui::NavigationController* nav = navigationController()) return nav;
  // While it is popped the stack has already let go of the viewer.
  return shownIn_.lock().get();
}

bool DiveDetailsProfileController::phoneInLandscape() const {
  return !isPad() && ui::isLandscape(interfaceOrientation());
}

bool DiveDetailsProfileController::blockOneLoaded() const { return dive_ && dive_->profile1Data() != nullptr; }

void DiveDetailsProfileController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  stopTimer();
  if (auto* nav = barsController()) {
    shownIn_ = std::static_pointer_cast<ui::NavigationController>(nav->shared_from_this());
    nav->navigationBar()->setBarStyle(ui::BarStyle::Black);
    if (phoneInLandscape() && !ui::Accessibility::isVoiceOverRunning()) nav->navigationBar()->setTranslucent(true);
  }
  ui::Application::sharedApplication().setStatusBarStyle(ui::StatusBarStyle::LightContent, animated);
  arrangeViews(interfaceOrientation());
  if (dive_ && !blockOneLoaded()) DivesData::sharedLogbook().loadProfileDataForItem(*dive_);
  showTemperatureData_ = dive_ && dive_->profile2Data() && dive_->profile2Points() >= 2;
  temperatureTitleLabel_->setHidden(!showTemperatureData_);
  profileView_->setDive(dive_);
  profileView_->setNeedsLayout();
  profileView_->setProfileIndex(currentIndex_);
  localeObserver_ = observeLocaleChanges(sharedSelf<DiveDetailsProfileController>(this), &DiveDetailsProfileController::localeChanged);
}

void DiveDetailsProfileController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  if (currentIndex_ >= 0 && timeLabel_->text().empty()) {
    if (showTemperatureData_) showTemperatureData(profileView_->tempProfileIndexForProfileIndex(currentIndex_));
    showData(currentIndex_, true);
  }
  if (phoneInLandscape()) startTimer();
}

void DiveDetailsProfileController::viewWillDisappear(bool animated) {
  ui::ViewController::viewWillDisappear(animated);
  localeObserver_.reset();
  stopTimer();
  showTopBarsAnimated(false);
  if (auto* nav = barsController()) nav->navigationBar()->setBarStyle(ui::BarStyle::Default);
  ui::Application::sharedApplication().setStatusBarStyle(ui::StatusBarStyle::Default, true);
}

bool DiveDetailsProfileController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const {
  return BNTabBarController::autorotationFlag();
}

ui::InterfaceOrientationMask DiveDetailsProfileController::supportedInterfaceOrientations() const {
  return BNTabBarController::autorotationFlag() ? ui::OrientationMask::All : ui::OrientationMask::Portrait;
}

void DiveDetailsProfileController::arrangeViews(ui::InterfaceOrientation orientation) {
  profileView_->setShowNoDecoTime(true);
  if (!isViewLoaded()) return;
  const ui::Rect B = view()->bounds();
  const ui::Rect display = dataDisplayView_->frame(), controls = dataControlView_->frame(), graph = profileView_->frame();
  if (!ui::isLandscape(orientation) || isPad()) {
    dataDisplayView_->setFrame(ui::Rect(display.x(), B.y(), B.width(), display.height()));
    dataControlView_->setFrame(ui::Rect(controls.x(), B.height() - controls.height(), B.width(), controls.height()));
    profileView_->setFrame(ui::Rect(graph.x(), B.y() + display.height(), graph.width(),
                                    B.height() - display.height() - controls.height()));
  } else if (ui::Accessibility::isVoiceOverRunning()) {
    profileView_->setFrame(B);
  } else {
    profileView_->setFrame(ui::Rect(graph.x(), B.y(), graph.width(), B.height()));
    dataDisplayView_->setFrame(ui::Rect(display.x(), B.y() - display.height(), B.width(), display.height()));
    dataControlView_->setFrame(ui::Rect(controls.x(), B.height(), B.width(), controls.height()));
  }
  profileView_->setNeedsLayout();
  profileView_->setNeedsDisplay();
}

void DiveDetailsProfileController::clearField(ui::Label& label) {
  label.setText("");
  label.setAccessibilityValue("");
}

void DiveDetailsProfileController::clearReadOut() {
  clearField(*depthLabel_);
  clearField(*temperatureLabel_);
  clearField(*timeLabel_);
  clearField(*warningsLabel_);
  warningSymbol_->setHidden(true);
}

std::string DiveDetailsProfileController::sampleTime(int index) const {
  const double seconds = static_cast<double>(index) * dive_->profileInterval();
  return BentharDateFormatter::hoursMinutesSecondsFormatter().stringFromDate(
      foundation::Date::fromTimeIntervalSince1970(seconds));
}

void DiveDetailsProfileController::showData(int index, bool postAccessibilityAnnouncement) {
  if (!isViewLoaded() || !blockOneLoaded()) return;
  const auto samples = profilegraph::Samples::of(*dive_);
  if (index < 0 || static_cast<uint32_t>(index) >= samples.points1) {
    clearField(*depthLabel_);
    clearField(*timeLabel_);
    clearField(*warningsLabel_);
    warningSymbol_->setHidden(true);
    return;
  }
  const auto i = static_cast<uint32_t>(index);
  const bool metric = foundation::UserDefaults::standard().boolForKey("MetricSystem?");
  depthLabel_->setText(profilegraph::depthText(samples.depth(i), metric));
  timeLabel_->setText(sampleTime(index));

  // The order a diver reads them in, most urgent first.
  const std::pair<int, const char*> kWarnings[] = {
      {6, "ascent"}, {5, "remaining bottom time"}, {7, "decompression stop ignored"}, {8, "excessive work"}};
  std::string warnings;
  for (auto [byte, text] : kWarnings) {
    if (!samples.flag(i, byte)) continue;
    if (!warnings.empty()) warnings += " - ";
    warnings += foundation::localized(text);
  }
  if (!warnings.empty()) warnings += "!";
  warningsLabel_->setText(warnings);
  warningSymbol_->setHidden(warnings.empty());
  for (auto* label : {depthLabel_.get(), timeLabel_.get(), warningsLabel_.get()})
    label->setAccessibilityValue(label->text());

  if (!postAccessibilityAnnouncement || !ui::Accessibility::isVoiceOverRunning()) return;
  const bool withTemperature = showTemperatureData_ && !temperatureLabel_->text().empty();
  const bool withWarnings = !warnings.empty();
  std::string announcement;
  if (withTemperature)
    announcement = withWarnings
                       ? foundation::formatWithObjects(accessibilityText("Time: %@, Depth: %@, Temperature: %@, Warnings: %@"),
                                                       {timeLabel_->text(), depthLabel_->text(), temperatureLabel_->text(), warnings})
                       : foundation::formatWithObjects(accessibilityText("Time: %@, Depth: %@, Temperature: %@"),
                                                       {timeLabel_->text(), depthLabel_->text(), temperatureLabel_->text()});
  else
    announcement = withWarnings
                       ? foundation::formatWithObjects(accessibilityText("Time: %@, Depth: %@, Warnings: %@"),
                                                       {timeLabel_->text(), depthLabel_->text(), warnings})
                       : foundation::formatWithObjects(accessibilityText("Time: %@, Depth: %@"),
                                                       {timeLabel_->text(), depthLabel_->text()});
  ui::Accessibility::postAnnouncement(announcement);
}

void DiveDetailsProfileController::showTemperatureData(int index) {
  if (!isViewLoaded() || !showTemperatureData_ || !dive_ || !dive_->profile2Data()) return;
  const auto samples = profilegraph::Samples::of(*dive_);
  if (index < 0 || static_cast<uint32_t>(index) >= samples.points2) return clearField(*temperatureLabel_);
  const bool metric = foundation::UserDefaults::standard().boolForKey("MetricSystem?");
  double t = samples.temperature(static_cast<uint32_t>(index));
  if (!metric) t = t * 1.8 + 32;
  temperatureLabel_->setText(foundation::formatWithObjects(
      "%@ %@", {BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(t), foundation::localized(metric ? "°C" : "°F")}));
  temperatureLabel_->setAccessibilityValue(temperatureLabel_->text());
}

void DiveDetailsProfileController::updateInfo() {
  currentIndex_ = profileView_->profileIndex();
  const uint32_t points = dive_ ? profilegraph::Samples::of(*dive_).points1 : 0;
  if (currentIndex_ >= 0 && static_cast<uint32_t>(currentIndex_) < points) {
    if (showTemperatureData_) {
      const int j = profileView_->tempProfileIndex();
      showTemperatureData(j);
    }
    showData(currentIndex_, !profileView_->isTracking());
    return;
  }
  clearReadOut();
  currentIndex_ = -1;
}

void DiveDetailsProfileController::buttonPress(const ui::BarButtonItem& sender) {
  const int P = dive_ ? static_cast<int>(profilegraph::Samples::of(*dive_).points1) : 0;
  // Nothing to step through: the selection and the read-out stay as they are.
  if (P <= 0) return;
  int i = currentIndex_;
  if (&sender == stepForward_.get()) {
    i = i < 0 ? 0 : i < P - 1 ? i + 1 : 0;
  } else if (&sender == stepBack_.get()) {
    i = i > 0 && i < P ? i - 1 : P - 1;
  } else if (&sender == backToStart_.get()) {
    i = 0;
  } else if (&sender == goToEnd_.get()) {
    i = P - 1;
  } else {
    return;
  }
  currentIndex_ = i;
  if (showTemperatureData_) showTemperatureData(profileView_->tempProfileIndexForProfileIndex(i));
  showData(i, true);
  profileView_->setProfileIndex(i);
}

void DiveDetailsProfileController::refillReadOut() {
  if (currentIndex_ < 0) return;
  if (showTemperatureData_) showTemperatureData(profileView_->tempProfileIndexForProfileIndex(currentIndex_));
  showData(currentIndex_, false);
}

void DiveDetailsProfileController::localeChanged() {
  refillReadOut();
  profileView_->setNeedsDisplay();
}

void DiveDetailsProfileController::measurementSystemChanged() {
  refillReadOut();
  profileView_->setNeedsDisplay();
}

// --- Bars on a phone in landscape ---

void DiveDetailsProfileController::stopTimer() {
  if (hideTopBarsTimer_) hideTopBarsTimer_->invalidate();
  hideTopBarsTimer_.reset();
}

void DiveDetailsProfileController::startTimer() {
  stopTimer();
  std::weak_ptr<DiveDetailsProfileController> weak = sharedSelf<DiveDetailsProfileController>(this);
  hideTopBarsTimer_ = dispatch::Timer::scheduled(kTopBarsDelay, false, [weak] {
    if (auto self = weak.lock()) self->topBarsTimerFired();
  });
}

void DiveDetailsProfileController::topBarsTimerFired() {
  hideTopBarsTimer_.reset();
  if (!phoneInLandscape() || ui::Accessibility::isVoiceOverRunning()) return;
  hideTopBarsAnimated(true);
}

void DiveDetailsProfileController::hideTopBarsAnimated(bool animated) {
  ui::Application::sharedApplication().setStatusBarHidden(
      true, animated ? ui::StatusBarAnimation::Fade : ui::StatusBarAnimation::None);
  if (auto* nav = barsController()) nav->setNavigationBarHidden(true, animated);
}

void DiveDetailsProfileController::showTopBarsAnimated(bool animated) {
  ui::Application::sharedApplication().setStatusBarHidden(
      false, animated ? ui::StatusBarAnimation::Fade : ui::StatusBarAnimation::None);
  if (auto* nav = barsController()) nav->setNavigationBarHidden(false, animated);
}

void DiveDetailsProfileController::gotTouchDown() {
  if (ui::Accessibility::isVoiceOverRunning()) {
    gLastAnnouncedIndex = profileView_->profileIndex();
    const uint32_t points = dive_ ? profilegraph::Samples::of(*dive_).points1 : 0;
    if (gLastAnnouncedIndex >= 0 && static_cast<uint32_t>(gLastAnnouncedIndex) < points)
      ui::Accessibility::postAnnouncement(sampleTime(gLastAnnouncedIndex));
    return;
  }
  if (!phoneInLandscape()) return;
  if (isHideTopBarsTimerRunning()) {
    stopTimer();
    hideTopBarsAnimated(true);
  } else {
    showTopBarsAnimated(false);
    startTimer();
  }
}

void DiveDetailsProfileController::gotDragEvent() {
  if (ui::Accessibility::isVoiceOverRunning()) {
    const int index = profileView_->profileIndex();
    if (index == gLastAnnouncedIndex) return;
    gLastAnnouncedIndex = index;
    const uint32_t points = dive_ ? profilegraph::Samples::of(*dive_).points1 : 0;
    if (index >= 0 && static_cast<uint32_t>(index) < points) ui::Accessibility::postAnnouncement(sampleTime(index));
    return;
  }
  if (!phoneInLandscape()) return;
  if (isHideTopBarsTimerRunning()) {
    stopTimer();
    hideTopBarsAnimated(true);
  }
}

// --- Rotation ---

void DiveDetailsProfileController::willRotateToInterfaceOrientation(ui::InterfaceOrientation to, double duration) {
  ui::ViewController::willRotateToInterfaceOrientation(to, duration);
  auto* nav = barsController();
  if (!ui::isLandscape(to) || isPad()) {
    ui::Application::sharedApplication().setStatusBarHidden(false, ui::StatusBarAnimation::Fade);
    if (nav) {
      nav->setNavigationBarHidden(false, !isPad());
      nav->navigationBar()->setBarStyle(ui::BarStyle::Black);
    }
  } else if (nav) {
    nav->navigationBar()->setBarStyle(ui::Accessibility::isVoiceOverRunning() ? ui::BarStyle::Black : ui::BarStyle::BlackTranslucent);
  }
  ui::Application::sharedApplication().setStatusBarStyle(ui::StatusBarStyle::LightContent, true);
  profileView_->setProfileIndex(-1);
}

void DiveDetailsProfileController::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) {
  ui::ViewController::willAnimateRotationToInterfaceOrientation(to, duration);
  arrangeViews(to);
}

void DiveDetailsProfileController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
  ui::ViewController::didRotateFromInterfaceOrientation(from);
  profileView_->setProfileIndex(currentIndex_);
  if (isPad()) return;
  if (!ui::isLandscape(interfaceOrientation())) {
    ui::Application::sharedApplication().setStatusBarHidden(false, ui::StatusBarAnimation::Fade);
    if (auto* nav = barsController()) nav->setNavigationBarHidden(false, true);
    return;
  }
  stopTimer();
  if (!ui::Accessibility::isVoiceOverRunning()) startTimer();
}
