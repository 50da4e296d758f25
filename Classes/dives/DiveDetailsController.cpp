#include "dives/DiveDetailsController.h"

#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/Pasteboard.h"
#include "Platform/ui/TableViewCell.h"
#include "buddies/BuddiesController.h"
#include "database/CityItem.h"
#include "database/CountryItem.h"
#include "database/DiveItem.h"
#include "database/DiveSiteItem.h"
#include "database/DivesData.h"
#include "database/TankItem.h"
#include "dives/BNDiveMetricsController.h"
#include "dives/DiveByNumberController.h"
#include "dives/DiveDetailsCell.h"
#include "dives/DiveEnvironmentalAndGearController.h"
#include "dives/DiveTextHelpers.h"
#include "dives/DiveTypeController.h"
#include "dives/NumberDateTimeController.h"
#include "editors/DiveDetailsCommentsController.h"
#include "editors/SignatureCell.h"
#include "editors/SignatureEditorController.h"
#include "equipment/EquipmentController.h"
#include "locations/LocationController.h"
#include "shell/BNNavigationController.h"
#include "shell/BNTableViewCell.h"
#include "shell/BentharApplicationServices.h"
#include "shell/BentharDateFormatter.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/SettingsNotifications.h"
#include "tanks/BNProfileViewCell.h"
#include "tanks/DiveDetailsProfileController.h"
#include "tanks/TankDetailsController.h"
#include "trips/DiveOperatorAndTripController.h"

namespace {

constexpr const char* kTable = "DiveDetailsController";
constexpr const char* kAccessibility = "Accessibility";
constexpr double kTankRowHeight = 82;
constexpr double kAddTankRowHeight = 24;
// The overview line's texts shrink no further than this share of their size (18 and 17 points).
constexpr double kMinimumOverviewScale = 0.7;
constexpr double kFeetPerMetre = 3.28084;
constexpr double kPsiPerBar = 14.503775;
constexpr double kCubicFeetPerLitre = 0.03533569;
constexpr double kPoundsPerKilogram = 2.2046225;

std::string localized(const char* key) { return foundation::localized(key, kTable); }
std::string spoken(const char* key) { return foundation::localized(key, kAccessibility); }
std::string fmt(const std::string& format, std::vector<std::string> args) { return foundation::formatWithObjects(format, args); }
// The tables' integer formats ("%d") take their number as text.
std::string fmtInteger(std::string format, int64_t n) {
  for (size_t at = format.find("%d"); at != std::string::npos; at = format.find("%d", at)) format.replace(at, 2, "%@");
  return foundation::formatWithObjects(format, {std::to_string(n)});
}
std::string zero(double v) { return BentharNumberFormatter::zeroDecimalFormatter().stringFromNumber(v); }
std::string one(double v) { return BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(v); }
std::string two(double v) { return BentharNumberFormatter::twoDecimalFormatter().stringFromNumber(v); }
bool metric() { return foundation::UserDefaults::standard().boolForKey("MetricSystem?"); }
bool freeDiveMode() { return foundation::UserDefaults::standard().boolForKey("FreeDiveMode?"); }

std::string trimmed(const std::optional<std::string>& s) {
  if (!s) return {};
  size_t b = s->find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  size_t e = s->find_last_not_of(" \t\r\n");
  return s->substr(b, e - b + 1);
}

void setText(ui::Label& label, const std::string& text, const std::string& accessibility) {
  label.setText(text);
  label.setAccessibilityLabel(accessibility);
}

// The reuse identifiers and heights of the fixed rows.
struct RowKind {
  const char* identifier;
  double height;
};

}  // namespace

DiveDetailsController::DiveDetailsController(ui::TableViewStyle style) : ui::TableViewController(style) {
  logbook_ = &DivesData::sharedLogbook();
}

DiveDetailsController::~DiveDetailsController() {
  if (auto* nav = navigationController(); nav && nav->delegate() == this) nav->setDelegate(nullptr);
  if (shareSheet_) shareSheet_->setDelegate(nullptr);
  if (auto picker = picker_.lock(); picker && picker->delegate() == this) picker->setDelegate(nullptr);
  if (dive_) dive_->okayToPurge();
}

void DiveDetailsController::setDive(std::shared_ptr<DiveItem> dive) {
  if (dive == dive_) return;
  if (dive_) dive_->okayToPurge();
  dive_ = std::move(dive);
  if (dive_) dive_->doNotPurge();
}

void DiveDetailsController::setIsFirstDive(bool first) {
  isFirstDive_ = first;
  if (forwardBackControl_) forwardBackControl_->setEnabled(!first, 0);
}

void DiveDetailsController::setIsLastDive(bool last) {
  isLastDive_ = last;
  if (forwardBackControl_) forwardBackControl_->setEnabled(!last, 1);
}

void DiveDetailsController::updateSegments() {
  if (!forwardBackControl_) return;
  forwardBackControl_->setEnabled(!isFirstDive_, 0);
  forwardBackControl_->setEnabled(!isLastDive_, 1);
}

void DiveDetailsController::titleWithDiveNumber(std::optional<int64_t> number) {
  std::string text = number ? BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(*number)) : "";
  setTitle(fmt(localized("Title Format"), {text}));
}

void DiveDetailsController::reloadDiveDetails() {
  if (auto* nav = navigationController(); nav && nav->viewControllers().size() > 1) updateSegments();
  titleWithDiveNumber(dive_ ? dive_->diveNumber() : std::nullopt);
  if (isViewLoaded()) tableView()->reloadData();
}

void DiveDetailsController::toggleSelector() {
  auto* nav = navigationController();
  if (!nav || nav->viewControllers().size() < 2 || !forwardBackControl_) return;
  const auto& stack = nav->viewControllers();
  auto* below = dynamic_cast<DiveDetailsStepping*>(stack[stack.size() - 2].get());
  if (!below) return;
  if (forwardBackControl_->selectedSegmentIndex() == 0) below->showPreviousDive();
  else below->showNextDive();
}

void DiveDetailsController::previousNextSegmentTapped(int segment) {
  if (!forwardBackControl_) return;
  forwardBackControl_->setSelectedSegmentIndex(segment == 0 ? 0 : 1);
  toggleSelector();
}

// --- View life ---

void DiveDetailsController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  auto self = sharedSelf<DiveDetailsController>(this);
  tableView()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
  if (auto* app = BentharApplicationServices::shared()) needToSetBackgroundColorOnLoadedCells_ = !app->localNotificationsAvailable();
  if (auto* nav = navigationController(); nav && nav->viewControllers().size() > 1) {
    forwardBackControl_ = std::make_shared<ui::SegmentedControl>(std::vector<std::string>{"", ""});
    forwardBackControl_->setImage(ui::imageNamed("up"), 0);
    forwardBackControl_->setImage(ui::imageNamed("down"), 1);
    forwardBackControl_->setMomentary(true);
    forwardBackControl_->setFrame({0, 0, 90, 30});
    // The arrows are two buttons to VoiceOver, each named by where it goes.
    forwardBackControl_->setAccessibilityLabelForSegment(spoken("Previous Dive"), 0);
    forwardBackControl_->setAccessibilityLabelForSegment(spoken("Next Dive"), 1);
    updateSegments();
    forwardBackControl_->addTarget(controlAction(self, &DiveDetailsController::toggleSelector), ui::ControlEvent::ValueChanged);
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withCustomView(forwardBackControl_));
  }
  auto footer = std::make_shared<ui::View>(ui::Rect{0, 0, tableView()->bounds().width(), 56});
  footer->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  footer->setBackgroundColor(ui::Color::clearColor());
  shareButton_ = ui::Button::buttonWithType(ui::ButtonTypeRoundedRect);
  shareButton_->setFrame({10, 0, footer->bounds().width() - 20, 46});
  shareButton_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  shareButton_->setTitle(localized("Share dive details"));
  shareButton_->addTarget(controlAction(self, &DiveDetailsController::shareDiveDetails), ui::ControlEvent::TouchUpInside);
  footer->addSubview(shareButton_);
  tableView()->setTableFooterView(footer);
  std::weak_ptr<DiveDetailsController> weak = self;
  auto reload = [weak](const foundation::Notification&) {
    if (auto details = weak.lock(); details && details->isViewLoaded()) details->tableView()->reloadData();
  };
  settingsObservers_.emplace_back(MeasurementSystemChangedNotification, nullptr, reload);
  settingsObservers_.emplace_back(FreeDiveModeChangedNotification, nullptr, reload);
}

void DiveDetailsController::observeLocations() {
  std::weak_ptr<DiveDetailsController> weak = sharedSelf<DiveDetailsController>(this);
  locationObservers_.clear();
  const char* names[] = {"DiveSiteItemChangedNotification", "CityItemChangedNotification", "CountryItemChangedNotification"};
  for (int which = 0; which < 3; ++which) {
    locationObservers_.emplace_back(names[which], nullptr, [weak, which](const foundation::Notification& n) {
      auto details = weak.lock();
      auto item = n.objectAs<LocationItem>();
      if (details && item) details->locationItemChanged(which, item->primaryKey());
    });
  }
}

void DiveDetailsController::viewWillAppear(bool animated) {
  updateSegments();
  titleWithDiveNumber(dive_ ? dive_->diveNumber() : std::nullopt);
  ui::TableViewController::viewWillAppear(animated);
  tableView()->reloadData();
  std::weak_ptr<DiveDetailsController> weak = sharedSelf<DiveDetailsController>(this);
  localeObserver_ = foundation::ScopedObserver(foundation::CurrentLocaleDidChangeNotification, nullptr, [weak](const foundation::Notification&) {
    if (auto details = weak.lock(); details && details->isViewLoaded()) details->tableView()->reloadData();
  });
  observeLocations();
}

void DiveDetailsController::viewWillDisappear(bool animated) {
  localeObserver_.reset();
  ui::TableViewController::viewWillDisappear(animated);
}

void DiveDetailsController::locationItemChanged(int which, int64_t primaryKey) {
  if (!dive_ || !dive_->expandedLocationData()) return;
  const std::optional<int64_t>& id = which == 0 ? dive_->diveSiteID() : which == 1 ? dive_->cityID() : dive_->countryID();
  if (id && *id == primaryKey) logbook_->loadLocationDataForItem(*dive_);
}

// --- Rows ---

void DiveDetailsController::loadTanksIfNeeded() {
  if (dive_ && !dive_->tanksUsed()) logbook_->loadTankDataForItem(*dive_);
}

int DiveDetailsController::numberOfFurtherTanks() {
  loadTanksIfNeeded();
  return dive_ && dive_->tanksUsed() ? static_cast<int>(dive_->tanksUsed()->size()) : 0;
}

bool DiveDetailsController::hasAddTankRow() {
  // With the ids kept after a deletion there is a free id for every tank short of ten.
  return numberOfFurtherTanks() + 1 < kMaximumTanks;
}

int DiveDetailsController::numberOfSectionsInTableView(ui::TableView&) { return kSectionCount; }

int DiveDetailsController::numberOfRowsInSection(ui::TableView&, int section) {
  switch (section) {
    case kOverview: return 3;
    case kMetrics: return dive_ && dive_->hasProfile() ? 2 : 1;
    case kTanks: return numberOfFurtherTanks() + 1 + (hasAddTankRow() ? 1 : 0);
    case kEnvironment: return 4;
    case kComments:
    case kSignature: return 1;
    default: return 0;
  }
}

double DiveDetailsController::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  switch (p.section) {
    case kOverview:
      if (p.row == 0) return 39;
      if (p.row == 1) return fittingHeight(tableView, p, 68);
      return p.row == 2 ? fittingHeight(tableView, p, 51) : 44;
    case kMetrics: return p.row == 0 ? fittingHeight(tableView, p, 177) : p.row == 1 ? 143 : 44;
    case kTanks: {
      int n = numberOfFurtherTanks();
      if (p.row <= n) return kTankRowHeight;
      return p.row == n + 1 && hasAddTankRow() ? kAddTankRowHeight : 44;
    }
    case kEnvironment: return p.row == 0 ? fittingHeight(tableView, p, 135) : 44;
    case kSignature: return p.row == 0 ? 143 : 44;
    default: return 44;
  }
}

double DiveDetailsController::fittingHeight(ui::TableView& tableView, const ui::IndexPath& p, double height) {
  if (!dive_) return height;
  if (!dive_->expanded()) logbook_->loadExpandedDataForItem(*dive_);
  auto cell = detailsCell(nullptr, p);
  return cell ? cell->heightThatFits(tableView.bounds().width(), height) : height;
}

void DiveDetailsController::fillOverview(DiveDetailsCell& cell, int row) {
  if (row == 0) {
    auto& number = *cell.label("diveNumber");
    number.setText(dive_->diveNumber() ? BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(*dive_->diveNumber())) : "");
    number.setAccessibilityLabel(fmt(localized("Title Format"), {number.text()}));
    cell.label("diveDate")->setText(dive_->diveDate() ? BentharDateFormatter::gmtDateStringFormatter().stringFromDate(*dive_->diveDate()) : "");
    cell.label("entryTime")->setText(dive_->entryTime() ? BentharDateFormatter::gmtTimeStringFormatter().stringFromDate(*dive_->entryTime()) : "");
    // The line's columns follow the lengths of its texts.
    cell.setNeedsLayout();
    return;
  }
  if (row == 1) {
    std::string text;
    for (const auto& part : {dive_->diveSite(), dive_->city(), dive_->country()}) {
      std::string t = trimmed(part);
      if (t.empty()) continue;
      text = text.empty() ? t : text + fmt("\n%@", {t});
    }
    setText(*cell.label("location"), text, fmt(spoken("Location %@"), {text}));
    cell.updatePlaceholder("location");
    cell.setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return;
  }
  std::string buddies = dive_->buddyIDs() ? DiveTextHelpers::buddyStringFromBuddyIDs(dive_->buddyIDs()) : dive_->buddy().value_or("");
  setText(*cell.label("buddy"), buddies, fmt(spoken("Buddies %@"), {buddies}));
  cell.updatePlaceholder("buddy");
  cell.setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
}

void DiveDetailsController::fillMetrics(DiveDetailsCell& cell) {
  std::string time;
  if (dive_->diveTime()) {
    time = freeDiveMode() ? DiveTextHelpers::timeWithSecondsFromNumber(*dive_->diveTime())
                          : fmt("%@ %@", {zero(*dive_->diveTime()), foundation::localized("min")});
  }
  setText(*cell.label("diveTime"), time, fmt(spoken("Dive time: %@"), {time}));
  std::string depth;
  if (dive_->diveDepth()) {
    depth = metric() ? fmt("%@%@", {one(*dive_->diveDepth()), foundation::localized("m")})
                     : fmt("%@ %@", {zero(*dive_->diveDepth() * kFeetPerMetre), foundation::localized("ft")});
  }
  setText(*cell.label("diveDepth"), depth, fmt(spoken("Dive depth: %@"), {depth}));
  std::string interval = dive_->surfaceInterval().value_or("");
  setText(*cell.label("surfaceInterval"), interval,
          interval.empty() ? "" : fmt(spoken("Surface interval: %@"), {DiveTextHelpers::accessibilityDaysHoursMinutesFromNumber(
                                                                          DiveTextHelpers::numberFromSurfaceInterval(interval))}));
  std::string computer = trimmed(dive_->computerType());
  cell.label("computerTypeLabel")->setHidden(computer.empty());
  setText(*cell.label("computerType"), computer.empty() ? "" : *dive_->computerType(),
          computer.empty() ? "" : fmt(spoken("Dive computer: %@"), {*dive_->computerType()}));
  for (auto [name, on] : {std::pair<const char*, bool>{"deco", dive_->deco()}, {"repetitive", dive_->repetitive()}}) {
    auto& control = *cell.switchNamed(name);
    control.setEnabled(true);
    control.setOn(on);
    control.setEnabled(false);
  }
  cell.label("decoLabel")->setAccessibilityLabel(spoken(dive_->deco() ? "was a decompression dive" : "No decompression dive"));
  cell.label("repetitiveLabel")->setAccessibilityLabel(spoken(dive_->repetitive() ? "was a repetitive dive" : "not a repetitive dive"));
  std::string gas = dive_->gas().value_or("");
  setText(*cell.label("gas"), gas, gas.empty() ? "" : fmt(spoken("Notes: %@"), {gas}));
  std::string start = trimmed(dive_->startPressureGroup()), end = trimmed(dive_->endPressureGroup());
  setText(*cell.label("startPressureGroup"), start.empty() ? "" : *dive_->startPressureGroup(),
          start.empty() ? "" : fmt(spoken("Starting pressure group: %@"), {*dive_->startPressureGroup()}));
  setText(*cell.label("endPressureGroup"), end.empty() ? "" : *dive_->endPressureGroup(),
          end.empty() ? "" : fmt(spoken("Ending pressure group: %@"), {*dive_->endPressureGroup()}));
  std::string cns = trimmed(dive_->CNS());
  cell.label("cnsLabel")->setHidden(cns.empty());
  setText(*cell.label("cnsValue"), cns.empty() ? "" : *dive_->CNS(), cns.empty() ? "" : fmt(spoken("C.N.S.: %@"), {*dive_->CNS()}));
  cell.setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell.horizontalCenterConstant = -20;
}

void DiveDetailsController::fillEnvironment(DiveDetailsCell& cell) {
  std::string weather = dive_->weather().value_or("");
  setText(*cell.label("weather"), weather, weather.empty() ? "" : fmt(spoken("Weather was %@"), {weather}));
  std::string horizontal = trimmed(dive_->horizontalVisibility());
  bool hasClass = dive_->visibility() != VisibilityTypeNone;
  std::string className = hasClass ? DiveItem::stringForVisibilityType(dive_->visibility()) : "";
  std::string visibility;
  if (!horizontal.empty() && hasClass) visibility = fmt("%@ (%@)", {*dive_->horizontalVisibility(), className});
  else if (!horizontal.empty()) visibility = *dive_->horizontalVisibility();
  else if (hasClass) visibility = className;
  else if (!trimmed(dive_->verticalVisibility()).empty()) visibility = *dive_->verticalVisibility();
  setText(*cell.label("visibility"), visibility, visibility.empty() ? "" : fmt(spoken("Visibility: %@"), {visibility}));
  std::string stars;
  std::string ratingSpoken;
  if (dive_->rating()) {
    int64_t r = *dive_->rating();
    for (int64_t i = 0; i < r && i < 5; ++i) stars += foundation::localized("filled star");
    for (int64_t i = std::max<int64_t>(r, 0); i < 5; ++i) stars += foundation::localized("empty star");
    ratingSpoken = fmtInteger(spoken("Rating: %d stars"), r);
  }
  setText(*cell.label("rating"), stars, ratingSpoken);
  std::string water = dive_->waterType() != WaterTypeNone ? DiveItem::stringForWaterType(dive_->waterType()) : "";
  setText(*cell.label("waterType"), water, water.empty() ? "" : fmt(spoken("%@ water"), {water}));
  std::string weight;
  if (dive_->weight())
    weight = metric() ? fmt("%@ %@", {one(*dive_->weight()), foundation::localized("kg")})
                      : fmt("%@ %@", {zero(*dive_->weight() * kPoundsPerKilogram), foundation::localized("lbs")});
  setText(*cell.label("weight"), weight, weight.empty() ? "" : fmt(spoken("Weight: %@"), {weight}));
  std::string suit = dive_->diveSuit().value_or("");
  setText(*cell.label("diveSuit"), suit, suit.empty() ? "" : fmt(spoken("Dive suit: %@"), {suit}));
  std::string entry = dive_->entryType() != EntryTypeNone ? DiveItem::stringForEntryType(dive_->entryType()) : "";
  setText(*cell.label("entryType"), entry, entry.empty() ? "" : fmt(spoken("Entry from %@"), {entry}));
  auto temperature = [](std::optional<double> c) -> std::string {
    if (!c) return "";
    return metric() ? fmt("%@ %@", {zero(*c), foundation::localized("°C")}) : fmt("%@ %@", {zero(*c * 1.8 + 32), foundation::localized("°F")});
  };
  std::string waterTemp = temperature(dive_->waterTemp()), airTemp = temperature(dive_->airTemp());
  setText(*cell.label("waterTemp"), waterTemp, waterTemp.empty() ? "" : fmt(spoken("Water temperature: %@"), {waterTemp}));
  setText(*cell.label("airTemp"), airTemp, airTemp.empty() ? "" : fmt(spoken("Air temperature: %@"), {airTemp}));
  // A row with nothing filled in still says what it is for.
  bool empty = true;
  for (const char* outlet : {"weather", "visibility", "rating", "waterType", "weight", "diveSuit", "entryType", "airTemp", "waterTemp"})
    empty = empty && cell.label(outlet)->text().empty();
  cell.setAccessibilityLabel(empty ? spoken("Environment and gear") : "");
}

std::shared_ptr<DiveDetailsCell> DiveDetailsController::detailsCell(ui::TableView* tableView, const ui::IndexPath& p) {
  auto made = [&](const char* identifier, double height, std::vector<std::string> labels, std::vector<std::string> switches = {},
                  bool hairline = true) {
    std::shared_ptr<DiveDetailsCell> cell;
    if (tableView) cell = std::dynamic_pointer_cast<DiveDetailsCell>(tableView->dequeueReusableCellWithIdentifier(identifier));
    else cell = measuringCells_[identifier];
    if (!cell) {
      cell = std::make_shared<DiveDetailsCell>(identifier, height, labels, switches);
      if (hairline) cell->hairline();
      if (needToSetBackgroundColorOnLoadedCells_) cell->setBackgroundColor(ui::Color::whiteColor());
      if (!tableView) measuringCells_[identifier] = cell;
    }
    return cell;
  };
  if (!dive_) return nullptr;
  if (p.section == kOverview && p.row >= 0 && p.row <= 2) {
    std::shared_ptr<DiveDetailsCell> cell;
    if (p.row == 0) {
      cell = made("DiveOverviewCell", 39, {"diveNumber", "diveDate", "entryTime"}, {}, false);
      cell->label("diveNumber")->setFont(ui::Font::boldSystemFontOfSize(18));
      cell->label("diveDate")->setFont(ui::Font::systemFontOfSize(17));
      cell->label("entryTime")->setFont(ui::Font::systemFontOfSize(17));
      cell->label("entryTime")->setTextAlignment(ui::TextAlignment::Right);
      // A four-digit number beside a long date and a 12-hour time: the line cannot grow, so
      // its texts shrink a little rather than lose their ends.
      for (const char* outlet : {"diveNumber", "diveDate", "entryTime"}) {
        cell->label(outlet)->setAdjustsFontSizeToFitWidth(true);
        cell->label(outlet)->setMinimumScaleFactor(kMinimumOverviewScale);
      }
      cell->setLineColumns({0.22, 0.5, 0.28});
      cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    } else if (p.row == 1) {
      cell = made("DiveOverviewLocationCell", 68, {"location"});
      // Each part starts a line of its own and a long one wraps; the row grows to hold them.
      cell->label("location")->setNumberOfLines(0);
      if (!cell->placeholder("location")) cell->setPlaceholder("location", localized("Location"));
    } else {
      cell = made("DiveOverviewBuddyCell", 51, {"buddy"});
      // The names take the whole row and wrap onto as many lines as they need.
      cell->label("buddy")->setNumberOfLines(0);
      if (!cell->placeholder("buddy")) cell->setPlaceholder("buddy", localized("Buddies"));
    }
    fillOverview(*cell, p.row);
    return cell;
  }
  if (p.section == kMetrics && p.row == 0) {
    auto cell = made("DiveMetricsCell", 177,
                     {"diveTime", "diveDepth", "surfaceInterval", "gas", "computerTypeLabel", "computerType",
                      "startPressureGroup", "endPressureGroup", "cnsLabel", "cnsValue", "decoLabel", "repetitiveLabel"},
                     {"deco", "repetitive"});
    if (cell->label("decoLabel")->text().empty()) {
      cell->label("decoLabel")->setText(localized("Deco"));
      cell->label("repetitiveLabel")->setText(localized("Repetitive"));
      cell->label("computerTypeLabel")->setText(localized("Dive computer:"));
      cell->label("cnsLabel")->setText(localized("CNS:"));
      cell->setCaption("deco", "decoLabel");
      cell->setCaption("repetitive", "repetitiveLabel");
      cell->setWrapsInColumns(true);
    }
    fillMetrics(*cell);
    return cell;
  }
  if (p.section == kEnvironment && p.row == 0) {
    auto cell = made("EnvironmentalAndGearCell", 135,
                     {"weather", "visibility", "rating", "waterType", "weight", "diveSuit", "entryType", "airTemp", "waterTemp"});
    if (!cell->label("weather")->isAccessibilityElement())
      for (const char* outlet : {"weather", "visibility", "rating", "waterType", "weight", "diveSuit", "entryType", "airTemp", "waterTemp"})
        cell->label(outlet)->setIsAccessibilityElement(true);
    cell->setWrapsInColumns(true);
    fillEnvironment(*cell);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return cell;
  }
  return nullptr;
}

std::shared_ptr<ui::TableViewCell> DiveDetailsController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                                const ui::IndexPath& p) {
  if (dive_ && !dive_->expanded()) logbook_->loadExpandedDataForItem(*dive_);
  auto standard = [&](const std::string& text) {
    auto cell = std::dynamic_pointer_cast<BNTableViewCell>(tableView.dequeueReusableCellWithIdentifier("stdCell"));
    if (!cell) cell = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default, "stdCell");
    cell->setMainText(text);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    return std::static_pointer_cast<ui::TableViewCell>(cell);
  };
  if (!dive_) return standard("");
  if (auto cell = detailsCell(&tableView, p)) return cell;
  switch (p.section) {
    case kMetrics: {
      if (p.row == 1) {
        auto cell = std::dynamic_pointer_cast<BNProfileViewCell>(tableView.dequeueReusableCellWithIdentifier("ProfileViewCellIdentifier"));
        if (!cell) cell = std::make_shared<BNProfileViewCell>(ui::TableViewCellStyle::Default, "ProfileViewCellIdentifier");
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
        if (!dive_->profile1Data()) logbook_->loadProfileDataForItem(*dive_);
        cell->setDive(dive_);
        cell->setAccessibilityLabel(spoken("Profile"));
        return cell;
      }
      return standard("");
    }
    case kTanks: {
      int n = numberOfFurtherTanks();
      if (p.row > n) {
        auto cell = std::dynamic_pointer_cast<DiveDetailsCell>(tableView.dequeueReusableCellWithIdentifier("AddTankCell"));
        if (!cell) {
          cell = std::make_shared<DiveDetailsCell>("AddTankCell", kAddTankRowHeight, std::vector<std::string>{});
          cell->hairline();
          cell->textLabel()->setFont(ui::Font::boldSystemFontOfSize(18));
          cell->textLabel()->setTextAlignment(ui::TextAlignment::Center);
          cell->textLabel()->setTextColor(ui::Color::grayColor());
          cell->textLabel()->setText(localized("Add new Tank"));
          cell->setAccessibilityLabel(spoken("Add a new tank"));
        }
        return cell;
      }
      auto cell = std::dynamic_pointer_cast<DiveOverviewTankCell>(tableView.dequeueReusableCellWithIdentifier("DiveOverviewTankCell"));
      if (!cell) {
        cell = std::make_shared<DiveOverviewTankCell>("DiveOverviewTankCell", kTankRowHeight);
        if (needToSetBackgroundColorOnLoadedCells_) cell->setBackgroundColor(ui::Color::whiteColor());
        cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
      }
      if (p.row == 0) populateTankCell(*cell, 0, *dive_);
      else populateTankCell(*cell, p.row, *(*dive_->tanksUsed())[static_cast<size_t>(p.row - 1)]);
      if (p.row == 9) cell->hairline().setHidden(false);
      else if (cell->hasHairline()) cell->hairline().setHidden(true);
      return cell;
    }
    case kEnvironment: {
      static const char* titles[] = {"", "Dive Type Cell Format", "Equipment Cell Format", "Operator & Trip"};
      if (p.row == 3) return standard(foundation::localized(titles[3], "OperatorAndTrip"));
      return standard(p.row < 4 ? localized(titles[p.row]) : "");
    }
    case kComments:
      return standard(localized("Comments"));
    case kSignature: {
      auto cell = std::dynamic_pointer_cast<SignatureCell>(tableView.dequeueReusableCellWithIdentifier("SignatureCellIdentifier"));
      if (!cell) cell = std::make_shared<SignatureCell>(ui::TableViewCellStyle::Default, "SignatureCellIdentifier");
      cell->setSignature(dive_->signature().value_or(""));
      cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
      cell->setAccessibilityLabel(spoken("Signature"));
      return cell;
    }
    default:
      return standard("");
  }
}

// --- Tanks ---

std::optional<double> DiveDetailsController::surfaceAirConsumption(const TankItemProtocol& tank) {
  double drop = tank.startPressure().value_or(0) - tank.endingPressure().value_or(0);
  if (drop <= 0 || !tank.tankSize()) return std::nullopt;
  double volume = *tank.tankSize() * (tank.doubleTanks() ? 2 : 1);
  double depth = 0, minutes = 0;
  const bool further = numberOfFurtherTanks() > 0;
  if (dive_->hasProfile()) {
    if (!dive_->profile1Data()) logbook_->loadProfileDataForItem(*dive_);
    if (further) {
      depth = tank.tankAverageDepth().value_or(0);
      minutes = tank.tankDiveTime().value_or(0);
    } else {
      depth = dive_->avergaeDepth().value_or(0);
      auto seconds = static_cast<uint32_t>(dive_->profile1Points() * dive_->profileInterval());
      minutes = static_cast<float>(seconds) / 60.0f;
    }
  } else {
    if (further) return std::nullopt;
    depth = dive_->storedAverageDepth().value_or(0);
    minutes = dive_->diveTime().value_or(0);
  }
  if (depth <= 0.1) return std::nullopt;
  float sac = static_cast<float>(drop * volume / minutes / (depth / 10 + 1));
  if (!std::isfinite(sac)) return std::nullopt;
  return sac;
}

void DiveDetailsController::populateTankCell(DiveDetailsCell& cell, int row, const TankItemProtocol& tank) {
  auto label = [&](int tag) -> ui::Label& { return *static_cast<ui::Label*>(cell.tagged(tag)); };
  cell.tagged(31)->setAccessibilityLabel(row == 0 ? spoken("Main tank") : fmtInteger(spoken("Tank number: %d"), row));
  std::string type = tank.tankType() != TankTypeNone ? DiveItem::stringForTankType(tank.tankType()) : "";
  setText(label(21), type, type.empty() ? "" : fmt(spoken("Tank type: %@"), {type}));
  if (tank.tankSize()) {
    double size = *tank.tankSize();
    if (metric()) {
      setText(label(20), fmt("%@ %@", {one(size), foundation::localized("liter")}),
              fmt(spoken("Tank size: %@ %@"), {one(size), spoken("liter")}));
    } else {
      double wp = tank.workingPressure().value_or(0);
      double cubicFeet = wp < 1 ? size * 7 : size * wp * kCubicFeetPerLitre;
      setText(label(20), fmt("%@ %@", {one(cubicFeet), foundation::localized("ft³")}),
              fmt(spoken("Tank size: %@ %@"), {one(cubicFeet), spoken("cubic feet")}));
    }
  } else {
    setText(label(20), "", "");
  }
  auto& tankImage = *static_cast<ui::ImageView*>(cell.tagged(27));
  const char* picture = "tank_upright_single.png";
  std::string pictureLabel;
  if (tank.supplyType() == SupplyTypeCCR) {
    picture = "CCR_upright.png";
    pictureLabel = spoken("Closed circuit rebreather");
  } else if (tank.supplyType() != SupplyTypeOpenCircuit) {
    picture = "SCR_upright.png";
    pictureLabel = spoken("Semi-closed circuit rebreather");
  } else if (tank.doubleTanks()) {
    picture = "tank_upright_doubles.png";
    pictureLabel = spoken("Doubles");
  }
  tankImage.setImage(ui::imageNamed(picture));
  // The picture says what kind of tank it is; a single tank, the usual one, goes unsaid.
  cell.tagged(30)->setIsAccessibilityElement(!pictureLabel.empty());
  cell.tagged(30)->setAccessibilityLabel(pictureLabel);

  auto sac = surfaceAirConsumption(tank);
  const bool m = metric();
  const double factor = m ? 1 : kPsiPerBar;
  const std::string unit = foundation::localized(m ? "bar" : "psi"), unitSpoken = spoken(m ? "bar" : "p s i");
  auto pressure = [&](int tag, std::optional<double> value, const char* accessibility) {
    if (!value) return setText(label(tag), "", "");
    std::string n = zero(*value * factor);
    setText(label(tag), fmt("%@ %@", {n, unit}), fmt(spoken(accessibility), {n, unitSpoken}));
  };
  pressure(22, tank.startPressure(), "Starting pressure: %@ %@");
  pressure(23, tank.endingPressure(), "Ending pressure: %@ %@");
  if (tank.startPressure() && tank.endingPressure()) pressure(24, *tank.startPressure() - *tank.endingPressure(), "used: %@ %@");
  else setText(label(24), "", "");
  if (sac) {
    if (m) setText(label(25), fmt("%@ %@", {two(*sac), foundation::localized("l/m")}),
                   fmt(spoken("consumption rate: %@ %@"), {two(*sac), spoken("liters per minute")}));
    else setText(label(25), fmt("%@ %@", {two(*sac * kCubicFeetPerLitre), foundation::localized("ft³/min")}),
                 fmt(spoken("consumption rate: %@ %@"), {two(*sac * kCubicFeetPerLitre), spoken("cubic feet per minute")}));
  } else {
    setText(label(25), "", "");
  }
  const char* first = "tank_air_5_5.png";
  const char* second = "tank_air_1_5.png";
  if (!tank.percentO2() && !tank.percentHe()) {
    setText(label(26), "", "");
  } else {
    double o2 = tank.percentO2().value_or(0), he = tank.percentHe().value_or(0);
    if (o2 >= 20.999 && o2 <= 21.001 && he >= -0.001 && he <= 0.001) {
      std::string air = foundation::localized("Air", "AdditionalStrings");
      setText(label(26), air, fmt(spoken("Mix: %@"), {air}));
    } else if (he < -0.001 || he > 0.001) {
      setText(label(26), fmt("%@/%@", {one(o2), one(he)}), fmt(spoken("Mix: %@"), {fmt(spoken("Trimix %1$@ %2$@"), {one(o2), one(he)})}));
      first = "tank_trimix_5_5.png";
      second = "tank_trimix_1_5.png";
    } else {
      setText(label(26), fmt("%@%%", {one(o2)}), fmt(spoken("Mix: %@"), {fmt(spoken("Enriched Air Nitrox %@"), {one(o2)})}));
      first = "tank_nitrox_5_5.png";
      second = "tank_nitrox_1_5.png";
    }
  }
  static_cast<ui::ImageView*>(cell.tagged(28))->setImage(ui::imageNamed(first));
  static_cast<ui::ImageView*>(cell.tagged(29))->setImage(ui::imageNamed(second));
}

bool DiveDetailsController::canEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) {
  if (p.section != kTanks || !dive_) return false;
  int n = numberOfFurtherTanks();
  if (p.row < 1 || p.row > n) return false;
  if (dive_->hasProfile()) {
    if (!dive_->profile1Data()) logbook_->loadProfileDataForItem(*dive_);
    if ((*dive_->tanksUsed())[static_cast<size_t>(p.row - 1)]->tankDiveTime().value_or(0) > 0) return false;
  }
  return true;
}

ui::TableViewCellEditingStyle DiveDetailsController::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) {
  if (p.section == kTanks && p.row >= 1 && p.row <= numberOfFurtherTanks()) return ui::TableViewCellEditingStyle::Delete;
  return ui::TableViewCellEditingStyle::None;
}

void DiveDetailsController::commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style,
                                               const ui::IndexPath& p) {
  if (style != ui::TableViewCellEditingStyle::Delete || p.section != kTanks || !dive_) return;
  const int n = numberOfFurtherTanks();
  if (p.row < 1 || p.row > n) return;
  const int rowsBefore = numberOfRowsInSection(tableView, kTanks);
  auto tanks = *dive_->tanksUsed();
  auto removed = tanks[static_cast<size_t>(p.row - 1)];
  // The row goes only when the stored tank went.
  if (!logbook_->removeTankItem(removed)) {
    showWriteFailure(foundation::localized("The tank could not be removed."));
    return;
  }
  tanks.erase(tanks.begin() + (p.row - 1));
  // The profile's samples name their tank by id: the ids after it close up only when the
  // profile names none of them.
  bool recorded = false;
  if (dive_->hasProfile())
    for (size_t i = static_cast<size_t>(p.row - 1); i < tanks.size(); ++i) recorded = recorded || tanks[i]->tankDiveTime().value_or(0) > 0;
  if (!recorded) {
    int64_t id = removed->tankID().value_or(p.row);
    for (size_t i = static_cast<size_t>(p.row - 1); i < tanks.size(); ++i) tanks[i]->setTankID(id++);
  }
  dive_->setTanksUsed(tanks);
  if (!logbook_->updateDiveItemTanks(*dive_)) showWriteFailure(foundation::localized("The tanks could not be stored."));
  const int rowsAfter = numberOfRowsInSection(tableView, kTanks);
  tableView.beginUpdates();
  if (rowsAfter == rowsBefore) {
    std::vector<ui::IndexPath> paths;
    for (int r = p.row; r < rowsBefore; ++r) paths.push_back({kTanks, r});
    tableView.reloadRowsAtIndexPaths(paths, ui::TableViewRowAnimation::Top);
  } else {
    if (tanks.empty())
      if (auto cell = std::dynamic_pointer_cast<DiveDetailsCell>(tableView.cellForRowAtIndexPath({kTanks, 0})))
        populateTankCell(*cell, 0, *dive_);
    tableView.deleteRowsAtIndexPaths({p}, ui::TableViewRowAnimation::Top);
  }
  tableView.endUpdates();
}

void DiveDetailsController::openTank(int row) {
  int n = numberOfFurtherTanks();
  if (row < 0 || row > n + 1) return;
  auto editor = std::make_shared<TankDetailsController>(ui::TableViewStyle::Grouped);
  editor->setDive(dive_);
  editor->setStartEditing(startEditing_);
  if (row == 0) {
    editor->setTankOfInterest(TankDetailsController::kMainTank);
  } else if (row <= n) {
    editor->setTankOfInterest(row - 1);
    std::weak_ptr<DiveDetailsController> weak = sharedSelf<DiveDetailsController>(this);
    tankRemovedObserver_ = foundation::ScopedObserver(TankItemRemovedNotification, nullptr, [weak](const foundation::Notification& note) {
      auto details = weak.lock();
      auto tank = note.objectAs<TankItem>();
      if (details && tank) details->tankItemRemoved(tank->primaryKey());
    });
    if (auto* nav = navigationController()) nav->setDelegate(this);
  } else {
    editor->setTankOfInterest(TankDetailsController::kNewTank);
    editor->setStartEditing(true);
  }
  if (auto* nav = navigationController()) nav->pushViewController(editor, true);
}

void DiveDetailsController::tankItemRemoved(int64_t primaryKey) {
  auto* nav = navigationController();
  if (!nav) return;
  const auto& stack = nav->viewControllers();
  for (size_t i = 0; i + 1 < stack.size(); ++i) {
    if (stack[i].get() != this) continue;
    auto* editor = dynamic_cast<TankDetailsController*>(stack[i + 1].get());
    auto tank = editor ? editor->currentTankItemOrNil() : nullptr;
    if (tank && tank->primaryKey() == primaryKey) nav->popToViewController(this, false);
    return;
  }
}

void DiveDetailsController::willShowViewController(ui::NavigationController& nav, ui::ViewController& vc, bool) {
  if (&vc != this) return;
  tankRemovedObserver_.reset();
  if (nav.delegate() == this) nav.setDelegate(nullptr);
}

// --- Selecting ---

void DiveDetailsController::pushSection(std::shared_ptr<ui::ViewController> screen) {
  if (auto* nav = navigationController()) nav->pushViewController(std::move(screen), true);
}

void DiveDetailsController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  tableView.deselectRowAtIndexPath(p, true);
  if (!dive_) return;
  auto section = [this](auto screen) {
    screen->setDive(dive_);
    screen->setStartEditing(startEditing_);
    pushSection(screen);
  };
  switch (p.section) {
    case kOverview:
      if (p.row == 0) {
        auto editor = std::make_shared<NumberDateTimeController>("NumberDateTime");
        editor->setDive(dive_);
        pushSection(editor);
      } else if (p.row == 1) {
        locationObservers_.clear();
        if (!dive_->expandedLocationData()) logbook_->loadLocationDataForItem(*dive_);
        section(std::make_shared<LocationController>());
      } else if (p.row == 2) {
        section(std::make_shared<BuddiesController>(ui::TableViewStyle::Grouped));
      }
      return;
    case kMetrics:
      if (p.row == 0) {
        section(std::make_shared<BNDiveMetricsController>(ui::TableViewStyle::Grouped));
      } else if (p.row == 1) {
        if (!dive_->profile1Data()) logbook_->loadProfileDataForItem(*dive_);
        loadTanksIfNeeded();
        auto viewer = std::make_shared<DiveDetailsProfileController>();
        viewer->setTitle(localized("Profile"));
        viewer->setDive(dive_);
        viewer->setHidesBottomBarWhenPushed(true);
        pushSection(viewer);
      }
      return;
    case kTanks:
      openTank(p.row);
      return;
    case kEnvironment:
      if (p.row == 0) section(std::make_shared<DiveEnvironmentalAndGearController>(ui::TableViewStyle::Grouped));
      else if (p.row == 1) section(std::make_shared<DiveTypeController>(ui::TableViewStyle::Grouped));
      else if (p.row == 2) section(std::make_shared<EquipmentController>(ui::TableViewStyle::Grouped));
      else if (p.row == 3) section(std::make_shared<DiveOperatorAndTripController>(ui::TableViewStyle::Grouped));
      return;
    case kComments:
      if (p.row == 0) openComments();
      return;
    case kSignature: {
      if (p.row != 0) return;
      auto editor = std::make_shared<SignatureEditorController>("SignatureEditor");
      editor->setSignature(dive_->signature().value_or(""));
      editor->setTarget(sharedSelf<DiveDetailsController>(this), &DiveDetailsController::updateSignature,
                        &DiveDetailsController::cancelUpdateSignature);
      if (auto* nav = navigationController()) nav->presentViewController(std::make_shared<BNNavigationController>(editor), true);
      return;
    }
    default:
      return;
  }
}

// --- Comments and signature ---

void DiveDetailsController::showWriteFailure(const std::string& message) {
  ui::AlertView::make(foundation::localized("Failed to save dive."), message, nullptr, foundation::localized("Okay"))->show();
}

void DiveDetailsController::openComments() {
  auto editor = std::make_shared<DiveDetailsCommentsController>();
  editor->setComments(dive_->comments().value_or(""));
  editor->setTarget(sharedSelf<DiveDetailsController>(this), &DiveDetailsController::updateComments,
                    &DiveDetailsController::cancelUpdateComments);
  commentsStartedEditing_ = startEditing_ || trimmed(dive_->comments()).empty();
  editor->setEditing(commentsStartedEditing_);
  std::weak_ptr<DiveDetailsController> weak = sharedSelf<DiveDetailsController>(this);
  diveChangeObserver_ = foundation::ScopedObserver(DiveItemChangedNotification, nullptr, [weak](const foundation::Notification& n) {
    if (auto details = weak.lock()) details->diveItemChanged(n.objectAs<DiveItem>());
  });
  pushSection(editor);
}

void DiveDetailsController::updateComments(DiveDetailsCommentsController& editor) {
  diveChangeObserver_.reset();
  dive_->setComments(editor.comments());
  if (!logbook_->updateDiveItemValues(dive_)) {
    // The edit stays in the dive and on the screen, so the user can try again.
    showWriteFailure(foundation::localized("Your comments could not be saved. Please try again."));
    return;
  }
  if (commentsStartedEditing_)
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void DiveDetailsController::cancelUpdateComments(DiveDetailsCommentsController&) {
  diveChangeObserver_.reset();
  if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

void DiveDetailsController::diveItemChanged(const std::shared_ptr<DiveItem>& dive) {
  if (!dive || !dive_ || dive->primaryKey() != dive_->primaryKey()) return;
  auto* nav = navigationController();
  if (!nav) return;
  if (auto* comments = dynamic_cast<DiveDetailsCommentsController*>(nav->topViewController().get()))
    comments->setComments(dive_->comments().value_or(""));
}

void DiveDetailsController::updateSignature(SignatureEditorController& editor) {
  dive_->setSignature(editor.signature());
  if (!logbook_->updateDiveItemValues(dive_)) {
    showWriteFailure(foundation::localized("Your signature could not be saved. Please try again."));
    return;
  }
  if (auto* nav = navigationController()) nav->dismissViewControllerAnimated(true);
}

void DiveDetailsController::cancelUpdateSignature(SignatureEditorController&) {
  if (auto* nav = navigationController()) nav->dismissViewControllerAnimated(true);
}

bool DiveDetailsController::signatureIsEmpty() const { return !dive_ || dive_->signature().value_or("").empty(); }

bool DiveDetailsController::shouldShowMenuForRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) {
  return p.section == kSignature && p.row == 0 && !signatureIsEmpty();
}

bool DiveDetailsController::canPerformAction(ui::TableView&, const std::string& action, const ui::IndexPath& p) {
  return action == ui::kMenuActionCopy && p.section == kSignature && p.row == 0 && !signatureIsEmpty();
}

void DiveDetailsController::performAction(ui::TableView&, const std::string& action, const ui::IndexPath& p) {
  if (action != ui::kMenuActionCopy || p.section != kSignature || p.row != 0 || signatureIsEmpty()) return;
  const std::string& text = *dive_->signature();
  ui::Pasteboard::generalPasteboard().setData(foundation::Data(text.begin(), text.end()), kSignaturePasteboardType);
}
