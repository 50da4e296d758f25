#include "tanks/TankMixViewerController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/StringFormat.h"
#include "shell/BNTabBarController.h"
#include "shell/ControllerActions.h"
#include "shell/InfoTableViewCell.h"
#include "shell/SettingsNotifications.h"
#include "tanks/TankArithmetic.h"

namespace {
constexpr const char* kCellIdentifier = "TankMixViewer";
constexpr double kTitleWidth = 110;

std::string ppo2Title(const char* key) {
  return foundation::formatWithObjects(foundation::localized(key, "AdditionalStrings"), {"₂"});
}
}  // namespace

TankMixViewerController::TankMixViewerController(ui::TableViewStyle style) : ui::TableViewController(style) {}

TankMixViewerController::~TankMixViewerController() = default;

void TankMixViewerController::setTank(TankItemProtocol* tank, std::shared_ptr<TankItem> further) {
  tankItem_ = std::move(further);
  tank_ = tankItem_ ? tankItem_.get() : tank;
}

bool TankMixViewerController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const {
  return BNTabBarController::autorotationFlag();
}

std::vector<int> TankMixViewerController::currentRows(bool) const {
  std::vector<int> rows;
  if (!tank_) return rows;
  if (tank_->percentO2() || tank_->percentHe()) rows.push_back(kMix);
  if (tank_->maxPPO2()) rows.push_back(kMaxPPO2);
  if (tank_->minPPO2()) rows.push_back(kMinPPO2);
  return rows;
}

std::string TankMixViewerController::valueForRow(int kind) const {
  if (!tank_) return {};
  const int32_t water = dive_ ? static_cast<int32_t>(dive_->waterType()) : 0;
  switch (kind) {
    case kMix: {
      // A mix of helium alone names its missing oxygen as 0.
      auto o2 = tank_->percentO2() ? tank_->percentO2() : std::optional<double>(0.0);
      return TankArithmetic::mixName(o2, tank_->percentHe(), TankArithmetic::AirWindow::TankScreens);
    }
    case kMaxPPO2: return TankArithmetic::ppo2RowText(tank_->maxPPO2(), tank_->percentO2(), water, false);
    case kMinPPO2: return TankArithmetic::ppo2RowText(tank_->minPPO2(), tank_->percentO2(), water, true);
    default: return {};
  }
}

ui::Size TankMixViewerController::popoverContentSize() {
  currentRowList_ = currentRows(false);
  ui::Size size{kWidth, static_cast<double>(currentRowList_.size()) * tableView()->rowHeight() + kExtraHeight};
  setPreferredContentSize(size);
  return size;
}

void TankMixViewerController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  setTitle(foundation::localized("Mix", "AdditionalStrings"));
  currentRowList_ = currentRows(false);
  std::weak_ptr<TankMixViewerController> weak = sharedSelf<TankMixViewerController>(this);
  observers_.emplace_back(MeasurementSystemChangedNotification, nullptr, [weak](const foundation::Notification&) {
    if (auto viewer = weak.lock()) viewer->rebuildAndReload();
  });
  observers_.emplace_back(DiveItemChangedNotification, nullptr, [weak](const foundation::Notification& n) {
    auto viewer = weak.lock();
    auto changed = n.objectAs<DiveItem>();
    if (viewer && changed && viewer->dive_ && changed->primaryKey() == viewer->dive_->primaryKey()) viewer->rebuildAndReload();
  });
  observers_.emplace_back(TankItemChangedNotification, nullptr, [weak](const foundation::Notification& n) {
    auto viewer = weak.lock();
    auto changed = n.objectAs<TankItem>();
    if (viewer && changed && viewer->tankItem_ && changed->primaryKey() == viewer->tankItem_->primaryKey()) viewer->rebuildAndReload();
  });
}

void TankMixViewerController::viewWillAppear(bool animated) {
  ui::TableViewController::viewWillAppear(animated);
  std::weak_ptr<TankMixViewerController> weak = sharedSelf<TankMixViewerController>(this);
  localeObserver_ = foundation::ScopedObserver(foundation::CurrentLocaleDidChangeNotification, nullptr, [weak](const foundation::Notification&) {
    if (auto viewer = weak.lock()) viewer->tableView()->reloadData();
  });
}

void TankMixViewerController::viewWillDisappear(bool animated) {
  localeObserver_.reset();
  ui::TableViewController::viewWillDisappear(animated);
}

void TankMixViewerController::rebuildAndReload() {
  currentRowList_ = currentRows(false);
  if (isViewLoaded()) tableView()->reloadData();
}

int TankMixViewerController::numberOfRowsInSection(ui::TableView&, int) { return static_cast<int>(currentRowList_.size()); }

std::shared_ptr<ui::TableViewCell> TankMixViewerController::cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) {
    cell = std::make_shared<InfoTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
    cell->setTitleWidth(kTitleWidth);
  }
  cell->setAccessoryView(nullptr);
  cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  int kind = p.row >= 0 && static_cast<size_t>(p.row) < currentRowList_.size() ? currentRowList_[static_cast<size_t>(p.row)] : -1;
  switch (kind) {
    case kMix: cell->setTitle(foundation::localized("mix")); break;
    case kMaxPPO2: cell->setTitle(ppo2Title("maximum PPO%1$@")); break;
    case kMinPPO2: cell->setTitle(ppo2Title("minimum PPO%1$@")); break;
    default: cell->setTitle(std::string()); break;
  }
  cell->setContents(valueForRow(kind));
  return cell;
}

void TankMixViewerController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& p) {
  tableView.deselectRowAtIndexPath(p, true);
}
