#include "dives/BNDiveMetricsController.h"

#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/NavigationController.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "dives/DiveTextHelpers.h"
#include "editors/BNTimeWithSecondsEditorController.h"
#include "editors/DepthEditorController.h"
#include "editors/DiveNumberEditorController.h"
#include "editors/MultilineTextViewController.h"
#include "editors/NameEditorController.h"
#include "editors/PressureGroupEditorViewController.h"
#include "editors/SurfaceIntervalEditorController.h"
#include "editors/TemperatureEditorController.h"
#include "editors/TimeEditorController.h"
#include "editors/TypeAheadEditorController.h"
#include "shell/BNInsetLabel.h"
#include "shell/BNNavigationController.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/InfoTableViewCell.h"
#include "shell/InfoTableViewDoubleCell.h"
#include "shell/SettingsNotifications.h"

namespace {

constexpr const char* kAdditional = "AdditionalStrings";
constexpr double kTitleWidth = 145;
constexpr int64_t kLongestSuggestedInterval = 143999;  // under 100 days

std::string text(const char* key, bool additional = false) {
  return additional ? foundation::localized(key, kAdditional) : foundation::localized(key);
}
bool metric() { return foundation::UserDefaults::standard().boolForKey("MetricSystem?"); }
bool freeDiveMode() { return foundation::UserDefaults::standard().boolForKey("FreeDiveMode?"); }
std::string fmt(const std::string& f, std::vector<std::string> a) { return foundation::formatWithObjects(f, a); }

bool filled(const std::optional<std::string>& s) {
  return s && s->find_first_not_of(" \t\r\n") != std::string::npos;
}

struct RowTitle {
  const char* key;
  bool additional;
};
constexpr RowTitle kTitles[] = {{"repetitive dive", false}, {"repetitive dive #", true}, {"deco dive", false},
                                {"surface interval", false}, {"max depth", false},       {"dive time", false},
                                {"dive computer", false},    {"notes", true},            {"start pressure group", true},
                                {"altitude", false},         {"water temp", false},      {"air temp", false},
                                {"deco stops", false},       {"CNS", false}};

}  // namespace

BNDiveMetricsController::BNDiveMetricsController(ui::TableViewStyle style)
    : SectionEditorController(style, text("Tap Edit to add or change values"), false) {}

BNDiveMetricsController::~BNDiveMetricsController() = default;

bool BNDiveMetricsController::rowHasValue(int id) const {
  if (!dive_) return false;
  switch (id) {
    case kRepetitive:
    case kDeco: return true;
    case kRepetitiveNumber: return dive_->repetitiveDiveNumber().has_value();
    case kSurfaceInterval: return filled(dive_->surfaceInterval());
    case kMaxDepth: return dive_->diveDepth().has_value();
    case kDiveTime: return dive_->diveTime().has_value();
    case kDiveComputer: return filled(dive_->computerType());
    case kNotes: return filled(dive_->gas());
    case kPressureGroups: return filled(dive_->startPressureGroup()) || filled(dive_->endPressureGroup());
    case kAltitude: return filled(dive_->altitude());
    case kWaterTemp: return dive_->waterTemp().has_value();
    case kAirTemp: return dive_->airTemp().has_value();
    case kDecoStops: return filled(dive_->decoStops());
    case kCNS: return filled(dive_->CNS());
    default: return false;
  }
}

std::vector<int> BNDiveMetricsController::currentRows(bool editing) const {
  std::vector<int> rows{kRepetitive};
  if (editing || rowHasValue(kRepetitiveNumber)) rows.push_back(kRepetitiveNumber);
  rows.push_back(kDeco);
  for (int id = kSurfaceInterval; id < kRowCount; ++id)
    if (editing || rowHasValue(id)) rows.push_back(id);
  return rows;
}

std::string BNDiveMetricsController::textForRow(int id) const {
  if (!dive_) return {};
  const auto& nf = BentharNumberFormatter::zeroDecimalFormatter();
  auto temperature = [&](std::optional<double> c) -> std::string {
    if (!c) return "";
    return metric() ? fmt("%@ %@", {nf.stringFromNumber(*c), text("°C")}) : fmt("%@ %@", {nf.stringFromNumber(*c * 1.8 + 32), text("°F")});
  };
  switch (id) {
    case kRepetitiveNumber:
      return dive_->repetitiveDiveNumber()
                 ? BentharNumberFormatter::decimalStyleFormatter().stringFromNumber(static_cast<double>(*dive_->repetitiveDiveNumber()))
                 : "";
    case kSurfaceInterval: return dive_->surfaceInterval().value_or("");
    case kMaxDepth: {
      if (!dive_->diveDepth()) return "";
      double m = *dive_->diveDepth();
      return metric() ? fmt("%@%@", {BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(m), text("m")})
                      : fmt("%@ %@", {nf.stringFromNumber(m * 3.28084), text("ft")});
    }
    case kDiveTime:
      if (!dive_->diveTime()) return "";
      return freeDiveMode() ? DiveTextHelpers::timeWithSecondsFromNumber(*dive_->diveTime())
                            : fmt("%@ %@", {nf.stringFromNumber(*dive_->diveTime()), text("min")});
    case kDiveComputer: return dive_->computerType().value_or("");
    case kNotes: return dive_->gas().value_or("");
    case kPressureGroups: return dive_->startPressureGroup().value_or("") + " " + dive_->endPressureGroup().value_or("");
    case kAltitude: return dive_->altitude().value_or("");
    case kWaterTemp: return temperature(dive_->waterTemp());
    case kAirTemp: return temperature(dive_->airTemp());
    case kDecoStops: return dive_->decoStops().value_or("");
    case kCNS: return dive_->CNS().value_or("");
    default: return "";
  }
}

// --- View life ---

void BNDiveMetricsController::viewDidLoad() {
  loadSectionTable(text("Dive Metrics"));
  if (!startEditing_) {
    auto viewing = currentRows(false);
    bool depthAndTime = dive_ && dive_->diveDepth() && dive_->diveTime();
    startEditing_ = viewing.size() < 3 || (viewing.size() <= 4 && depthAndTime);
  }
  std::weak_ptr<BNDiveMetricsController> weak = sharedSelf<BNDiveMetricsController>(this);
  auto rebuild = [weak](const foundation::Notification&) {
    if (auto screen = weak.lock()) screen->rebuildAndReload();
  };
  observers_.emplace_back(MeasurementSystemChangedNotification, nullptr, rebuild);
  observers_.emplace_back(FreeDiveModeChangedNotification, nullptr, rebuild);
  diveChangeObserver_ = foundation::ScopedObserver(DiveItemChangedNotification, nullptr, [weak](const foundation::Notification& n) {
    auto screen = weak.lock();
    auto changed = n.objectAs<DiveItem>();
    if (screen && changed && screen->dive_ && changed->primaryKey() == screen->dive_->primaryKey()) screen->rebuildAndReload();
  });
}

void BNDiveMetricsController::viewWillAppear(bool animated) {
  if (beginStartEditing(animated)) navigationItem()->setHidesBackButton(true, animated);
  ui::TableViewController::viewWillAppear(animated);
  localeObserver_ = observeLocaleChanges(sharedSelf<BNDiveMetricsController>(this), &BNDiveMetricsController::refreshLocaleRows);
}

void BNDiveMetricsController::viewWillDisappear(bool animated) {
  localeObserver_.reset();
  ui::TableViewController::viewWillDisappear(animated);
}

void BNDiveMetricsController::refreshLocaleRows() {
  for (const auto& path : tableView()->indexPathsForVisibleRows()) {
    if (path.row < 0 || static_cast<size_t>(path.row) >= currentRowList_.size()) continue;
    int id = currentRowList_[static_cast<size_t>(path.row)];
    if (id != kMaxDepth && id != kDiveTime && id != kWaterTemp && id != kAirTemp) continue;
    if (auto* cell = dynamic_cast<InfoTableViewCell*>(tableView()->cellForRowAtIndexPath(path).get()))
      cell->setContents(textForRow(id));
  }
}

// --- Modes ---

void BNDiveMetricsController::setEditing(bool editing, bool animated) {
  if (storeOrLeaveForMode(editing)) return;
  navigationItem()->setHidesBackButton(editing, animated);
  changeRowsForMode(editing, animated);
}

void BNDiveMetricsController::restyleRowForMode(ui::TableViewCell& cell, int id, bool editing) {
  if (id != kRepetitive && id != kDeco) SectionEditorController::restyleRowForMode(cell, id, editing);
}

bool BNDiveMetricsController::updateDatabase() {
  if (!dive_) return true;
  diveChangeObserver_.reset();
  bool stored = DivesData::sharedLogbook().updateDiveItemValues(dive_);
  std::weak_ptr<BNDiveMetricsController> weak = sharedSelf<BNDiveMetricsController>(this);
  diveChangeObserver_ = foundation::ScopedObserver(DiveItemChangedNotification, nullptr, [weak](const foundation::Notification& n) {
    auto screen = weak.lock();
    auto changed = n.objectAs<DiveItem>();
    if (screen && changed && screen->dive_ && changed->primaryKey() == screen->dive_->primaryKey()) screen->rebuildAndReload();
  });
  // The edits stay in the dive, so a later save can still write them.
  if (!stored)
    ui::AlertView::make(text("Failed to save dive."), text("The dive metrics could not be saved. Please try again."), nullptr,
                        text("Okay"))
        ->show();
  return stored;
}

void BNDiveMetricsController::repetitiveSwitched(ui::Switch& sender) {
  dive_->setRepetitive(sender.isOn());
  if (auto cell = tableView()->cellForRowAtIndexPath({0, 0}))
    if (auto* shown = dynamic_cast<ui::Switch*>(cell->accessoryView().get())) shown->setOn(sender.isOn());
}

void BNDiveMetricsController::decoSwitched(ui::Switch& sender) {
  dive_->setDeco(sender.isOn());
  auto it = std::find(currentRowList_.begin(), currentRowList_.end(), static_cast<int>(kDeco));
  int row = it == currentRowList_.end() ? 2 : static_cast<int>(it - currentRowList_.begin());
  if (auto cell = tableView()->cellForRowAtIndexPath({0, row}))
    if (auto* shown = dynamic_cast<ui::Switch*>(cell->accessoryView().get())) shown->setOn(sender.isOn());
}

// --- Table ---

int BNDiveMetricsController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(currentRowList_.size()); }

double BNDiveMetricsController::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  if (p.row < 0 || static_cast<size_t>(p.row) >= currentRowList_.size()) return 44;
  const int id = currentRowList_[static_cast<size_t>(p.row)];
  if (id == kPressureGroups) return 66;
  if (id == kRepetitive || id == kDeco) return 44;
  // A long value (a dive computer's model, the deco stops) wraps and grows its row.
  const bool editing = tableView.isEditing();
  return InfoTableViewCell::rowHeightForContents(textForRow(id), tableView.bounds().width(), kTitleWidth,
                                                 editing ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                                         : ui::TableViewCellAccessoryType::None,
                                                 editing);
}

std::shared_ptr<ui::TableViewCell> BNDiveMetricsController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  int id = p.row >= 0 && static_cast<size_t>(p.row) < currentRowList_.size() ? currentRowList_[static_cast<size_t>(p.row)] : -1;
  const bool editing = tableView.isEditing();
  auto reset = [editing](ui::TableViewCell& cell) {
    cell.setAccessoryView(nullptr);
    cell.setEditingAccessoryView(nullptr);
    cell.setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell.setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell.setSelectionStyle(editing ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
  };
  if (id == kPressureGroups) {
    auto cell = std::dynamic_pointer_cast<InfoTableViewDoubleCell>(tableView.dequeueReusableCellWithIdentifier("DiveMetricsDoubleCell"));
    if (!cell) {
      cell = std::make_shared<InfoTableViewDoubleCell>(ui::TableViewCellStyle::Default, "DiveMetricsDoubleCell");
      cell->setTitleWidth(kTitleWidth);
    }
    reset(*cell);
    cell->setTitle1(text("start pressure group", true));
    cell->setTitle2(text("end pressure group", true));
    cell->setContents1(dive_ ? dive_->startPressureGroup().value_or("") : "");
    cell->setContents2(dive_ ? dive_->endPressureGroup().value_or("") : "");
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(tableView.dequeueReusableCellWithIdentifier("DiveMetricsStdCell"));
  if (!cell) {
    cell = std::make_shared<InfoTableViewCell>(ui::TableViewCellStyle::Default, "DiveMetricsStdCell");
    cell->setTitleWidth(kTitleWidth);
  }
  reset(*cell);
  if (id < 0) return cell;
  cell->setTitle(text(kTitles[id].key, kTitles[id].additional));
  if (id == kRepetitive || id == kDeco) {
    bool on = dive_ && (id == kRepetitive ? dive_->repetitive() : dive_->deco());
    cell->setContents(std::string());
    auto shown = std::make_shared<ui::Switch>();
    shown->setOn(on);
    shown->setEnabled(false);
    auto editable = std::make_shared<ui::Switch>();
    editable->setOn(on);
    std::weak_ptr<BNDiveMetricsController> weak = sharedSelf<BNDiveMetricsController>(this);
    auto handler = id == kRepetitive ? &BNDiveMetricsController::repetitiveSwitched : &BNDiveMetricsController::decoSwitched;
    editable->addTarget(ui::Control::Action(weak, [weak, handler](ui::Control& sender) {
                          auto screen = weak.lock();
                          auto* control = dynamic_cast<ui::Switch*>(&sender);
                          if (screen && control) ((*screen).*handler)(*control);
                        }),
                        ui::ControlEvent::ValueChanged);
    cell->setAccessoryView(shown);
    cell->setEditingAccessoryView(editable);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
  }
  cell->setContents(textForRow(id));
  if (id == kSurfaceInterval)
    cell->contentsLabel()->setAccessibilityLabel(DiveTextHelpers::accessibilityDaysHoursMinutesFromNumber(
        DiveTextHelpers::numberFromSurfaceInterval(dive_ ? dive_->surfaceInterval().value_or("") : "")));
  return cell;
}

ui::TableViewCellEditingStyle BNDiveMetricsController::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) {
  if (p.row < 0 || static_cast<size_t>(p.row) >= currentRowList_.size()) return ui::TableViewCellEditingStyle::None;
  int id = currentRowList_[static_cast<size_t>(p.row)];
  if (id == kRepetitive || id == kDeco) return ui::TableViewCellEditingStyle::None;
  return rowHasValue(id) ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::Insert;
}

void BNDiveMetricsController::commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& p) {
  if (p.row < 0 || static_cast<size_t>(p.row) >= currentRowList_.size() || !dive_) return;
  int id = currentRowList_[static_cast<size_t>(p.row)];
  if (style == ui::TableViewCellEditingStyle::Insert) {
    didSelectRowAtIndexPath(tableView, p);
    return;
  }
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  switch (id) {
    case kRepetitiveNumber: dive_->setRepetitiveDiveNumber(std::nullopt); break;
    case kSurfaceInterval: dive_->setSurfaceInterval(std::string()); break;
    case kMaxDepth: dive_->setDiveDepth(0.0); break;
    case kDiveTime: dive_->setDiveTime(0.0); break;
    case kDiveComputer: dive_->setComputerType(std::string()); break;
    case kNotes: dive_->setGas(std::string()); break;
    case kPressureGroups:
      dive_->setStartPressureGroup(std::nullopt);
      dive_->setEndPressureGroup(std::nullopt);
      break;
    case kAltitude: dive_->setAltitude(std::string()); break;
    case kWaterTemp: dive_->setWaterTemp(std::nullopt); break;
    case kAirTemp: dive_->setAirTemp(std::nullopt); break;
    case kDecoStops: dive_->setDecoStops(std::string()); break;
    case kCNS: dive_->setCNS(std::nullopt); break;
    default: return;
  }
  tableView.reloadData();
}

void BNDiveMetricsController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  tableView.deselectRowAtIndexPath(p, true);
  if (!tableView.isEditing() || p.row < 0 || static_cast<size_t>(p.row) >= currentRowList_.size()) return;
  int id = currentRowList_[static_cast<size_t>(p.row)];
  if (id == kRepetitive || id == kDeco) return;
  openEditor(id);
}

// --- Suggestions ---

std::shared_ptr<DiveItem> BNDiveMetricsController::diveBeforeDive() {
  if (!dive_) return nullptr;
  auto& logbook = DivesData::sharedLogbook();
  auto* list = logbook.diveList();
  if (!list) return nullptr;
  for (size_t i = 0; i < list->size(); ++i) {
    if ((*list)[i]->primaryKey() != dive_->primaryKey()) continue;
    if (i == 0) return nullptr;
    auto before = (*list)[i - 1];
    if (!before->baseDataLoaded()) logbook.loadBasicDataForDiveItem(*before);
    // Its repetitive number is an expanded field, which a list entry has not read yet.
    if (!before->expanded()) logbook.loadExpandedDataForItem(*before);
    return before;
  }
  return nullptr;
}

std::optional<int64_t> BNDiveMetricsController::suggestedRepetitiveDiveNumber() {
  if (dive_->repetitiveDiveNumber()) return dive_->repetitiveDiveNumber();
  if (!dive_->repetitive()) return 1;
  auto before = diveBeforeDive();
  if (before && before->repetitiveDiveNumber()) return *before->repetitiveDiveNumber() + 1;
  return 2;
}

int64_t BNDiveMetricsController::suggestedSurfaceInterval() {
  if (!dive_->diveDate() || !dive_->entryTime() || filled(dive_->surfaceInterval()))
    return DiveTextHelpers::numberFromSurfaceInterval(dive_->surfaceInterval().value_or(""));
  auto before = diveBeforeDive();
  if (!before || !before->diveDate() || !before->entryTime() || !before->diveTime()) return 0;
  double end = before->diveDate()->timeIntervalSince1970() + before->entryTime()->timeIntervalSince1970() + *before->diveTime() * 60;
  double start = dive_->diveDate()->timeIntervalSince1970() + dive_->entryTime()->timeIntervalSince1970();
  auto minutes = static_cast<int64_t>(std::trunc((start - end) / 60));
  return minutes >= 0 && minutes <= kLongestSuggestedInterval ? minutes : 0;
}

double BNDiveMetricsController::suggestedTemperature(int id) const {
  auto value = id == kWaterTemp ? dive_->waterTemp() : dive_->airTemp();
  if (value) return *value;
  if (id == kWaterTemp) return metric() ? 26 : 26.666666;  // 80 °F
  return metric() ? 30 : 29.444444;                          // 85 °F
}

// --- Editors ---

void BNDiveMetricsController::openEditor(int id) {
  auto self = sharedSelf<BNDiveMetricsController>(this);
  using M = BNDiveMetricsController;
  switch (id) {
    case kRepetitiveNumber: {
      auto e = std::make_shared<DiveNumberEditorController>("PickerView");
      e->setNumberOfComponents(3);
      e->setDiveNumber(suggestedRepetitiveDiveNumber());
      e->setTitle(text("Repetitive Dive #", true));
      e->setTarget(self, &M::updateRepetitiveDiveNumber, &M::commonCancelAction<DiveNumberEditorController>);
      return presentEditor(e);
    }
    case kSurfaceInterval: {
      auto e = std::make_shared<SurfaceIntervalEditorController>("PickerView");
      e->setSurfaceInterval(suggestedSurfaceInterval());
      e->setTitle(text("Surface Interval", true));
      e->setTarget(self, &M::updateSurfaceInterval, &M::commonCancelAction<SurfaceIntervalEditorController>);
      return presentEditor(e);
    }
    case kMaxDepth: {
      auto e = std::make_shared<DepthEditorController>("PickerView");
      e->setDepth(dive_->diveDepth());
      e->setTitle(text("Max Depth", true));
      e->setTarget(self, &M::updateMaxDepth, &M::commonCancelAction<DepthEditorController>);
      return presentEditor(e);
    }
    case kDiveTime:
      if (freeDiveMode()) {
        auto e = std::make_shared<BNTimeWithSecondsEditorController>("PickerView");
        e->setTime(dive_->diveTime());
        e->setTitle(text("Dive Time", true));
        e->setTarget(self, &M::updateDiveTimeWithSeconds, &M::commonCancelAction<BNTimeWithSecondsEditorController>);
        return presentEditor(e);
      } else {
        auto e = std::make_shared<TimeEditorController>("DateTimePickerView");
        e->setTime(dive_->diveTime());
        e->setTitle(text("Dive Time", true));
        e->setTarget(self, &M::updateDiveTime, &M::commonCancelAction<TimeEditorController>);
        return presentEditor(e);
      }
    case kDiveComputer: {
      auto e = std::make_shared<DiveComputerEditorOrPickerController>("NameEditorOrPicker");
      e->setDiveComputer(dive_->computerType());
      e->setTitle(text("Dive Computer", true));
      e->setTarget(self, &M::updateDiveComputer, &M::commonCancelAction<DiveComputerEditorOrPickerController>);
      return presentEditor(e);
    }
    case kNotes:
    case kDecoStops: {
      std::shared_ptr<MultilineTextViewController> e;
      if (id == kNotes) e = std::make_shared<GasEditorController>("MultilineTextEditor");
      else e = std::make_shared<DecoStopsEditorController>("MultilineTextEditor");
      e->setText((id == kNotes ? dive_->gas() : dive_->decoStops()).value_or(""));
      e->setTitle(text(id == kNotes ? "Notes" : "Deco Stops", true));
      e->setTarget(self, id == kNotes ? &M::updateGas : &M::updateDecoStops, &M::commonCancelAction<MultilineTextViewController>);
      return presentEditor(e);
    }
    case kPressureGroups: {
      auto e = std::make_shared<PressureGroupEditorViewController>("PressureGroupEditor");
      e->setStartPressureGroup(dive_->startPressureGroup());
      e->setEndPressureGroup(dive_->endPressureGroup());
      e->setTitle(text("Pressure Groups", true));
      e->setTarget(self, &M::updatePressureGroups, &M::commonCancelAction<PressureGroupEditorViewController>);
      return presentEditor(e);
    }
    case kAltitude: {
      auto e = std::make_shared<AltitudeEditorOrPickerController>("NameEditorOrPicker");
      e->setAltitude(dive_->altitude());
      e->setTitle(text("Altitude", true));
      e->setTarget(self, &M::updateAltitude, &M::commonCancelAction<AltitudeEditorOrPickerController>);
      return presentEditor(e);
    }
    case kWaterTemp:
    case kAirTemp: {
      auto e = std::make_shared<TemperatureEditorController>("PickerView");
      e->setTemperature(suggestedTemperature(id));
      e->setTitle(text(id == kWaterTemp ? "Water Temp" : "Air Temp"));
      e->setTarget(self, id == kWaterTemp ? &M::updateWaterTemperature : &M::updateAirTemperature,
                   &M::commonCancelAction<TemperatureEditorController>);
      return presentEditor(e);
    }
    case kCNS: {
      auto e = std::make_shared<NameEditorController>("NameEditor");
      e->setName(dive_->CNS());
      e->setAllowEmptyName(true);
      e->setPlaceholder(text("CNS"));
      e->setKeyboardType(ui::KeyboardType::NumbersAndPunctuation);
      e->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
      e->setAutocorrectionType(ui::TextAutocorrectionType::No);
      e->setTitle(text("Edit CNS"));
      e->setTarget(self, &M::updateCNS, &M::commonCancelAction<NameEditorController>);
      return presentEditor(e);
    }
    default:
      return;
  }
}

void BNDiveMetricsController::updateRepetitiveDiveNumber(DiveNumberEditorController& e) {
  dive_->setRepetitiveDiveNumber(e.updatedDiveNumber());
  reloadAfterEditor();
}
void BNDiveMetricsController::updateSurfaceInterval(SurfaceIntervalEditorController& e) {
  dive_->setSurfaceInterval(DiveTextHelpers::surfaceIntervalFromNumber(e.updatedSurfaceInterval().value_or(0)));
  reloadAfterEditor();
}
void BNDiveMetricsController::updateMaxDepth(DepthEditorController& e) {
  dive_->setDiveDepth(e.updatedDepth());
  reloadAfterEditor();
}
void BNDiveMetricsController::updateDiveTime(TimeEditorController& e) {
  dive_->setDiveTime(e.updatedTime());
  reloadAfterEditor();
}
void BNDiveMetricsController::updateDiveTimeWithSeconds(BNTimeWithSecondsEditorController& e) {
  dive_->setDiveTime(e.updatedTime());
  reloadAfterEditor();
}
void BNDiveMetricsController::updateDiveComputer(DiveComputerEditorOrPickerController& e) {
  dive_->setComputerType(e.updatedDiveComputer());
  reloadAfterEditor();
}
void BNDiveMetricsController::updateGas(MultilineTextViewController& e) {
  dive_->setGas(e.updatedText());
  reloadAfterEditor();
}
void BNDiveMetricsController::updatePressureGroups(PressureGroupEditorViewController& e) {
  dive_->setStartPressureGroup(e.updatedStartPressureGroup());
  dive_->setEndPressureGroup(e.updatedEndPressureGroup());
  reloadAfterEditor();
}
void BNDiveMetricsController::updateAltitude(AltitudeEditorOrPickerController& e) {
  dive_->setAltitude(e.updatedAltitude());
  reloadAfterEditor();
}
void BNDiveMetricsController::updateWaterTemperature(TemperatureEditorController& e) {
  dive_->setWaterTemp(e.updatedTemperature());
  reloadAfterEditor();
}
void BNDiveMetricsController::updateAirTemperature(TemperatureEditorController& e) {
  dive_->setAirTemp(e.updatedTemperature());
  reloadAfterEditor();
}
void BNDiveMetricsController::updateDecoStops(MultilineTextViewController& e) {
  dive_->setDecoStops(e.updatedText());
  reloadAfterEditor();
}
void BNDiveMetricsController::updateCNS(NameEditorController& e) {
  dive_->setCNS(e.updatedName());
  reloadAfterEditor();
}
