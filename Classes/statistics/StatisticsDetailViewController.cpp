#include "statistics/StatisticsDetailViewController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/UserDefaults.h"
#include "shell/ControllerActions.h"
#include "shell/SettingsNotifications.h"
#include "statistics/StatisticsTexts.h"

namespace {

constexpr double kRowHeight = 44;
constexpr double kCaptionWidth = 420;
constexpr double kValueWidth = 220;
constexpr double kMargin = 40;

std::string valueText(const std::optional<foundation::Dictionary>& stats, const char* key,
                      std::string (*format)(double)) {
  if (!stats) return {};
  auto value = statistics::numberForKey(*stats, key);
  return value ? format(*value) : std::string();
}

}  // namespace

StatisticsDetailViewController::StatisticsDetailViewController(std::string nibName)
    : BNDetailViewController(std::move(nibName)) {
  setTitle(foundation::localized("Statistics"));
}

void StatisticsDetailViewController::loadView() {
  BNDetailViewController::loadView();
  auto root = view();
  const ui::Rect b = root->bounds();
  scrollView_ = std::make_shared<BNVerticalScrollView>(ui::Rect(0, ui::kToolbarHeight, b.width(), b.height() - ui::kToolbarHeight));
  // What scrolls out of the page is cut off at its edges, not drawn over the toolbar.
  scrollView_->setClipsToBounds(true);
  scrollView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  root->addSubview(scrollView_);
  contentView_ = std::make_shared<ui::View>(ui::Rect(0, kTopToAnchorConstant, b.width(), 9 * kRowHeight));
  contentView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  scrollView_->addSubview(contentView_);
  const char* captions[] = {"Dive Count:", "First Dive Number:", "Last Dive Number:", nullptr, "Longest Dive Time:",
                            "Average Dive Time:", "Deepest Dive Depth:", "Average Max. Depth:"};
  std::shared_ptr<ui::Label>* values[] = {&diveCount_, &firstDiveNumber_, &lastDiveNumber_, &diveTime_,
                                          &longestDiveTime_, &averageDiveTime_, &deepestDiveDepth_, &averageMaximumDepth_};
  for (int i = 0; i < 8; ++i) {
    double y = i * kRowHeight;
    auto caption = std::make_shared<ui::Label>(ui::Rect(kMargin, y, kCaptionWidth, kRowHeight));
    caption->setTextAlignment(ui::TextAlignment::Right);
    caption->setFont(ui::Font::boldSystemFontOfSize(18));
    if (captions[i]) caption->setText(foundation::localized(captions[i], "Localizable-iPad"));
    else diveTimeLabel_ = caption;
    contentView_->addSubview(caption);
    *values[i] = std::make_shared<ui::Label>(ui::Rect(kMargin + kCaptionWidth + 20, y, kValueWidth, kRowHeight));
    (*values[i])->setFont(ui::Font::systemFontOfSize(18));
    contentView_->addSubview(*values[i]);
  }
}

void StatisticsDetailViewController::viewDidLoad() {
  BNDetailViewController::viewDidLoad();
  rememberedTopConstant_ = topToAnchorConstant_;
  auto self = sharedSelf<StatisticsDetailViewController>(this);
  for (const auto& label : {diveTimeLabel_, diveTime_}) {
    label->setUserInteractionEnabled(true);
    ui::TapGestureRecognizer::addToView(
        *label, std::make_shared<ui::TapGestureRecognizer>(
                    ui::TapGestureRecognizer::Action::bind(self, &StatisticsDetailViewController::totalDiveTimeTapped)));
  }
  std::weak_ptr<StatisticsDetailViewController> weak = self;
  auto observe = [&](const char* name, void (StatisticsDetailViewController::*write)()) {
    observers_.emplace_back(name, nullptr, [weak, write](const foundation::Notification&) {
      if (auto pane = weak.lock()) ((*pane).*write)();
    });
  };
  observe(MeasurementSystemChangedNotification, &StatisticsDetailViewController::writeDepths);
  observe(TotalDiveTimeFormatChangedNotification, &StatisticsDetailViewController::writeTotal);
  observe(FreeDiveModeChangedNotification, &StatisticsDetailViewController::writeDiveTimes);
  observe(foundation::CurrentLocaleDidChangeNotification, &StatisticsDetailViewController::reloadStatisticsDetails);
  reloadStatisticsDetails();
}

void StatisticsDetailViewController::viewWillAppear(bool animated) {
  BNDetailViewController::viewWillAppear(animated);
  reloadStatisticsDetails();
}

void StatisticsDetailViewController::viewDidLayoutSubviews() {
  BNDetailViewController::viewDidLayoutSubviews();
  // The toolbar sits below the top bars; the content keeps its distance below the toolbar.
  double topGuide = statusBarInset();
  scrollView_->setFrame(ui::Rect(0, topGuide + ui::kToolbarHeight, view()->bounds().width(),
                                 view()->bounds().height() - topGuide - ui::kToolbarHeight));
  topToAnchorConstant_ = rememberedTopConstant_ + topGuide;
  ui::Rect f = contentView_->frame();
  contentView_->setFrame(ui::Rect(f.x(), topToAnchorConstant_, f.width(), f.height()));
  scrollView_->setContentSize(ui::Size{scrollView_->bounds().width(), topToAnchorConstant_ + f.height()});
}

void StatisticsDetailViewController::setStatsDict(std::optional<foundation::Dictionary> stats) {
  if (stats == statsDict_) return;
  statsDict_ = std::move(stats);
  if (isViewLoaded()) reloadStatisticsDetails();
}

void StatisticsDetailViewController::reloadStatisticsDetails() {
  if (!isViewLoaded()) return;
  writeCounts();
  writeTotal();
  writeDiveTimes();
  writeDepths();
}

void StatisticsDetailViewController::writeCounts() {
  diveCount_->setText(valueText(statsDict_, "LogEntryCount", statistics::decimalText));
  firstDiveNumber_->setText(valueText(statsDict_, "MinimumDiveNumber", statistics::decimalText));
  lastDiveNumber_->setText(valueText(statsDict_, "MaximumDiveNumber", statistics::decimalText));
}

void StatisticsDetailViewController::writeTotal() {
  if (!isViewLoaded()) return;
  ++totalWrites_;
  diveTimeLabel_->setText(foundation::localized(statistics::totalDiveTimeInHours()
                                                    ? "Total Dive Time (hours:minutes):"
                                                    : "Total Dive Time (days:hours:minutes):",
                                                "Localizable-iPad"));
  auto total = statsDict_ ? statistics::numberForKey(*statsDict_, "TotalDiveTime") : std::nullopt;
  diveTime_->setText(statistics::totalDiveTimeText(total.value_or(0)));
}

void StatisticsDetailViewController::writeDiveTimes() {
  if (!isViewLoaded()) return;
  ++diveTimeWrites_;
  longestDiveTime_->setText(valueText(statsDict_, "MaximumDiveTime", [](double v) { return statistics::diveTimeText(v, true); }));
  averageDiveTime_->setText(valueText(statsDict_, "AverageDiveTime", [](double v) { return statistics::diveTimeText(v, false); }));
}

void StatisticsDetailViewController::writeDepths() {
  if (!isViewLoaded()) return;
  ++depthWrites_;
  deepestDiveDepth_->setText(valueText(statsDict_, "MaximumDepth", statistics::depthText));
  averageMaximumDepth_->setText(valueText(statsDict_, "AverageDepth", statistics::depthText));
}

void StatisticsDetailViewController::totalDiveTimeTapped(ui::TapGestureRecognizer& recognizer) {
  auto tapped = recognizer.view();
  if (tapped != diveTimeLabel_ && tapped != diveTime_) return;
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setInteger("TotalDiveTimeFormat", defaults.integerForKey("TotalDiveTimeFormat") == 1 ? 0 : 1);
  foundation::NotificationCenter::defaultCenter().post(TotalDiveTimeFormatChangedNotification, this);
}
