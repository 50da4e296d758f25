#include "app/SettingsController.h"

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/NavigationController.h"
#include "database/PersonalData.h"
#include "database/PersonalItem.h"
#include "equipment/EquipmentServiceReminderEditorViewController.h"
#include "shell/AboutViewController.h"
#include "app/ActiveLogbookController.h"
#include "shell/BNNavigationController.h"
#include "shell/BNTableViewCell.h"
#include "app/BentharAppDelegate.h"
#include "shell/ControllerActions.h"
#include "shell/LogbookFileItem.h"

namespace {

constexpr const char* kMetricSystemKey = "MetricSystem?";
constexpr const char* kCoordinateFormatKey = "CoordinateFormat";
constexpr const char* kTotalDiveTimeFormatKey = "TotalDiveTimeFormat";
constexpr const char* kReminderWindowKey = "EquipmentServiceDateAlertDaysBefore";
constexpr const char* kFreeDiveModeKey = "FreeDiveMode?";
// Slow work a tap starts waits this long, so the busy indicator shows first.
constexpr double kTapWorkDelay = 0.01;

constexpr int kRowCounts[SettingsController::kSectionCount] = {1, 2, 3, 2, 1, 1, 1};

foundation::UserDefaults& defaults() { return foundation::UserDefaults::standard(); }

bool isPad() { return ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad; }

bool samePath(const std::optional<ui::IndexPath>& current, const ui::IndexPath& next) {
  return current && current->section == next.section && current->row == next.row;
}

const char* choiceText(int section, int row) {
  static const char* const kMeasurementSystems[] = {"Imperial/US", "Metric"};
  static const char* const kCoordinateFormats[] = {"h ddd\u00B0mm'ss.sss", "h ddd\u00B0mm.mmm'", "h ddd.dddddd"};
  static const char* const kTotalDiveTimeFormats[] = {"days:hours:minutes", "hours:minutes"};
  switch (section) {
    case SettingsController::kMeasurementSystemSection: return kMeasurementSystems[row];
    case SettingsController::kCoordinateFormatSection: return kCoordinateFormats[row];
    default: return kTotalDiveTimeFormats[row];
  }
}

}  // namespace

SettingsController::SettingsController(std::string nibName) : ui::ViewController(std::move(nibName)) {
  // The tab's title, as the main interface file gives it.
  setTitle(foundation::localized("Settings"));
}

SettingsController::~SettingsController() {
  if (theTableView_) {
    theTableView_->setDataSource(nullptr);
    theTableView_->setDelegate(nullptr);
  }
}

// --- Choices ---

void SettingsController::setSelectedMeasurementSystem(const ui::IndexPath& indexPath) {
  if (samePath(selectedMeasurementSystem_, indexPath)) return;
  selectedMeasurementSystem_ = indexPath;
  defaults().setBool(kMetricSystemKey, indexPath.row != 0);
}

void SettingsController::setSelectedCoordinateFormat(const ui::IndexPath& indexPath) {
  if (samePath(selectedCoordinateFormat_, indexPath)) return;
  selectedCoordinateFormat_ = indexPath;
  defaults().setInteger(kCoordinateFormatKey, indexPath.row);
}

std::string SettingsController::reminderWindowText(int64_t daysBefore) {
  auto text = [](const char* key) { return foundation::localized(key, "Equipment"); };
  if (daysBefore < 0) return text("never");
  switch (daysBefore) {
    case 0: return text("On service due date");
    case 1: return text("1 day before");
    case 7: return text("1 week before");
    case 14: return text("2 weeks before");
    case 21: return text("3 weeks before");
    default: return foundation::formatWithObjects(text("%@ days before"), {std::to_string(daysBefore)});
  }
}

std::string SettingsController::activeOwnerNameText() const {
  auto names = PersonalData::sharedPersonalData().ownersName();
  if (!names || names->size() < 2) return LogbookFileItem::ownerDisplayName("", "");
  return LogbookFileItem::ownerDisplayName((*names)[0], (*names)[1]);
}

// --- View ---

void SettingsController::loadView() {
  ui::ViewController::loadView();
  auto root = view();
  theTableView_ = std::make_shared<ui::TableView>(root->bounds(), ui::TableViewStyle::Grouped);
  theTableView_->setDataSource(this);
  theTableView_->setDelegate(this);
  root->addSubview(theTableView_);
}

void SettingsController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  if (isPad()) {
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
        ui::BarButtonSystemItem::Done, barAction(sharedSelf<SettingsController>(this), &SettingsController::donePressed)));
    setTitle(foundation::localized("Settings"));
  }
  tabBarItem()->setImage(ui::imageNamed("settings_gray.png"));

  auto root = view();
  root->setBackgroundColor(ui::Color::groupTableViewBackground());
  root->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  theTableView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);

  // The registered defaults become stored values here; an unknown coordinate format becomes 2.
  setSelectedMeasurementSystem(ui::IndexPath{kMeasurementSystemSection, defaults().boolForKey(kMetricSystemKey) ? 1 : 0});
  int64_t coordinateFormat = defaults().integerForKey(kCoordinateFormatKey);
  setSelectedCoordinateFormat(
      ui::IndexPath{kCoordinateFormatSection, coordinateFormat == 1 ? 1 : (coordinateFormat == 0 ? 0 : 2)});
  setSelectedTotalDiveTimeFormat(
      ui::IndexPath{kTotalDiveTimeFormatSection, defaults().integerForKey(kTotalDiveTimeFormatKey) == 1 ? 1 : 0});

  totalDiveTimeFormatObserver_ = foundation::ScopedObserver(
      TotalDiveTimeFormatChangedNotification, nullptr, [this](const foundation::Notification&) { totalDiveTimeFormatChanged(); });
  ownerNameObserver_ = foundation::ScopedObserver(
      PersonalInfoNameChangedNotification, nullptr, [this](const foundation::Notification& n) { logbookOwnerNameChanged(n); });
}

void SettingsController::viewWillDisappear(bool animated) {
  busyIndicator_.dispose();
  ui::ViewController::viewWillDisappear(animated);
}

// --- Table ---

void SettingsController::invalidSection() const {
  throw ui::InternalInconsistencyException(foundation::formatWithObjects(
      "%@ %@ %@", {"Invalid section accessed in a", "SettingsController", "instance"}));
}

int SettingsController::numberOfSectionsInTableView(ui::TableView&) { return kSectionCount; }

int SettingsController::numberOfRowsInSection(ui::TableView&, int section) {
  if (section < 0 || section >= kSectionCount) invalidSection();
  return kRowCounts[section];
}

std::optional<std::string> SettingsController::titleForHeaderInSection(ui::TableView&, int section) {
  switch (section) {
    case kLogbookSection: return foundation::localized("Active Logbook - tap to manage Logbooks:", "MultipleLogbooks");
    case kMeasurementSystemSection: return foundation::localized("Choose the measurement system that you'd like to use:");
    case kCoordinateFormatSection: return foundation::localized("Choose your prefered GPS Coordinate display format:");
    case kTotalDiveTimeFormatSection: return foundation::localized("Choose your preferred Total Dive Time display format:");
    case kEquipmentServiceSection: return foundation::localized("Equipment service reminders:", "Equipment");
    case kFreeDiveModeSection: return foundation::localized("Free Dive Mode - dive times with seconds:");
    case kAboutSection: return std::nullopt;
    default: invalidSection();
  }
}

std::shared_ptr<ui::TableViewCell> SettingsController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                             const ui::IndexPath& indexPath) {
  int section = indexPath.section;
  if (section < 0 || section >= kSectionCount) invalidSection();
  bool value1 = section == kEquipmentServiceSection;
  const char* identifier = value1 ? kValue1CellIdentifier : kDefaultCellIdentifier;
  auto cell = std::dynamic_pointer_cast<BNTableViewCell>(tableView.dequeueReusableCellWithIdentifier(identifier));
  if (!cell)
    cell = std::make_shared<BNTableViewCell>(value1 ? ui::TableViewCellStyle::Value1 : ui::TableViewCellStyle::Default,
                                             identifier);
  cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
  cell->setAccessoryView(nullptr);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);

  // Only the owner's name may be long enough to wrap.
  cell->setWrapsTexts(section == kLogbookSection);
  auto checkmarkIf = [&](const std::optional<ui::IndexPath>& chosen) {
    cell->setMainText(foundation::localized(choiceText(section, indexPath.row)));
    if (samePath(chosen, indexPath)) cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
  };
  switch (section) {
    case kLogbookSection: configureLogbookCell(*cell, activeOwnerNameText()); break;
    case kMeasurementSystemSection: checkmarkIf(selectedMeasurementSystem_); break;
    case kCoordinateFormatSection: checkmarkIf(selectedCoordinateFormat_); break;
    case kTotalDiveTimeFormatSection: checkmarkIf(selectedTotalDiveTimeFormat_); break;
    case kEquipmentServiceSection:
      cell->setMainText(foundation::localized("Remind me", "Equipment"));
      configureDetailTextLabelForEquipmentServiceCell(*cell);
      cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
      break;
    case kFreeDiveModeSection: {
      cell->setMainText(foundation::localized("Free Dive Mode"));
      cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
      auto control = std::make_shared<ui::Switch>();
      control->sizeToFit();
      control->setOn(defaults().boolForKey(kFreeDiveModeKey));
      control->setEnabled(true);
      std::weak_ptr<SettingsController> weak = sharedSelf<SettingsController>(this);
      control->addTarget(ui::Control::Action(weak,
                                             [weak](ui::Control& sender) {
                                               if (auto self = weak.lock()) self->freeDiveModeChanged(static_cast<ui::Switch&>(sender));
                                             }),
                         ui::ControlEvent::ValueChanged);
      cell->setAccessoryView(control);
      break;
    }
    case kAboutSection:
      cell->setMainText(foundation::localized("About"));
      cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
      break;
  }
  return cell;
}

void SettingsController::configureLogbookCell(BNTableViewCell& cell, std::string ownerName) {
  cell.setMainText(std::move(ownerName));
  cell.setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
}

double SettingsController::heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  if (indexPath.section != kLogbookSection) return tableView.rowHeight();
  auto sizing = std::make_shared<BNTableViewCell>(ui::TableViewCellStyle::Default);
  configureLogbookCell(*sizing, activeOwnerNameText());
  return sizing->heightForWidth(tableView.bounds().width(), tableView.rowHeight());
}

void SettingsController::configureDetailTextLabelForEquipmentServiceCell(ui::TableViewCell& cell) {
  if (cell.detailTextLabel()) cell.detailTextLabel()->setText(reminderWindowText(defaults().integerForKey(kReminderWindowKey)));
  // The value's frame is measured from its text.
  cell.setNeedsLayout();
}

void SettingsController::didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  auto& center = foundation::NotificationCenter::defaultCenter();
  auto self = sharedSelf<SettingsController>(this);
  switch (indexPath.section) {
    case kLogbookSection: {
      if (auto cell = tableView.cellForRowAtIndexPath(indexPath)) busyIndicator_.showInCell(*cell);
      // A second tap before the chooser opens opens it once, not a second time over the first.
      dispatch::RunLoop::main().cancelPreviousPerformRequests(this, "loadActiveLogbookController");
      dispatch::RunLoop::main().performAfterDelay(this, "loadActiveLogbookController", kTapWorkDelay,
                                                  [self, indexPath] { self->loadActiveLogbookController(indexPath); });
      return;
    }
    case kMeasurementSystemSection:
    case kCoordinateFormatSection: {
      bool measurement = indexPath.section == kMeasurementSystemSection;
      auto previous = measurement ? selectedMeasurementSystem_ : selectedCoordinateFormat_;
      if (previous)
        if (auto cell = tableView.cellForRowAtIndexPath(*previous)) cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
      // The setter writes only a changed row; the notification goes out for every tap.
      if (measurement)
        setSelectedMeasurementSystem(indexPath);
      else
        setSelectedCoordinateFormat(indexPath);
      center.post(measurement ? MeasurementSystemChangedNotification : CoordinateFormatChangedNotification, self);
      if (auto cell = tableView.cellForRowAtIndexPath(indexPath)) cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
      tableView.deselectRowAtIndexPath(indexPath, true);
      return;
    }
    case kTotalDiveTimeFormatSection:
      defaults().setInteger(kTotalDiveTimeFormatKey, indexPath.row);
      center.post(TotalDiveTimeFormatChangedNotification, self);
      tableView.deselectRowAtIndexPath(indexPath, true);
      return;
    case kEquipmentServiceSection: {
      auto editor = std::make_shared<EquipmentServiceReminderEditorViewController>("EquipmentServiceReminderEditorView");
      editor->setAction(EquipmentServiceReminderEditorViewController::Action::bind(
          self, &SettingsController::updatedEquipmentAlertNotification));
      editor->setCancelAction(EquipmentServiceReminderEditorViewController::Action::bind(self, &SettingsController::commonCancelAction));
      auto navigation = std::make_shared<BNNavigationController>(editor);
      if (isPad()) navigation->setModalPresentationStyle(ui::ModalPresentationStyle::CurrentContext);
      if (auto* presenter = navigationController()) presenter->presentViewController(navigation, true);
      tableView.deselectRowAtIndexPath(indexPath, true);
      return;
    }
    case kFreeDiveModeSection: tableView.deselectRowAtIndexPath(indexPath, true); return;
    case kAboutSection:
      if (auto* navigation = navigationController()) navigation->pushViewController(std::make_shared<AboutViewController>(), true);
      tableView.deselectRowAtIndexPath(indexPath, true);
      return;
  }
}

// --- The logbook chooser ---

void SettingsController::loadActiveLogbookController(const ui::IndexPath& indexPath) {
  auto chooser = std::make_shared<ActiveLogbookController>("ListPicker");
  auto self = sharedSelf<SettingsController>(this);
  chooser->setTarget(self, &SettingsController::doneManagingLogbooks, &SettingsController::doneManagingLogbooks);
  auto navigation = std::make_shared<BNNavigationController>(chooser);
  if (isPad()) navigation->setModalPresentationStyle(ui::ModalPresentationStyle::CurrentContext);
  if (auto* presenter = navigationController()) presenter->presentViewController(navigation, true);
  theTableView()->deselectRowAtIndexPath(indexPath, true);
}

void SettingsController::doneManagingLogbooks(ListPickerController&) {
  if (auto* presenter = navigationController()) presenter->dismissViewControllerAnimated(true);
}

// --- The reminder editor ---

void SettingsController::updatedEquipmentAlertNotification(EquipmentServiceReminderEditorViewController&) {
  if (auto cell = theTableView()->cellForRowAtIndexPath(ui::IndexPath{kEquipmentServiceSection, 0}))
    configureDetailTextLabelForEquipmentServiceCell(*cell);
  if (auto* delegate = BentharAppDelegate::sharedDelegate()) delegate->updateApplicationAndTabBarBadge();
  if (auto* presenter = navigationController()) presenter->dismissViewControllerAnimated(true);
}

void SettingsController::commonCancelAction(EquipmentServiceReminderEditorViewController&) {
  if (auto* presenter = navigationController()) presenter->dismissViewControllerAnimated(true);
}

// --- Switch and observers ---

void SettingsController::freeDiveModeChanged(ui::Switch& control) {
  defaults().setBool(kFreeDiveModeKey, control.isOn());
  foundation::NotificationCenter::defaultCenter().post(FreeDiveModeChangedNotification, sharedSelf<SettingsController>(this));
}

void SettingsController::totalDiveTimeFormatChanged() {
  int row = defaults().integerForKey(kTotalDiveTimeFormatKey) == 1 ? 1 : 0;
  ui::IndexPath chosen{kTotalDiveTimeFormatSection, row};
  setSelectedTotalDiveTimeFormat(chosen);
  if (auto other = theTableView()->cellForRowAtIndexPath(ui::IndexPath{kTotalDiveTimeFormatSection, 1 - row}))
    other->setAccessoryType(ui::TableViewCellAccessoryType::None);
  if (auto cell = theTableView()->cellForRowAtIndexPath(chosen)) cell->setAccessoryType(ui::TableViewCellAccessoryType::Checkmark);
}

void SettingsController::logbookOwnerNameChanged(const foundation::Notification& notification) {
  auto visible = theTableView()->indexPathsForVisibleRows();
  if (visible.empty() || visible.front().section != kLogbookSection) return;
  std::string text = LogbookFileItem::ownerDisplayName("", "");
  if (auto owner = notification.objectAs<PersonalItem>())
    text = LogbookFileItem::ownerDisplayName(owner->firstName().value_or(""), owner->lastName().value_or(""));
  if (auto cell = std::dynamic_pointer_cast<BNTableViewCell>(theTableView()->cellForRowAtIndexPath(visible.front())))
    cell->setMainText(text);
}

void SettingsController::donePressed() { doneAction_.send(*this); }

// --- Hand-over hooks ---

ui::ViewController* SettingsController::controllerAbove() const {
  auto* navigation = navigationController();
  if (!navigation) return nullptr;
  const auto& stack = navigation->viewControllers();
  for (size_t i = 0; i + 1 < stack.size(); ++i)
    if (stack[i].get() == this) return stack[i + 1].get();
  return nullptr;
}

void SettingsController::prepareToReloadData() {
  sendHook<BentharApplicationProtocol::PrepareToReloadData>(controllerAbove(),
                                                            &BentharApplicationProtocol::PrepareToReloadData::prepareToReloadData);
}

void SettingsController::reloadData() {
  theTableView()->reloadData();
  sendHook<BentharApplicationProtocol::ReloadData>(controllerAbove(), &BentharApplicationProtocol::ReloadData::reloadData);
}

void SettingsController::movingToTheMoreNavigationController() {
  sendHook<BentharApplicationProtocol::MovingToTheMoreNavigationController>(
      controllerAbove(), &BentharApplicationProtocol::MovingToTheMoreNavigationController::movingToTheMoreNavigationController);
  if (auto* navigation = navigationController()) navigation->popToRootViewControllerAnimated(false);
}
