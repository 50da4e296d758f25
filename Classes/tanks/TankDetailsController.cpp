#include "tanks/TankDetailsController.h"

#include <algorithm>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/NavigationController.h"
#include "database/DivesData.h"
#include "shell/BNInsetLabel.h"
#include "shell/BNNavigationController.h"
#include "shell/BNTabBarController.h"
#include "shell/ControllerActions.h"
#include "shell/InfoTableViewCell.h"
#include "shell/SettingsNotifications.h"
#include "tanks/AvgDepthEditorController.h"
#include "tanks/MixEditorController.h"
#include "tanks/PPO2EditorOrPickerController.h"
#include "tanks/PressureEditorController.h"
#include "tanks/SupplyTypeEditorController.h"
#include "tanks/TankArithmetic.h"
#include "tanks/TankSizeEditorController.h"
#include "tanks/TankTypeEditorController.h"

namespace {

constexpr const char* kAdditional = "AdditionalStrings";
constexpr const char* kCellIdentifier = "DiveMetricsCell";
constexpr double kTitleWidth = 150;
constexpr const char* kSubscriptTwo = "₂";
// The pressures the pressure editors start from when none is recorded.
constexpr double kDefaultStartBar = 205;
constexpr double kDefaultStartImperialBar = 206.84271;  // 3000 psi
constexpr double kDefaultEndBar = 20;
constexpr double kDefaultEndImperialBar = 20.684271;  // 300 psi

std::string text(const char* key) { return foundation::localized(key); }
std::string additional(const char* key) { return foundation::localized(key, kAdditional); }
std::string ppo2Title(const char* key) { return foundation::formatWithObjects(additional(key), {kSubscriptTwo}); }
bool metric() { return foundation::UserDefaults::standard().boolForKey("MetricSystem?"); }

}  // namespace

TankDetailsController::TankDetailsController(ui::TableViewStyle style)
    : SectionEditorController(style, text("Tap Edit to add or change values"), true) {}

TankDetailsController::~TankDetailsController() = default;

void TankDetailsController::setDive(std::shared_ptr<DiveItem> dive) {
  if (dive == dive_) return;
  dive_ = std::move(dive);
  tankOfInterest_ = kMainTank;
  tankItem_.reset();
  tank_ = dive_.get();
}

void TankDetailsController::setTankOfInterest(int tank) {
  tankOfInterest_ = tank;
  tankItem_.reset();
  tank_ = dive_.get();
  if (!dive_ || tank == kMainTank) return;
  if (!dive_->tanksUsed()) DivesData::sharedLogbook().loadTankDataForItem(*dive_);
  if (tank == kNewTank) {
    const int64_t id = TankArithmetic::lowestFreeTankID(*dive_);
    // Every number a further tank can take is in use: there is no new tank to make.
    if (id > kHighestTankID) return;
    auto fresh = std::make_shared<TankItem>();
    fresh->setTankID(id);
    if (dive_->profile2Data()) {
      if (auto share = TankArithmetic::profileShareOfTank(*dive_, id)) {
        fresh->setTankAverageDepth(static_cast<double>(share->averageDepth));
        fresh->setTankDiveTime(static_cast<double>(share->diveTime));
      }
    }
    tankItem_ = std::move(fresh);
  } else if (tank >= 0 && dive_->tanksUsed() && static_cast<size_t>(tank) < dive_->tanksUsed()->size()) {
    tankItem_ = (*dive_->tanksUsed())[static_cast<size_t>(tank)];
  }
  if (tankItem_) tank_ = tankItem_.get();
}

bool TankDetailsController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const {
  return BNTabBarController::autorotationFlag();
}

// --- Values ---

bool TankDetailsController::hasFurtherTanks() const { return dive_ && dive_->tanksUsed() && !dive_->tanksUsed()->empty(); }

std::optional<float> TankDetailsController::consumption() const {
  if (!tank_ || !dive_) return std::nullopt;
  return TankArithmetic::surfaceAirConsumption(*tank_, *dive_);
}

bool TankDetailsController::rowHasValue(int kind) const {
  if (!tank_) return false;
  switch (kind) {
    case kTankType: return tank_->tankType() != 0;
    case kTankSize: return tank_->tankSize().has_value();
    case kStartPressure: return tank_->startPressure().has_value();
    case kEndPressure: return tank_->endingPressure().has_value();
    case kPressureUsed: return tank_->startPressure() && tank_->endingPressure();
    case kConsumption: return dive_ && dive_->storedAverageDepth().value_or(0) > 0;
    case kMix: return tank_->percentO2() || tank_->percentHe();
    case kMaxPPO2: return tank_->maxPPO2().has_value();
    case kMinPPO2: return tank_->minPPO2().has_value();
    default: return false;
  }
}

std::vector<int> TankDetailsController::currentRows(bool editing) const {
  std::vector<int> rows;
  if (editing) {
    for (int kind = 0; kind < kRowCount; ++kind) rows.push_back(kind);
    return rows;
  }
  if (!tank_) return {kSupplyType};
  for (int kind : {kTankType, kTankSize, kStartPressure, kEndPressure, kPressureUsed})
    if (rowHasValue(kind)) rows.push_back(kind);
  const bool firstTankDepth = !hasFurtherTanks() && !tankItem_ && rowHasValue(kConsumption);
  if (consumption() || firstTankDepth) rows.push_back(kConsumption);
  for (int kind : {kMix, kMaxPPO2, kMinPPO2})
    if (rowHasValue(kind)) rows.push_back(kind);
  rows.push_back(kSupplyType);
  return rows;
}

std::string TankDetailsController::titleForRow(int kind, bool editing) const {
  switch (kind) {
    case kTankType: return text("tank Type");
    case kTankSize: return text("tank size");
    case kStartPressure: return text("starting pressure");
    case kEndPressure: return text("ending pressure");
    case kPressureUsed: return text("consumption");
    case kConsumption:
      if (editing) return text("average depth");
      if (!consumption() && !hasFurtherTanks() && !tankItem_ && rowHasValue(kConsumption)) return text("average depth");
      return text("consumption rate");
    case kMix: return text("mix");
    case kMaxPPO2: return ppo2Title("maximum PPO%1$@");
    case kMinPPO2: return ppo2Title("minimum PPO%1$@");
    case kSupplyType: return text("supply type");
    default: return {};
  }
}

std::string TankDetailsController::valueForRow(int kind, bool editing) const {
  if (!tank_) return {};
  const int32_t water = dive_ ? static_cast<int32_t>(dive_->waterType()) : 0;
  auto storedDepth = [this]() -> std::string {
    auto depth = dive_ ? dive_->storedAverageDepth() : std::nullopt;
    return depth && *depth > 0 ? TankArithmetic::averageDepthText(depth) : std::string();
  };
  switch (kind) {
    case kTankType: return DiveItem::stringForTankType(static_cast<int32_t>(tank_->tankType()));
    case kTankSize: return TankArithmetic::tankSizeText(tank_->tankSize(), tank_->workingPressure(), tank_->doubleTanks());
    case kStartPressure: return TankArithmetic::pressureText(tank_->startPressure());
    case kEndPressure: return TankArithmetic::pressureText(tank_->endingPressure());
    case kPressureUsed:
      if (!tank_->startPressure() || !tank_->endingPressure()) return {};
      return TankArithmetic::pressureText(*tank_->startPressure() - *tank_->endingPressure());
    case kConsumption: {
      if (editing) return storedDepth();
      if (auto sac = consumption()) return TankArithmetic::consumptionText(static_cast<double>(*sac));
      if (!hasFurtherTanks() && !tankItem_) return storedDepth();
      return {};
    }
    case kMix: return TankArithmetic::mixName(tank_->percentO2(), tank_->percentHe(), TankArithmetic::AirWindow::TankScreens);
    case kMaxPPO2: return TankArithmetic::ppo2RowText(tank_->maxPPO2(), tank_->percentO2(), water, false);
    case kMinPPO2: return TankArithmetic::ppo2RowText(tank_->minPPO2(), tank_->percentO2(), water, true);
    case kSupplyType: return DiveItem::stringForSupplyType(static_cast<int32_t>(tank_->supplyType()));
    default: return {};
  }
}

std::string TankDetailsController::spokenValueForRow(int kind) const {
  if (!tank_) return {};
  switch (kind) {
    case kTankSize: return TankArithmetic::spokenTankSizeText(tank_->tankSize(), tank_->workingPressure(), tank_->doubleTanks());
    case kStartPressure: return TankArithmetic::spokenPressureText(tank_->startPressure());
    case kEndPressure: return TankArithmetic::spokenPressureText(tank_->endingPressure());
    case kPressureUsed:
      if (!tank_->startPressure() || !tank_->endingPressure()) return {};
      return TankArithmetic::spokenPressureText(*tank_->startPressure() - *tank_->endingPressure());
    case kConsumption: {
      auto sac = consumption();
      return sac ? TankArithmetic::spokenConsumptionText(static_cast<double>(*sac)) : std::string();
    }
    case kMix: return TankArithmetic::spokenMixName(tank_->percentO2(), tank_->percentHe(), TankArithmetic::AirWindow::TankScreens);
    default: return {};
  }
}

// --- View life ---

void TankDetailsController::viewDidLoad() {
  loadSectionTable(text("Tank Details"));
  if (!startEditing_) {
    auto viewing = currentRows(false);
    if (viewing.empty() || (viewing.size() == 1 && viewing[0] == kSupplyType)) startEditing_ = true;
  }
  std::weak_ptr<TankDetailsController> weak = sharedSelf<TankDetailsController>(this);
  unitsObserver_ = foundation::ScopedObserver(MeasurementSystemChangedNotification, nullptr, [weak](const foundation::Notification&) {
    if (auto screen = weak.lock()) screen->measurementSystemChanged();
  });
  observeDive();
  observeTank();
}

void TankDetailsController::observeDive() {
  std::weak_ptr<TankDetailsController> weak = sharedSelf<TankDetailsController>(this);
  diveObserver_ = foundation::ScopedObserver(DiveItemChangedNotification, nullptr, [weak](const foundation::Notification& n) {
    auto screen = weak.lock();
    auto changed = n.objectAs<DiveItem>();
    if (screen && changed) screen->diveItemChanged(*changed);
  });
}

void TankDetailsController::observeTank() {
  std::weak_ptr<TankDetailsController> weak = sharedSelf<TankDetailsController>(this);
  tankObserver_ = foundation::ScopedObserver(TankItemChangedNotification, nullptr, [weak](const foundation::Notification& n) {
    auto screen = weak.lock();
    auto changed = n.objectAs<TankItem>();
    if (screen && changed) screen->tankItemChanged(*changed);
  });
}

void TankDetailsController::viewWillAppear(bool animated) {
  if (beginStartEditing(animated)) {
    if (tankOfInterest_ == kNewTank) showCancelButton();
    navigationItem()->setHidesBackButton(true, animated);
  }
  ui::TableViewController::viewWillAppear(animated);
  localeObserver_ = observeLocaleChanges(sharedSelf<TankDetailsController>(this), &TankDetailsController::localeChanged);
}

void TankDetailsController::viewWillDisappear(bool animated) {
  localeObserver_.reset();
  ui::TableViewController::viewWillDisappear(animated);
}

void TankDetailsController::showCancelButton() {
  auto self = sharedSelf<TankDetailsController>(this);
  navigationItem()->setLeftBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, barAction(self, &TankDetailsController::cancelClicked)));
}

void TankDetailsController::cancelClicked() {
  if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}

// --- Refresh ---

void TankDetailsController::measurementSystemChanged() { rebuildAndReload(); }

void TankDetailsController::diveItemChanged(const DiveItem& changed) {
  if (dive_ && changed.primaryKey() == dive_->primaryKey()) rebuildAndReload();
}

void TankDetailsController::tankItemChanged(const TankItem& changed) {
  if (tankItem_ && changed.primaryKey() == tankItem_->primaryKey()) rebuildAndReload();
}

void TankDetailsController::localeChanged() {
  if (!isViewLoaded()) return;
  const bool editing = tableView()->isEditing();
  for (const auto& path : tableView()->indexPathsForVisibleRows()) {
    if (path.row < 0 || static_cast<size_t>(path.row) >= currentRowList_.size()) continue;
    int kind = currentRowList_[static_cast<size_t>(path.row)];
    if (kind < kTankSize || kind > kMinPPO2) continue;
    if (auto* cell = dynamic_cast<InfoTableViewCell*>(tableView()->cellForRowAtIndexPath(path).get())) {
      cell->setContents(valueForRow(kind, editing));
      if (kind == kTankSize) cell->contentsLabel()->setAccessibilityLabel(spokenValueForRow(kind));
    }
  }
}

// --- Modes ---

void TankDetailsController::setEditing(bool editing, bool animated) {
  if (!editing) {
    // A write that failed keeps the screen in editing, the values still in memory.
    if (!updateDatabase()) return;
    if (startEditing_) {
      footerLabel().setHidden(false);
      if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
      return;
    }
    navigationItem()->setLeftBarButtonItem(nullptr, animated);
    navigationItem()->setHidesBackButton(false, animated);
  } else {
    navigationItem()->setHidesBackButton(true, animated);
    if (tankOfInterest_ == kNewTank) showCancelButton();
  }
  footerLabel().setHidden(editing);
  changeRowsForMode(editing, animated);
}

void TankDetailsController::restyleRowForMode(ui::TableViewCell& cell, int kind, bool editing) {
  if (!editing) {
    cell.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    if (kind == kConsumption) fillCell(cell, kind, false);
    return;
  }
  if (kind == kConsumption) fillCell(cell, kind, true);
  else cell.setSelectionStyle(kind == kPressureUsed ? ui::TableViewCellSelectionStyle::None : ui::TableViewCellSelectionStyle::Blue);
}

void TankDetailsController::willBeRemovedFromNavigationController() {
  if (isViewLoaded() && tableView()->isEditing()) updateDatabase();
}

bool TankDetailsController::updateDatabase() {
  if (!dive_ || !tank_) return false;
  auto& logbook = DivesData::sharedLogbook();
  bool stored = true;
  if (tankItem_) {
    tankObserver_.reset();
    const bool isNew = tankItem_->primaryKey() < 0;
    auto before = dive_->tanksUsed();
    if (isNew) {
      auto tanks = before.value_or(DiveItem::TankList{});
      tanks.push_back(tankItem_);
      std::stable_sort(tanks.begin(), tanks.end(),
                       [](const auto& a, const auto& b) { return a->tankID().value_or(0) < b->tankID().value_or(0); });
      dive_->setTanksUsed(std::move(tanks));
    }
    // The average depth is the dive's own field: store the dive too when it changed here, so
    // leaving the screen loses nothing.
    const bool diveChanged = dive_->expandedDataDirty();
    stored = logbook.updateDiveItemTanks(*dive_);
    if (stored && diveChanged) {
      diveObserver_.reset();
      stored = logbook.updateDiveItemValues(dive_);
      observeDive();
    }
    // A new tank that could not be stored stays out of the dive, so saving again adds it once.
    if (!stored && isNew && tankItem_->primaryKey() < 0) dive_->setTanksUsed(std::move(before));
    observeTank();
  } else {
    diveObserver_.reset();
    stored = logbook.updateDiveItemValues(dive_);
    observeDive();
  }
  if (!stored)
    ui::AlertView::make(text("Failed to save tank."), text("The tank could not be saved. Please try again."), nullptr, text("Okay"))
        ->show();
  return stored;
}

// --- Table ---

int TankDetailsController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(currentRowList_.size()); }

void TankDetailsController::fillCell(ui::TableViewCell& base, int kind, bool editing) {
  base.setAccessoryView(nullptr);
  base.setEditingAccessoryView(nullptr);
  base.setAccessoryType(ui::TableViewCellAccessoryType::None);
  base.setEditingAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  base.setSelectionStyle(editing ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
  if (kind == kPressureUsed || (kind == kConsumption && !editing)) {
    base.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    base.setEditingAccessoryType(ui::TableViewCellAccessoryType::None);
  }
  auto* cell = dynamic_cast<InfoTableViewCell*>(&base);
  if (!cell) return;
  cell->contentsLabel()->setAccessibilityLabel(std::string());
  if (kind < 0 || kind >= kRowCount) {
    cell->setTitle(std::string());
    cell->setContents(std::string());
    base.setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    base.setEditingAccessoryType(ui::TableViewCellAccessoryType::None);
    return;
  }
  cell->setTitle(titleForRow(kind, editing));
  cell->setContents(valueForRow(kind, editing));
  const bool spoken = kind >= kTankSize && kind <= kMix && !(kind == kConsumption && (editing || !consumption()));
  if (spoken) cell->contentsLabel()->setAccessibilityLabel(spokenValueForRow(kind));
}

std::shared_ptr<ui::TableViewCell> TankDetailsController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  int kind = p.row >= 0 && static_cast<size_t>(p.row) < currentRowList_.size() ? currentRowList_[static_cast<size_t>(p.row)] : -1;
  auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) {
    cell = std::make_shared<InfoTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    cell->setTitleWidth(kTitleWidth);
  }
  fillCell(*cell, kind, tableView.isEditing());
  return cell;
}

ui::TableViewCellEditingStyle TankDetailsController::editingStyleForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  if (!tableView.isEditing() || p.row < 0 || static_cast<size_t>(p.row) >= currentRowList_.size())
    return ui::TableViewCellEditingStyle::None;
  int kind = currentRowList_[static_cast<size_t>(p.row)];
  if (kind == kPressureUsed || kind == kSupplyType || kind < 0 || kind >= kRowCount) return ui::TableViewCellEditingStyle::None;
  return rowHasValue(kind) ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::Insert;
}

void TankDetailsController::commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& p) {
  if (p.row < 0 || static_cast<size_t>(p.row) >= currentRowList_.size() || !tank_) return;
  int kind = currentRowList_[static_cast<size_t>(p.row)];
  if (style == ui::TableViewCellEditingStyle::Insert) {
    didSelectRowAtIndexPath(tableView, p);
    return;
  }
  if (style != ui::TableViewCellEditingStyle::Delete) return;
  switch (kind) {
    case kTankType: tank_->setTankType(TankTypeNone); break;
    case kTankSize:
      tank_->setTankSize(std::nullopt);
      tank_->setWorkingPressure(std::nullopt);
      tank_->setDoubleTanks(false);
      break;
    case kStartPressure: tank_->setStartPressure(std::nullopt); break;
    case kEndPressure: tank_->setEndingPressure(std::nullopt); break;
    case kConsumption: dive_->setStoredAverageDepth(std::nullopt); break;
    case kMix:
      tank_->setPercentO2(std::nullopt);
      tank_->setPercentHe(std::nullopt);
      break;
    case kMaxPPO2: tank_->setMaxPPO2(std::nullopt); break;
    case kMinPPO2: tank_->setMinPPO2(std::nullopt); break;
    default: return;
  }
  tableView.reloadData();
}

void TankDetailsController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  tableView.deselectRowAtIndexPath(p, true);
  if (!tableView.isEditing() || p.row < 0 || static_cast<size_t>(p.row) >= currentRowList_.size()) return;
  openEditor(currentRowList_[static_cast<size_t>(p.row)]);
}

// --- Editors ---

void TankDetailsController::openEditor(int kind) {
  if (!tank_ || !dive_) return;
  auto self = sharedSelf<TankDetailsController>(this);
  using T = TankDetailsController;
  switch (kind) {
    case kTankType: {
      auto e = std::make_shared<TankTypeEditorController>("PickerView");
      e->setTankType(static_cast<int32_t>(tank_->tankType()));
      e->setTarget(self, &T::updateTankType, &T::commonCancelAction<TankTypeEditorController>);
      return presentEditor(e);
    }
    case kTankSize: {
      auto e = std::make_shared<TankSizeEditorController>("TankSize");
      e->setTankSize(tank_->tankSize());
      e->setWorkingPressure(tank_->workingPressure());
      e->setDoubleTanks(tank_->doubleTanks());
      e->setTarget(self, &T::updateTankSize, &T::commonCancelAction<TankSizeEditorController>);
      return presentEditor(e);
    }
    case kStartPressure:
    case kEndPressure: {
      const bool start = kind == kStartPressure;
      auto e = std::make_shared<PressureEditorController>("PickerView");
      auto recorded = start ? tank_->startPressure() : tank_->endingPressure();
      double fallback = start ? (metric() ? kDefaultStartBar : kDefaultStartImperialBar) : (metric() ? kDefaultEndBar : kDefaultEndImperialBar);
      e->setPressure(recorded ? recorded : std::optional<double>(fallback));
      e->setTitle(text(start ? "Starting Pressure" : "Ending Pressure"));
      e->setTarget(self, start ? &T::updateStartingPressure : &T::updateEndingPressure, &T::commonCancelAction<PressureEditorController>);
      return presentEditor(e);
    }
    case kConsumption: {
      auto e = std::make_shared<AvgDepthEditorController>("PickerView");
      e->setDepth(dive_->storedAverageDepth());
      e->setTitle(text("Average Depth"));
      e->setTarget(self, &T::updateAverageDepth, &T::commonCancelAction<DepthEditorController>);
      return presentEditor(e);
    }
    case kMix: {
      auto e = std::make_shared<MixEditorController>("MixEditorView");
      e->setPercentO2(tank_->percentO2());
      e->setPercentHe(tank_->percentHe());
      e->setTitle(additional("Mix"));
      e->setTarget(self, &T::updateMix, &T::commonCancelAction<MixEditorController>);
      return presentEditor(e);
    }
    case kMaxPPO2:
    case kMinPPO2: {
      const bool maximum = kind == kMaxPPO2;
      auto e = std::make_shared<PPO2EditorOrPickerController>("NameEditorOrPicker");
      if (maximum) {
        e->setNumberOfPrepopulatedRows(7);
        e->setStartingPrepopulatedPPO2(1.0f);
        e->setPrepopulatedPPO2Increment(0.1f);
      } else {
        e->setNumberOfPrepopulatedRows(20);
        e->setStartingPrepopulatedPPO2(0.11f);
        e->setPrepopulatedPPO2Increment(0.01f);
      }
      e->setShow21PercentValue(false);
      e->setPpo2(maximum ? tank_->maxPPO2() : tank_->minPPO2());
      e->setPlaceholder(additional(maximum ? "Maximum oxygen partial pressure" : "Min (ceiling) oxygen partial pressure"));
      e->setTitle(ppo2Title(maximum ? "Max PPO%1$@" : "Min PPO%1$@"));
      e->setTarget(self, maximum ? &T::updateMaxPPO2 : &T::updateMinPPO2, &T::commonCancelAction<PPO2EditorOrPickerController>);
      return presentEditor(e);
    }
    case kSupplyType: {
      auto e = std::make_shared<SupplyTypeEditorController>("PickerView");
      e->setSupplyType(static_cast<int32_t>(tank_->supplyType()));
      e->setTarget(self, &T::updateSupplyType, &T::commonCancelAction<SupplyTypeEditorController>);
      return presentEditor(e);
    }
    default:
      return;  // the pressure used opens nothing
  }
}

void TankDetailsController::updateTankType(TankTypeEditorController& e) {
  tank_->setTankType(static_cast<TankType>(e.newTankType()));
  reloadAfterEditor();
}
void TankDetailsController::updateTankSize(TankSizeEditorController& e) {
  tank_->setTankSize(e.updatedTankSize());
  tank_->setWorkingPressure(e.updatedWorkingPressure());
  tank_->setDoubleTanks(e.updatedDoubleTanks());
  reloadAfterEditor();
}
void TankDetailsController::updateStartingPressure(PressureEditorController& e) {
  tank_->setStartPressure(e.updatedPressure());
  reloadAfterEditor();
}
void TankDetailsController::updateEndingPressure(PressureEditorController& e) {
  tank_->setEndingPressure(e.updatedPressure());
  reloadAfterEditor();
}
void TankDetailsController::updateAverageDepth(DepthEditorController& e) {
  dive_->setStoredAverageDepth(e.updatedDepth());
  reloadAfterEditor();
}
void TankDetailsController::updateMix(MixEditorController& e) {
  tank_->setPercentO2(e.updatedPercentO2());
  tank_->setPercentHe(e.updatedPercentHe());
  reloadAfterEditor();
}
void TankDetailsController::updateMaxPPO2(PPO2EditorOrPickerController& e) {
  tank_->setMaxPPO2(e.updatedPPO2());
  reloadAfterEditor();
}
void TankDetailsController::updateMinPPO2(PPO2EditorOrPickerController& e) {
  tank_->setMinPPO2(e.updatedPPO2());
  reloadAfterEditor();
}
void TankDetailsController::updateSupplyType(SupplyTypeEditorController& e) {
  tank_->setSupplyType(static_cast<SupplyType>(e.updatedSupplyType()));
  reloadAfterEditor();
}
