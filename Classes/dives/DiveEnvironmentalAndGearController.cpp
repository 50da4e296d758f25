#include "dives/DiveEnvironmentalAndGearController.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/NavigationController.h"
#include "database/DiveItem.h"
#include "database/DiveSiteItem.h"
#include "database/DivesData.h"
#include "editors/EntryTypeEditorController.h"
#include "editors/RatingEditorController.h"
#include "editors/TemperatureEditorController.h"
#include "editors/TypeAheadEditorController.h"
#include "editors/VisibilityTypeEditorController.h"
#include "editors/WaterTypeEditorController.h"
#include "editors/WeightEditorController.h"
#include "shell/BNInsetLabel.h"
#include "shell/BNNavigationController.h"
#include "shell/BNTabBarController.h"
#include "shell/BentharNumberFormatter.h"
#include "shell/ControllerActions.h"
#include "shell/InfoTableViewCell.h"
#include "shell/InfoTableViewDoubleCell.h"
#include "shell/SettingsNotifications.h"

namespace {

constexpr double kTitleWidth = 130;
constexpr int kStars = 5;

std::string text(const char* key) { return foundation::localized(key); }
bool metric() { return foundation::UserDefaults::standard().boolForKey("MetricSystem?"); }
std::string fmt(const std::string& f, std::vector<std::string> a) { return foundation::formatWithObjects(f, a); }

// Trimmed of spaces and tabs only, as the platform's white-space set holds no line breaks.
bool filled(const std::optional<std::string>& s) { return s && s->find_first_not_of(" \t") != std::string::npos; }
std::optional<std::string> filledOrNone(const std::optional<std::string>& s) { return filled(s) ? s : std::nullopt; }

constexpr const char* kTitles[] = {"weather",  "visibility", "rating",     "water type", "weight", "dive suit",
                                   "entry type", "air temp", "water temp", "current",    "surface"};

}  // namespace

DiveEnvironmentalAndGearController::DiveEnvironmentalAndGearController(ui::TableViewStyle style)
    : SectionEditorController(style, text("Tap Edit to add or change values"), true) {}

DiveEnvironmentalAndGearController::~DiveEnvironmentalAndGearController() = default;

int DiveEnvironmentalAndGearController::kindAt(int row) const {
  return row >= 0 && static_cast<size_t>(row) < currentRowList_.size() ? currentRowList_[static_cast<size_t>(row)] : -1;
}

bool DiveEnvironmentalAndGearController::rowHasValue(int kind) const {
  if (!dive_) return false;
  switch (kind) {
    case kWeather: return filled(dive_->weather());
    case kVisibility: return dive_->visibility() != 0 || filled(dive_->horizontalVisibility()) || filled(dive_->verticalVisibility());
    case kRating: return dive_->rating().has_value();
    case kWaterType: return dive_->waterType() != 0;
    case kWeight: return dive_->weight().has_value();
    case kDiveSuit: return filled(dive_->diveSuit());
    case kEntryType: return dive_->entryType() != 0;
    case kAirTemp: return dive_->airTemp().has_value();
    case kWaterTemp: return dive_->waterTemp().has_value();
    case kCurrent: return filled(dive_->uwCurrent());
    case kSurface: return filled(dive_->surfaceConditions());
    default: return false;
  }
}

std::vector<int> DiveEnvironmentalAndGearController::currentRows(bool editing) const {
  std::vector<int> rows;
  for (int kind = 0; kind < kRowCount; ++kind)
    if (editing || rowHasValue(kind)) rows.push_back(kind);
  return rows;
}

std::string DiveEnvironmentalAndGearController::visibilityText(const char* format) const {
  bool horizontal = filled(dive_->horizontalVisibility());
  int32_t code = dive_->visibility();
  if (horizontal && code != 0) return fmt(format, {*dive_->horizontalVisibility(), DiveItem::stringForVisibilityType(code)});
  if (horizontal) return *dive_->horizontalVisibility();
  if (code != 0) return DiveItem::stringForVisibilityType(code);
  return "";
}

std::string DiveEnvironmentalAndGearController::textForRow(int kind) const {
  if (!dive_) return {};
  const auto& zero = BentharNumberFormatter::zeroDecimalFormatter();
  auto temperature = [&](std::optional<double> c) -> std::string {
    if (!c) return "";
    return metric() ? fmt("%@ %@", {zero.stringFromNumber(*c), text("°C")}) : fmt("%@ %@", {zero.stringFromNumber(*c * 1.8 + 32), text("°F")});
  };
  switch (kind) {
    case kWeather: return dive_->weather().value_or("");
    case kVisibility: return visibilityText("%@\n(%@)");
    case kRating: {
      auto rating = dive_->rating();
      if (!rating) return fmt("%@%@%@%@%@", std::vector<std::string>(kStars, text("empty star")));
      int64_t n = std::clamp<int64_t>(*rating, 0, kStars);
      std::string stars;
      for (int64_t i = 0; i < n; ++i) stars += text("filled star");
      for (int64_t i = n; i < kStars; ++i) stars += text("empty star");
      return stars;
    }
    case kWaterType: return dive_->waterType() != 0 ? DiveItem::stringForWaterType(dive_->waterType()) : "";
    case kWeight:
      if (!dive_->weight()) return "";
      return metric() ? fmt("%@ %@", {BentharNumberFormatter::oneDecimalFormatter().stringFromNumber(*dive_->weight()), text("kg")})
                      : fmt("%@ %@", {zero.stringFromNumber(*dive_->weight() * 2.2046225), text("lbs")});
    case kDiveSuit: return dive_->diveSuit().value_or("");
    case kEntryType: return dive_->entryType() != 0 ? DiveItem::stringForEntryType(dive_->entryType()) : "";
    case kAirTemp: return temperature(dive_->airTemp());
    case kWaterTemp: return temperature(dive_->waterTemp());
    case kCurrent: return dive_->uwCurrent().value_or("");
    case kSurface: return dive_->surfaceConditions().value_or("");
    default: return "";
  }
}

// --- View life ---

void DiveEnvironmentalAndGearController::viewDidLoad() {
  loadSectionTable(text("Environment"));
  // A dive without environment data opens straight into editing.
  if (!startEditing_ && currentRowList_.empty()) startEditing_ = true;
  std::weak_ptr<DiveEnvironmentalAndGearController> weak = sharedSelf<DiveEnvironmentalAndGearController>(this);
  measurementObserver_ = foundation::ScopedObserver(MeasurementSystemChangedNotification, nullptr, [weak](const foundation::Notification&) {
    if (auto screen = weak.lock()) screen->rebuildAndReload();
  });
  observeDive();
}

void DiveEnvironmentalAndGearController::observeDive() {
  std::weak_ptr<DiveEnvironmentalAndGearController> weak = sharedSelf<DiveEnvironmentalAndGearController>(this);
  diveChangeObserver_ = foundation::ScopedObserver(DiveItemChangedNotification, nullptr, [weak](const foundation::Notification& n) {
    auto screen = weak.lock();
    auto changed = n.objectAs<DiveItem>();
    if (screen && changed && screen->dive_ && changed->primaryKey() == screen->dive_->primaryKey()) screen->rebuildAndReload();
  });
}

void DiveEnvironmentalAndGearController::viewWillAppear(bool animated) {
  if (beginStartEditing(false)) {
    footerLabel().setHidden(true);
    navigationItem()->setHidesBackButton(true, true);
  }
  ui::TableViewController::viewWillAppear(animated);
  localeObserver_ = observeLocaleChanges(sharedSelf<DiveEnvironmentalAndGearController>(this), &DiveEnvironmentalAndGearController::refreshLocaleRows);
}

void DiveEnvironmentalAndGearController::viewWillDisappear(bool animated) {
  localeObserver_.reset();
  ui::TableViewController::viewWillDisappear(animated);
}

bool DiveEnvironmentalAndGearController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const {
  return BNTabBarController::autorotationFlag();
}

void DiveEnvironmentalAndGearController::refreshLocaleRows() {
  for (const auto& path : tableView()->indexPathsForVisibleRows()) {
    if (path.section != 0) continue;
    int kind = kindAt(path.row);
    if (kind != kWeight && kind != kAirTemp && kind != kWaterTemp) continue;
    if (auto* cell = dynamic_cast<InfoTableViewCell*>(tableView()->cellForRowAtIndexPath(path).get())) cell->setContents(textForRow(kind));
  }
}

// --- Modes ---

void DiveEnvironmentalAndGearController::setEditing(bool editing, bool animated) {
  if (!editing) {
    bool stored = updateDatabase();
    if (startEditing_) {
      // A failed store keeps the one-shot screen open and editing, so nothing is left behind unstored.
      if (!stored) return;
      footerLabel().setHidden(false);
      if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
      return;
    }
    navigationItem()->setHidesBackButton(false, animated);
  } else {
    navigationItem()->setHidesBackButton(true, true);
  }
  footerLabel().setHidden(editing);
  changeRowsForMode(editing, animated);
}

bool DiveEnvironmentalAndGearController::updateDatabase() {
  if (!dive_) return true;
  diveChangeObserver_.reset();
  bool stored = DivesData::sharedLogbook().updateDiveItemValues(dive_);
  if (isViewLoaded()) observeDive();
  // The edits stay in the dive, marked, so the next store still writes them.
  if (!stored)
    ui::AlertView::make(text("Failed to save dive."), text("The environment and gear values could not be saved. Please try again."),
                        nullptr, text("Okay"))
        ->show();
  return stored;
}

// --- Table ---

int DiveEnvironmentalAndGearController::numberOfRowsInSection(ui::TableView&, int section) {
  return section == 0 ? static_cast<int>(currentRowList_.size()) : 0;
}

bool DiveEnvironmentalAndGearController::hasDoubleVisibilityRow(int kind) const {
  return kind == kVisibility && dive_ && filled(dive_->verticalVisibility());
}

double DiveEnvironmentalAndGearController::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  const int kind = kindAt(p.row);
  if (hasDoubleVisibilityRow(kind)) return 66;
  // A long weather, suit or surface text shows whole, also where the editing controls narrow it.
  const bool editing = tableView.isEditing();
  return InfoTableViewCell::rowHeightForContents(textForRow(kind), tableView.bounds().width(), kTitleWidth,
                                                 editing ? ui::TableViewCellAccessoryType::DisclosureIndicator
                                                         : ui::TableViewCellAccessoryType::None,
                                                 editing);
}

std::shared_ptr<ui::TableViewCell> DiveEnvironmentalAndGearController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  int kind = kindAt(p.row);
  const bool editing = tableView.isEditing();
  auto reset = [editing](ui::TableViewCell& cell) {
    cell.setAccessoryView(nullptr);
    cell.setEditingAccessoryView(nullptr);
    cell.setAccessoryType(ui::TableViewCellAccessoryType::None);
    cell.setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell.setSelectionStyle(editing ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
  };
  if (hasDoubleVisibilityRow(kind)) {
    auto cell = std::dynamic_pointer_cast<InfoTableViewDoubleCell>(tableView.dequeueReusableCellWithIdentifier("EnvironmentAndGearDoubleCell"));
    if (!cell) {
      cell = std::make_shared<InfoTableViewDoubleCell>(ui::TableViewCellStyle::Default, "EnvironmentAndGearDoubleCell");
      cell->setTitleWidth(kTitleWidth);
    }
    reset(*cell);
    cell->setTitle1(text("visibility"));
    cell->setContents1(visibilityText("%@ (%@)"));
    cell->setTitle2(foundation::localized("(vertical)", "AdditionalStrings"));
    cell->setContents2(dive_->verticalVisibility().value_or(""));
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(tableView.dequeueReusableCellWithIdentifier("EnvironmentAndGearCell"));
  if (!cell) {
    cell = std::make_shared<InfoTableViewCell>(ui::TableViewCellStyle::Default, "EnvironmentAndGearCell");
    cell->setTitleWidth(kTitleWidth);
  }
  reset(*cell);
  cell->setTitle(kind >= 0 && kind < kRowCount ? text(kTitles[kind]) : std::string());
  cell->setContents(textForRow(kind));
  return cell;
}

ui::TableViewCellEditingStyle DiveEnvironmentalAndGearController::editingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath& p) {
  int kind = kindAt(p.row);
  if (kind < 0) return ui::TableViewCellEditingStyle::None;
  return rowHasValue(kind) ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::Insert;
}

void DiveEnvironmentalAndGearController::commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& p) {
  int kind = kindAt(p.row);
  if (kind < 0 || !dive_) return;
  if (style == ui::TableViewCellEditingStyle::Insert) {
    didSelectRowAtIndexPath(tableView, p);
    return;
  }
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  switch (kind) {
    case kWeather: dive_->setWeather(std::string()); break;
    case kVisibility:
      dive_->setVisibility(VisibilityTypeNone);
      dive_->setHorizontalVisibility(std::nullopt);
      dive_->setVerticalVisibility(std::nullopt);
      break;
    case kRating: dive_->setRating(std::nullopt); break;
    case kWaterType: dive_->setWaterType(static_cast<WaterType>(0)); break;
    case kWeight: dive_->setWeight(std::nullopt); break;
    case kDiveSuit: dive_->setDiveSuit(std::string()); break;
    case kEntryType: dive_->setEntryType(EntryTypeNone); break;
    case kAirTemp: dive_->setAirTemp(std::nullopt); break;
    case kWaterTemp: dive_->setWaterTemp(std::nullopt); break;
    case kCurrent: dive_->setUwCurrent(std::string()); break;
    case kSurface: dive_->setSurfaceConditions(std::string()); break;
    default: return;
  }
  tableView.reloadData();
}

void DiveEnvironmentalAndGearController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  tableView.deselectRowAtIndexPath(p, true);
  int kind = kindAt(p.row);
  if (!tableView.isEditing() || kind < 0) return;
  openEditor(kind);
}

// --- Proposals ---

int32_t DiveEnvironmentalAndGearController::proposedWaterType() {
  int32_t code = dive_->waterType();
  if (code != 0 || !dive_->diveSiteID()) return code;
  if (!dive_->diveSiteItem()) DivesData::sharedLogbook().loadLocationDataForItem(*dive_);
  if (const auto& site = dive_->diveSiteItem(); site && site->waterType() != 0) return site->waterType();
  return code;
}

double DiveEnvironmentalAndGearController::proposedTemperature(int kind) const {
  auto value = kind == kWaterTemp ? dive_->waterTemp() : dive_->airTemp();
  if (value) return *value;
  if (kind == kWaterTemp) return metric() ? 26 : 26.666666;  // 80 °F
  return metric() ? 30 : 29.444445;                          // 85 °F
}

// --- Editors ---

void DiveEnvironmentalAndGearController::openEditor(int kind) {
  auto self = sharedSelf<DiveEnvironmentalAndGearController>(this);
  using M = DiveEnvironmentalAndGearController;
  switch (kind) {
    case kWeather: {
      auto e = std::make_shared<WeatherEditorController>("NameEditorOrPicker");
      e->setWeather(dive_->weather());
      e->setTarget(self, &M::updateWeather, &M::commonCancelAction<WeatherEditorController>);
      return presentEditor(e);
    }
    case kVisibility: {
      auto e = std::make_shared<VisibilityTypeEditorController>("PickerView");
      e->setVisibilityType(dive_->visibility());
      e->setHorizontalVisibility(dive_->horizontalVisibility());
      e->setVerticalVisibility(dive_->verticalVisibility());
      e->setTarget(self, &M::updateVisibility, &M::commonCancelAction<VisibilityTypeEditorController>);
      return presentEditor(e);
    }
    case kRating: {
      auto e = std::make_shared<RatingEditorController>("PickerView");
      e->setRating(dive_->rating());
      e->setTarget(self, &M::updateRating, &M::commonCancelAction<RatingEditorController>);
      return presentEditor(e, ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad);
    }
    case kWaterType: {
      auto e = std::make_shared<WaterTypeEditorController>("PickerView");
      e->setWaterType(proposedWaterType());
      e->setTarget(self, &M::updateWaterType, &M::commonCancelAction<WaterTypeEditorController>);
      return presentEditor(e);
    }
    case kWeight: {
      auto e = std::make_shared<WeightEditorController>("PickerView");
      e->setWeight(dive_->weight());
      e->setTarget(self, &M::updateWeight, &M::commonCancelAction<WeightEditorController>);
      return presentEditor(e);
    }
    case kDiveSuit: {
      auto e = std::make_shared<DiveSuitEditorController>("NameEditorOrPicker");
      e->setDiveSuit(dive_->diveSuit());
      e->setTarget(self, &M::updateDiveSuit, &M::commonCancelAction<DiveSuitEditorController>);
      return presentEditor(e);
    }
    case kEntryType: {
      auto e = std::make_shared<EntryTypeEditorController>("PickerView");
      e->setEntryType(dive_->entryType());
      e->setTarget(self, &M::updateEntryType, &M::commonCancelAction<EntryTypeEditorController>);
      return presentEditor(e);
    }
    case kAirTemp:
    case kWaterTemp: {
      auto e = std::make_shared<TemperatureEditorController>("PickerView");
      e->setTemperature(proposedTemperature(kind));
      e->setTitle(text(kind == kWaterTemp ? "Water Temp" : "Air Temp"));
      e->setTarget(self, kind == kWaterTemp ? &M::updateWaterTemperature : &M::updateAirTemperature,
                   &M::commonCancelAction<TemperatureEditorController>);
      return presentEditor(e);
    }
    case kCurrent: {
      auto e = std::make_shared<UwCurrentEditorController>("NameEditorOrPicker");
      e->setUwCurrent(dive_->uwCurrent());
      e->setTarget(self, &M::updateUwCurrent, &M::commonCancelAction<UwCurrentEditorController>);
      return presentEditor(e);
    }
    case kSurface: {
      auto e = std::make_shared<SurfaceConditionsEditorController>("NameEditorOrPicker");
      e->setSurfaceConditions(dive_->surfaceConditions());
      e->setTarget(self, &M::updateSurfaceConditions, &M::commonCancelAction<SurfaceConditionsEditorController>);
      return presentEditor(e);
    }
    default:
      return;
  }
}

void DiveEnvironmentalAndGearController::updateWeather(WeatherEditorController& e) {
  dive_->setWeather(e.updatedWeather());
  reloadAfterEditor();
}
void DiveEnvironmentalAndGearController::updateVisibility(VisibilityTypeEditorController& e) {
  dive_->setVisibility(static_cast<VisibilityType>(e.updatedVisibilityType()));
  dive_->setHorizontalVisibility(filledOrNone(e.updatedHorizontalVisibility()));
  dive_->setVerticalVisibility(filledOrNone(e.updatedVerticalVisibility()));
  reloadAfterEditor();
}
void DiveEnvironmentalAndGearController::updateRating(RatingEditorController& e) {
  dive_->setRating(e.updatedRating());
  reloadAfterEditor();
}
void DiveEnvironmentalAndGearController::updateWaterType(WaterTypeEditorController& e) {
  dive_->setWaterType(static_cast<WaterType>(e.newWaterType()));
  reloadAfterEditor();
}
void DiveEnvironmentalAndGearController::updateWeight(WeightEditorController& e) {
  dive_->setWeight(e.updatedWeight());
  reloadAfterEditor();
}
void DiveEnvironmentalAndGearController::updateDiveSuit(DiveSuitEditorController& e) {
  dive_->setDiveSuit(e.updatedDiveSuit());
  reloadAfterEditor();
}
void DiveEnvironmentalAndGearController::updateEntryType(EntryTypeEditorController& e) {
  dive_->setEntryType(static_cast<EntryType>(e.newEntryType()));
  reloadAfterEditor();
}
void DiveEnvironmentalAndGearController::updateAirTemperature(TemperatureEditorController& e) {
  dive_->setAirTemp(e.updatedTemperature());
  reloadAfterEditor();
}
void DiveEnvironmentalAndGearController::updateWaterTemperature(TemperatureEditorController& e) {
  dive_->setWaterTemp(e.updatedTemperature());
  reloadAfterEditor();
}
void DiveEnvironmentalAndGearController::updateUwCurrent(UwCurrentEditorController& e) {
  dive_->setUwCurrent(e.updatedUwCurrent());
  reloadAfterEditor();
}
void DiveEnvironmentalAndGearController::updateSurfaceConditions(SurfaceConditionsEditorController& e) {
  dive_->setSurfaceConditions(e.updatedSurfaceConditions());
  reloadAfterEditor();
}
