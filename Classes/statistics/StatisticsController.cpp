#include "statistics/StatisticsController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/NavigationController.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "shell/BNNavigationController.h"
#include "shell/BNRootViewControllerProtocol.h"
#include "shell/BNTableViewCell.h"
#include "shell/InfoTableViewCell.h"
#include "shell/SettingsNotifications.h"
#include "statistics/DiveTimeOffsetEditorController.h"
#include "statistics/DivesForSubSetKinds.h"
#include "statistics/StatisticsDetailViewController.h"
#include "statistics/StatisticsTexts.h"
#include "statistics/StatsListController.h"

namespace {

constexpr const char* kSummaryCellIdentifier = "StatisticsCell";
constexpr const char* kCategoryCellIdentifier = "GroupStatisticsCell";
constexpr int kSummaryRows = 8;
constexpr int kCategoryRows = 6;

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

std::string statisticsText(const char* key) { return foundation::localized(key, "Statistics"); }

// The figure behind each summary row, and which rows open a list of dives.
const char* keyForRow(int row) {
  static const char* const kKeys[kSummaryRows] = {"LogEntryCount", "MinimumDiveNumber", "MaximumDiveNumber", "TotalDiveTime",
                                                  "MaximumDiveTime", "AverageDiveTime", "MaximumDepth", "AverageDepth"};
  return row >= 0 && row < kSummaryRows ? kKeys[row] : "";
}

bool opensDives(int row) { return row == 1 || row == 2 || row == 4 || row == 6; }

std::string titleForRow(int row) {
  switch (row) {
    case 0: return foundation::localized("dive count");
    case 1: return foundation::localized("first dive number");
    case 2: return foundation::localized("last dive number");
    case 3:
      return foundation::localized(statistics::totalDiveTimeInHours() ? "total dive time (hours:minutes)"
                                                                      : "total dive time (days:hours:minutes)");
    case 4: return foundation::localized("longest dive time");
    case 5: return statisticsText("average dive time");
    case 6: return foundation::localized("deepest dive depth");
    default: return statisticsText("average max. depth");
  }
}

std::optional<int64_t> wholeNumber(const std::optional<double>& value) {
  if (!value) return std::nullopt;
  return static_cast<int64_t>(*value);
}

}  // namespace

StatisticsController::StatisticsController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Grouped, std::move(nibName)) {
  setTitle(foundation::localized("Statistics"));
  navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle(statisticsText("Stats"), ui::BarButtonItemStyle::Bordered));
}

StatisticsController::~StatisticsController() { rootViewController_ = nullptr; }

const std::optional<foundation::Dictionary>& StatisticsController::statsDict() {
  if (!statsDict_) statsDict_ = DivesData::sharedLogbook().basicDiveStatistics();
  return statsDict_;
}

const std::shared_ptr<StatisticsDetailViewController>& StatisticsController::statisticsDetailViewController() {
  if (!pane_) {
    pane_ = std::make_shared<StatisticsDetailViewController>("StatisticsDetailView");
    pane_->setStatsDict(statsDict());
  }
  return pane_;
}

void StatisticsController::attemptToRestoreInitialState() {
  if (!rootViewController_) return;
  rootViewController_->displayDetailViewController(statisticsDetailViewController(), false);
}

// --- View ---

void StatisticsController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  std::weak_ptr<StatisticsController> weak = std::static_pointer_cast<StatisticsController>(shared_from_this());
  auto observe = [&](const char* name, void (StatisticsController::*handler)()) {
    observers_.emplace_back(name, nullptr, [weak, handler](const foundation::Notification&) {
      if (auto self = weak.lock()) ((*self).*handler)();
    });
  };
  observe(MeasurementSystemChangedNotification, &StatisticsController::reloadTable);
  observe(TotalDiveTimeFormatChangedNotification, &StatisticsController::reloadTable);
  observe(FreeDiveModeChangedNotification, &StatisticsController::reloadTable);
  observe(DiveItemChangedNotification, &StatisticsController::statisticsChanged);
  observe(DiveItemRemovedNotification, &StatisticsController::statisticsChanged);
  observe(foundation::CurrentLocaleDidChangeNotification, &StatisticsController::localeChanged);
}

void StatisticsController::viewWillAppear(bool animated) {
  ui::TableViewController::viewWillAppear(animated);
  viewingStatsFor_ = -1;
  if (isPad() && rootViewController_) {
    rootViewController_->displayDetailViewController(statisticsDetailViewController(), false);
    pane_->reloadStatisticsDetails();
  }
}

void StatisticsController::didReceiveMemoryWarning() {
  ui::TableViewController::didReceiveMemoryWarning();
  statsDict_.reset();
}

void StatisticsController::reloadTable() {
  if (isViewLoaded()) tableView()->reloadData();
}

// --- Table ---

int StatisticsController::numberOfRowsInSection(ui::TableView&, int section) {
  return section == kSummarySection ? kSummaryRows : kCategoryRows;
}

std::string StatisticsController::contentsTextForRow(int row) {
  const auto& stats = statsDict();
  if (row == kTotalDiveTimeRow) {
    auto total = stats ? statistics::numberForKey(*stats, "TotalDiveTime") : std::nullopt;
    return foundation::formatWithObjects("%@", {statistics::totalDiveTimeText(total.value_or(0))});
  }
  auto value = stats ? statistics::numberForKey(*stats, keyForRow(row)) : std::nullopt;
  if (!value) return {};
  switch (row) {
    case 0:
    case 1:
    case 2: return foundation::formatWithObjects("%@", {statistics::decimalText(*value)});
    case 4: return statistics::diveTimeText(*value, true);
    case 5: return statistics::diveTimeText(*value, false);
    default: return statistics::depthText(*value);
  }
}

void StatisticsController::writeTotalRow(ui::TableViewCell& cell) {
  auto* info = dynamic_cast<InfoTableViewCell*>(&cell);
  if (!info) return;
  const auto& stats = statsDict();
  auto total = stats ? statistics::numberForKey(*stats, "TotalDiveTime") : std::nullopt;
  info->setContents(contentsTextForRow(kTotalDiveTimeRow));
  info->contentsLabel()->setAccessibilityLabel(
      foundation::formatWithObjects("%@", {statistics::totalDiveTimeSpokenText(total.value_or(0))}));
}

std::shared_ptr<ui::TableViewCell> StatisticsController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& indexPath) {
  if (indexPath.section == kCategorySection) {
    auto cell = std::dynamic_pointer_cast<BNTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCategoryCellIdentifier));
    if (!cell) cell = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default, kCategoryCellIdentifier);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    static const std::pair<const char*, const char*> kCategories[kCategoryRows] = {
        {"Dive Sites", ""},           {"Cities/Islands", ""}, {"Countries/Regions", ""}, {"Buddies", "Statistics"},
        {"Dive Type Cell Format", "DiveDetailsController"}, {"Equipment", ""}};
    const auto& [key, table] = kCategories[std::clamp(indexPath.row, 0, kCategoryRows - 1)];
    cell->setMainText(foundation::localized(key, table));
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kSummaryCellIdentifier));
  if (!cell) cell = std::make_shared<InfoTableViewCell>(ui::TableViewCellStyle::Default, kSummaryCellIdentifier);
  cell->setTitleWidth(kTitleWidth);
  int row = indexPath.row;
  cell->setTitle(titleForRow(row));
  cell->contentsLabel()->setAccessibilityLabel({});
  cell->titleLabel()->setAccessibilityLabel({});
  if (row == kTotalDiveTimeRow) {
    writeTotalRow(*cell);
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    cell->setAccessoryType(ui::TableViewCellAccessoryType::DetailButton);
    cell->titleLabel()->setAccessibilityLabel(foundation::localized("Total dive time:", "Accessibility"));
    return cell;
  }
  cell->setContents(contentsTextForRow(row));
  const auto& stats = statsDict();
  bool opens = opensDives(row) && stats && statistics::numberForKey(*stats, keyForRow(row));
  cell->setSelectionStyle(opens ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
  cell->setAccessoryType(opens ? ui::TableViewCellAccessoryType::DisclosureIndicator : ui::TableViewCellAccessoryType::None);
  return cell;
}

void StatisticsController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  if (indexPath.section == kCategorySection) pushCategoryList(indexPath.row);
  else if (indexPath.row == kTotalDiveTimeRow) toggleTotalDiveTimeFormat();
  else if (opensDives(indexPath.row)) pushDivesForRow(indexPath.row);
  tableView.deselectRowAtIndexPath(indexPath, true);
}

void StatisticsController::accessoryButtonTappedForRowWithIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  if (indexPath.section == kSummarySection && indexPath.row == kTotalDiveTimeRow) openOffsetEditor();
}

void StatisticsController::pushCategoryList(int row) {
  std::shared_ptr<ui::ViewController> list;
  auto make = [&](auto tag) {
    using T = typename decltype(tag)::type;
    auto l = std::make_shared<T>(ui::TableViewStyle::Grouped);
    l->setRootViewController(rootViewController_);
    list = l;
  };
  switch (row) {
    case 0: make(std::type_identity<DiveSiteStatsController>{}); break;
    case 1: make(std::type_identity<CityStatsController>{}); break;
    case 2: make(std::type_identity<CountryStatsController>{}); break;
    case 3: make(std::type_identity<BuddyStatsController>{}); break;
    case 4: make(std::type_identity<DiveTypeStatsController>{}); break;
    case 5: make(std::type_identity<EquipmentStatsController>{}); break;
    default: return;
  }
  if (auto* nav = navigationController()) nav->pushViewController(list, true);
}

void StatisticsController::pushDivesForRow(int row) {
  const auto& stats = statsDict();
  auto value = stats ? statistics::numberForKey(*stats, keyForRow(row)) : std::nullopt;
  if (!value) return;
  std::shared_ptr<DivesForSubSetController> list;
  if (row == 1 || row == 2) {
    auto numbers = std::make_shared<DivesForDiveNumberController>("DivesForSubset");
    numbers->setSubsetTitle(statisticsText(row == 1 ? "First Dive" : "Last Dive"));
    numbers->setDiveNumber(wholeNumber(value));
    list = numbers;
  } else if (row == 4) {
    auto times = std::make_shared<DivesForDiveTimesController>("DivesForSubset");
    times->setSubsetTitle(statisticsText("Longest Dives"));
    times->setStartTime(value);
    times->setEndTime(value);
    list = times;
  } else {
    auto depths = std::make_shared<DivesForDiveDepthsController>("DivesForSubset");
    depths->setSubsetTitle(statisticsText("Deepest Dives"));
    depths->setStartDepth(value);
    depths->setEndDepth(value);
    list = depths;
  }
  list->setRootViewController(rootViewController_);
  auto* nav = navigationController();
  if (!nav) return;
  nav->pushViewController(list, true);
  viewingStatsFor_ = row;
}

void StatisticsController::toggleTotalDiveTimeFormat() {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setInteger("TotalDiveTimeFormat", defaults.integerForKey("TotalDiveTimeFormat") == 1 ? 0 : 1);
  foundation::NotificationCenter::defaultCenter().post(TotalDiveTimeFormatChangedNotification, this);
}

// --- The offset ---

void StatisticsController::openOffsetEditor() {
  auto editor = std::make_shared<DiveTimeOffsetEditorController>("DiveTimeOffsetEditor");
  editor->setDiveTimeOffset(DivesData::sharedLogbook().diveTimeOffset());
  editor->setTitle(statisticsText("Prior Dive Time"));
  editor->setTarget(std::static_pointer_cast<StatisticsController>(shared_from_this()),
                    &StatisticsController::updateTotalDiveTimeBeforeFirstLoggedDive, &StatisticsController::commonCancelAction);
  auto nav = std::make_shared<BNNavigationController>(editor);
  if (isPad()) nav->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  ui::ViewController* presenter = navigationController();
  if (!presenter) presenter = this;
  presenter->presentViewController(nav, true);
}

void StatisticsController::updateTotalDiveTimeBeforeFirstLoggedDive(DiveTimeOffsetEditorController& editor) {
  auto minutes = editor.updatedDiveTimeOffset();
  DivesData::sharedLogbook().updateDiveTimeOffset(minutes ? std::optional<double>(static_cast<double>(*minutes)) : std::nullopt);
  statsDict_.reset();
  if (isViewLoaded()) {
    if (auto cell = tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(kTotalDiveTimeRow, kSummarySection)))
      writeTotalRow(*cell);
  }
  if (isPad() && pane_) {
    pane_->setStatsDict(statsDict());
    pane_->reloadStatisticsDetails();
  }
  ui::ViewController* presenter = navigationController();
  if (!presenter) presenter = this;
  presenter->dismissViewControllerAnimated(true);
}

void StatisticsController::commonCancelAction(DiveTimeOffsetEditorController&) {
  ui::ViewController* presenter = navigationController();
  if (!presenter) presenter = this;
  presenter->dismissViewControllerAnimated(true);
}

// --- Changes ---

ui::ViewController* StatisticsController::listAbove() const {
  auto* nav = navigationController();
  if (!nav) return nullptr;
  const auto& stack = nav->viewControllers();
  for (size_t i = 0; i + 1 < stack.size(); ++i)
    if (stack[i].get() == this) return stack[i + 1].get();
  return nullptr;
}

void StatisticsController::statisticsChanged() {
  statsDict_.reset();
  reloadTable();
  updateListAbove();
  if (isPad() && pane_) pane_->setStatsDict(statsDict());
}

void StatisticsController::updateListAbove() {
  if (viewingStatsFor_ < 0) return;
  ui::ViewController* above = listAbove();
  if (!above) return;
  const auto& stats = statsDict();
  auto value = stats ? statistics::numberForKey(*stats, keyForRow(viewingStatsFor_)) : std::nullopt;
  auto popBack = [this] {
    if (auto* nav = navigationController()) nav->popToViewController(this, true);
  };
  switch (viewingStatsFor_) {
    case 1:
    case 2:
      if (auto* numbers = dynamic_cast<DivesForDiveNumberController*>(above); numbers && value)
        numbers->setDiveNumber(wholeNumber(value));
      else
        popBack();
      break;
    case 4:
      if (auto* times = dynamic_cast<DivesForDiveTimesController*>(above); times && value) {
        times->setStartTime(value);
        times->setEndTime(value);
        times->checkRange();
      } else {
        popBack();
      }
      break;
    case 6:
      if (auto* depths = dynamic_cast<DivesForDiveDepthsController*>(above); depths && value) {
        depths->setStartDepth(value);
        depths->setEndDepth(value);
        depths->checkRange();
      } else {
        popBack();
      }
      break;
    default: break;
  }
}

void StatisticsController::localeChanged() {
  if (!isViewLoaded()) return;
  for (const auto& path : tableView()->indexPathsForVisibleRows()) {
    if (path.section != kSummarySection) continue;
    auto cell = tableView()->cellForRowAtIndexPath(path);
    if (!cell) continue;
    if (path.row == kTotalDiveTimeRow) writeTotalRow(*cell);
    else if (auto* info = dynamic_cast<InfoTableViewCell*>(cell.get())) info->setContents(contentsTextForRow(path.row));
  }
}

// --- Hooks ---

void StatisticsController::prepareToReloadData() {
  sendHook<BentharApplicationProtocol::PrepareToReloadData>(listAbove(),
                                                            &BentharApplicationProtocol::PrepareToReloadData::prepareToReloadData);
}

void StatisticsController::reloadData() {
  sendHook<BentharApplicationProtocol::ReloadData>(listAbove(), &BentharApplicationProtocol::ReloadData::reloadData);
  if (auto* nav = navigationController()) nav->popToViewController(this, false);
  statsDict_.reset();
  reloadTable();
  if (isPad() && pane_) {
    pane_->setStatsDict(statsDict());
    if (rootViewController_) rootViewController_->displayDetailViewController(pane_, false);
  }
}

void StatisticsController::movingToTheMoreNavigationController() {
  sendHook<BentharApplicationProtocol::MovingToTheMoreNavigationController>(
      listAbove(), &BentharApplicationProtocol::MovingToTheMoreNavigationController::movingToTheMoreNavigationController);
  if (auto* nav = navigationController()) nav->popToRootViewControllerAnimated(false);
}

void StatisticsController::prepareForBackgroundByReducingMemoryUsage() {
  statsDict_.reset();
  sendHook<BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage>(
      listAbove(), &BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage::prepareForBackgroundByReducingMemoryUsage);
}
