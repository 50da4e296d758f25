#include "locations/TimeZonePickerController.h"

#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/DateFormatter.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/NavigationController.h"
#include "shell/BNTableViewCell.h"
#include "shell/ControllerActions.h"
#include "locations/TimeZoneFromRegionPickerController.h"

int64_t TimeZonePicking::standardSecondsFromGMT(const foundation::TimeZone& zone, foundation::Date date) {
  return zone.secondsFromGMT(date) - static_cast<int64_t>(std::floor(zone.daylightSavingTimeOffset(date)));
}

TimeZonePickerController::TimeZonePickerController(ui::TableViewStyle style)
    : ui::TableViewController(style), calendar_(std::make_shared<foundation::Calendar>()) {
  setTitle(foundation::localized("Time Zone Regions"));
  if (!TimeZoneWrapper::sharedSystemTimeZone()) {
    TimeZoneWrapper::setSharedSystemTimeZone(foundation::TimeZone::local());
    tookSystemZone_ = true;
  }
  setPreferredContentSize(ui::Size{320, 460});
}

TimeZonePickerController::~TimeZonePickerController() {
  setRegionsTimer(std::nullopt);
  if (tookSystemZone_) TimeZoneWrapper::setSharedSystemTimeZone(std::nullopt);
}

void TimeZonePickerController::setRegionsTimer(std::optional<dispatch::TimerId> timer) {
  if (regionsTimer_) dispatch::RunLoop::main().invalidateTimer(*regionsTimer_);
  regionsTimer_ = timer;
}

foundation::Date TimeZonePickerController::startOfNextMinute(foundation::Date now, const foundation::Calendar& calendar) {
  foundation::DateComponents c = calendar.components(now.addingTimeInterval(60));
  foundation::DateComponents kept;
  kept.year = c.year;
  kept.month = c.month;
  kept.day = c.day;
  kept.hour = c.hour;
  kept.minute = c.minute;
  return calendar.dateFromComponents(kept).value_or(now.addingTimeInterval(60));
}

foundation::Date TimeZonePickerController::firstRegionsRefresh(foundation::Date now, const foundation::Calendar& calendar) {
  foundation::Date next = startOfNextMinute(now, calendar);
  int minute = calendar.component(foundation::CalendarUnit::Minute, next);
  return next.addingTimeInterval((15 - minute % 15) * 60.0);
}

void TimeZonePickerController::setUpDisplayList() {
  displayList_ = Region::regionsForTimeZoneNames(foundation::TimeZone::knownTimeZoneNames(), calendar_);
}

void TimeZonePickerController::updateRegions() {
  foundation::Date now = foundation::Date::now();
  for (auto& region : displayList_) region->setDate(now);
}

void TimeZonePickerController::cancelClicked() {
  setRegionsTimer(std::nullopt);
  cancelAction_.send(*this);
}

void TimeZonePickerController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::SingleLine);
  setUpDisplayList();
  auto self = sharedSelf<TimeZonePickerController>(this);
  navigationItem()->setLeftBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, barAction(self, &TimeZonePickerController::cancelClicked)));
}

void TimeZonePickerController::viewWillAppear(bool animated) {
  foundation::Date now = foundation::Date::now();
  foundation::Date first = firstRegionsRefresh(now, *calendar_);
  std::weak_ptr<TimeZonePickerController> weak = sharedSelf<TimeZonePickerController>(this);
  setRegionsTimer(dispatch::RunLoop::main().addTimer(first.timeIntervalSince(now), kRegionsRefreshInterval, true, [weak] {
    if (auto self = weak.lock()) self->updateRegions();
  }));
  ui::TableViewController::viewWillAppear(animated);
}

std::shared_ptr<ui::TableViewCell> TimeZonePickerController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                 const ui::IndexPath& indexPath) {
  if (indexPath.row == 0) {
    auto cell = tableView.dequeueReusableCellWithIdentifier(kDefaultRegionCellIdentifier);
    if (!cell) {
      cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, kDefaultRegionCellIdentifier);
      cell->textLabel()->setTextColor(ui::Color::systemBlue());
      cell->textLabel()->setFont(ui::Font::boldSystemFontOfSize(16));
      // The phone's row is a little narrow for the whole sentence: it shrinks rather than lose its end.
      cell->textLabel()->setAdjustsFontSizeToFitWidth(true);
      cell->textLabel()->setMinimumScaleFactor(0.75);
      cell->detailTextLabel()->setFont(ui::Font::systemFontOfSize(14));
    }
    foundation::TimeZone system = TimeZoneWrapper::sharedSystemTimeZone().value_or(foundation::TimeZone::local());
    foundation::Date now = foundation::Date::now();
    foundation::DateFormatter offset;
    offset.setDateFormat("zzzz");
    offset.setTimeZone(foundation::TimeZone::forSecondsFromGMT(static_cast<int>(standardSecondsFromGMT(system, now))));
    cell->textLabel()->setText(foundation::localized("Use the current system default offset"));
    cell->detailTextLabel()->setText(system.localizedName(foundation::TimeZone::NameStyle::ShortStandard, foundation::Locale::current()) +
                                     " (" + offset.stringFromDate(now) + ")");
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<BNTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kRegionCellIdentifier));
  if (!cell) cell = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default, kRegionCellIdentifier);
  size_t index = static_cast<size_t>(indexPath.row - 1);
  cell->setMainText(index < displayList_.size() ? displayList_[index]->localizedName() : "");
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  return cell;
}

void TimeZonePickerController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  tableView.deselectRowAtIndexPath(indexPath, true);
  if (indexPath.row == 0) {
    setRegionsTimer(std::nullopt);
    selectedTimeZone_ = TimeZoneWrapper::sharedSystemTimeZone().value_or(foundation::TimeZone::local());
    action_.send(*this);
    return;
  }
  size_t index = static_cast<size_t>(indexPath.row - 1);
  if (index >= displayList_.size()) return;
  const auto& region = displayList_[index];
  region->setDate(foundation::Date::now());
  auto zones = std::make_shared<TimeZoneFromRegionPickerController>("TimeZoneFromRegionPickerController");
  // A zone picked there ends the picker as this list's own rows do: the refresh stops first.
  std::weak_ptr<TimeZonePickerController> weak = sharedSelf<TimeZonePickerController>(this);
  Action forward = action_;
  zones->setAction(Action([weak, forward](TimeZonePicking& sender) {
    if (auto self = weak.lock()) self->setRegionsTimer(std::nullopt);
    forward.send(sender);
  }));
  zones->setDisplayList(region->timeZoneWrappers());
  zones->setTitle(region->localizedName());
  if (auto* nav = navigationController()) nav->pushViewController(zones, true);
}

bool TimeZonePickerController::isRefreshingRegions() const {
  return regionsTimer_ && dispatch::RunLoop::main().isTimerValid(*regionsTimer_);
}
