#include "app/BNRootViewController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/ImageNamed.h"
#include "browsing/CitiesController.h"
#include "browsing/CountriesController.h"
#include "browsing/DiveSitesController.h"
#include "locations/LocationsOverviewDetailViewController.h"
#include "buddies/BNExistingShopPicker.h"
#include "buddies/ExistingBuddyPicker.h"
#include "dives/DiveByNumberController.h"
#include "download/BNDownloadTabController.h"
#include "equipment/EquipmentTabController.h"
#include "personal/PersonalDetailViewController.h"
#include "app/BentharAppDelegate.h"
#include "app/SettingsController.h"
#include "statistics/StatisticsController.h"
#include "sync/BNSynchronizeTabController.h"
#include "sync/SyncController.h"
#include "trips/BNTripsController.h"

namespace {

using Maker = std::shared_ptr<ui::ViewController> (*)(BNRootViewController* root, const char* nibName);

// A list that starts from scratch.
template <class T>
std::shared_ptr<ui::ViewController> makeList(BNRootViewController* root, const char* nibName) {
  auto vc = std::make_shared<T>(nibName);
  vc->setRootViewController(root);
  return vc;
}

// A list that brings back its remembered record.
template <class T>
std::shared_ptr<ui::ViewController> makeRestoringList(BNRootViewController* root, const char* nibName) {
  auto vc = std::make_shared<T>(nibName);
  vc->attemptToRestoreInitialState();
  vc->setRootViewController(root);
  return vc;
}

// The statistics list shows its pane through the root list, so the root comes first.
std::shared_ptr<ui::ViewController> makeStatistics(BNRootViewController* root, const char* nibName) {
  auto vc = std::make_shared<StatisticsController>(nibName);
  vc->setRootViewController(root);
  vc->attemptToRestoreInitialState();
  return vc;
}

template <class T>
std::shared_ptr<ui::ViewController> makePane(BNRootViewController* root, const char* nibName) {
  auto vc = std::make_shared<T>(nibName);
  vc->setRootViewController(root);
  return vc;
}

BentharAppDelegate* appDelegate() { return BentharAppDelegate::sharedDelegate(); }

bool bluetoothLowEnergySupported() {
  auto* app = appDelegate();
  return app && app->bluetoothLowEnergySupported();
}

// Rows per section; the last section is the downloads row.
constexpr int kRowsPerSection[] = {1, 1, 4, 1, 1, 1, 1, 1, 1};
constexpr int kSectionCount = 9;

}  // namespace

struct BNRootViewController::Area {
  enum class Kind { List, Pane, Downloads };
  int section;
  int row;
  const char* title;
  const char* table;
  const char* image;  // nullptr: none
  Kind kind;
  const char* nibName;
  const char* initialItem;
  Maker make;
};

namespace {
using Kind = BNRootViewController::Area::Kind;
}

// clang-format off
static const BNRootViewController::Area kAreas[] = {
    {0, 0, "Dives", "", "byNumber_gray.png", Kind::List, "DivesByNumber", "DivesByNumber", makeList<DiveByNumberController>},
    {1, 0, "Buddies", "", "buddies_outline", Kind::List, "ExistingBuddyPickerView", "Buddies", makeList<ExistingBuddyPicker>},
    {2, 0, "Locations", "", "globe_outline", Kind::Pane, "LocationsOverviewDetailView", "Locations", makePane<LocationsOverviewDetailViewController>},
    {2, 1, "Dive Sites", "", nullptr, Kind::List, "DiveSitesController", "DiveSites", makeRestoringList<DiveSitesController>},
    {2, 2, "Cities/Islands", "", nullptr, Kind::List, "CitiesController", "Cities", makeRestoringList<CitiesController>},
    {2, 3, "Countries/Regions", "", nullptr, Kind::List, "CountriesController", "Countries", makeRestoringList<CountriesController>},
    {3, 0, "Equipment", "", "equipment_gray.png", Kind::List, "EquipmentTab", "Equipment", makeRestoringList<EquipmentTabController>},
    {4, 0, "Statistics", "", "stats_gray.png", Kind::List, "Statistics", "Statistics", makeStatistics},
    {5, 0, "Personal", "Personal", "personal_gray.png", Kind::Pane, "PersonalDetailView", "Personal", makePane<PersonalDetailViewController>},
    {6, 0, "Trips", "OperatorAndTrip", "trips_gray.png", Kind::List, "TripsTab", "Trips", makeRestoringList<BNTripsController>},
    {7, 0, "Shops", "OperatorAndTrip", "shop_gray.png", Kind::List, "ExistingShopPickerView", "Shops", makeList<BNExistingShopPicker>},
    {8, 0, "Downloads", "DownloadAndImport", "download_gray.png", Kind::Downloads, "DownloadTab", "Downloads", nullptr},
};
// clang-format on

BNRootViewController::BNRootViewController() : ui::TableViewController(ui::TableViewStyle::Plain, "RootViewController") {
  setTitle(foundation::localized("Benthar"));
}

BNRootViewController::~BNRootViewController() {
  if (auto* nav = navigationController(); nav && nav->delegate() == this) nav->setDelegate(nullptr);
  if (auto* split = splitViewController(); split && split->delegate() == this) split->setDelegate(nullptr);
}

const BNRootViewController::Area* BNRootViewController::areaAt(const ui::IndexPath& indexPath) {
  for (const Area& a : kAreas)
    if (a.section == indexPath.section && a.row == indexPath.row) return &a;
  return nullptr;
}

const char* BNRootViewController::initialItemName(const ui::IndexPath& indexPath) {
  const Area* a = areaAt(indexPath);
  return a ? a->initialItem : nullptr;
}

// --- Remembered row ---

ui::IndexPath BNRootViewController::initialItemIndexPathFromDefaults() const {
  auto value = foundation::UserDefaults::standard().objectForKey(kInitialItemKey);
  std::string name = value && value->isString() ? value->stringValue() : std::string();
  ui::IndexPath dives{0, 0};
  if (name.empty()) return dives;
  for (const Area& a : kAreas) {
    if (name != a.initialItem) continue;
    // Downloads remembered on a device without Bluetooth LE names a section the list lacks.
    if (a.section >= sectionCount()) return dives;
    return ui::IndexPath{a.section, a.row};
  }
  return dives;
}

void BNRootViewController::writeDefaultsInitialItem(const std::optional<ui::IndexPath>& indexPath) const {
  const char* name = initialItemName(indexPath.value_or(ui::IndexPath{0, 0}));
  foundation::UserDefaults::standard().setObject(kInitialItemKey, foundation::Value(name ? name : kNoInitialItem));
}

std::shared_ptr<ui::ViewController> BNRootViewController::makeController(const Area& area) {
  if (area.kind != Area::Kind::Downloads) return area.make(this, area.nibName);
  if (!downloadTabController_) {
    downloadTabController_ = std::make_shared<BNDownloadTabController>(area.nibName);
    downloadTabController_->setRootViewController(this);
  }
  return downloadTabController_;
}

void BNRootViewController::showPane(const Area& area) {
  auto pane = makeController(area);
  displayDetailViewController(pane, true);
  if (auto* overview = dynamic_cast<LocationsOverviewDetailViewController*>(pane.get())) overview->reloadLocationOverviewDetails();
  if (auto* personal = dynamic_cast<PersonalDetailViewController*>(pane.get())) personal->reloadPersonalDetails();
}

void BNRootViewController::selectCurrentRow() {
  if (currentlySelectedItem_) tableView()->selectRowAtIndexPath(currentlySelectedItem_, false, ui::TableViewScrollPosition::None);
}

void BNRootViewController::loadInitialViewController() {
  if (!currentlySelectedItem_) return;
  std::shared_ptr<ui::ViewController> list;
  if (const Area* area = areaAt(*currentlySelectedItem_)) {
    if (area->kind == Area::Kind::Pane) showPane(*area);
    else list = makeController(*area);
  }
  selectCurrentRow();
  currentlySelectedViewController_ = list;
  if (list)
    if (auto* nav = navigationController()) nav->pushViewController(list, false);
}

// --- View ---

const std::shared_ptr<ui::Label>& BNRootViewController::statusLabel() {
  if (!statusLabel_) {
    statusLabel_ = std::make_shared<ui::Label>(ui::Rect(0, 0, 200, 35));
    statusLabel_->setTextAlignment(ui::TextAlignment::Center);
    statusLabel_->setBackgroundColor(ui::Color::clearColor());
    statusLabel_->setTextColor(ui::Color::darkGrayColor());
    statusLabel_->setNumberOfLines(2);
    statusLabel_->setFont(ui::Font::systemFontOfSize(15));
    statusLabel_->setText(statusText_);
  }
  return statusLabel_;
}

void BNRootViewController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  if (auto* nav = navigationController()) nav->setDelegate(this);
  setClearsSelectionOnViewWillAppear(false);

  std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
  auto action = [weakSelf](void (BNRootViewController::*method)()) {
    return ui::BarButtonItem::Action(weakSelf, [weakSelf, method](ui::BarButtonItem&) {
      if (auto self = std::static_pointer_cast<BNRootViewController>(weakSelf.lock())) ((*self).*method)();
    });
  };
  auto sync = ui::BarButtonItem::withImage(ui::imageNamed("sync_gray.png"), ui::BarButtonItemStyle::Plain,
                                           action(&BNRootViewController::synchronizationButtonPressed));
  sync->setAccessibilityLabel(foundation::localized("Sync"));
  auto settings = ui::BarButtonItem::withImage(ui::imageNamed("settings_gray.png"), ui::BarButtonItemStyle::Plain,
                                               action(&BNRootViewController::settingsButtonPressed));
  settings->setAccessibilityLabel(foundation::localized("Settings"));
  setToolbarItems({sync, ui::BarButtonItem::flexibleSpace(), ui::BarButtonItem::withCustomView(statusLabel()),
                   ui::BarButtonItem::flexibleSpace(), settings});

  if (currentlySelectedItem_) {
    // The view was loaded again: the chosen row stays chosen.
    selectCurrentRow();
    return;
  }
  currentlySelectedItem_ = initialItemIndexPathFromDefaults();
  loadInitialViewController();
}

void BNRootViewController::viewWillAppear(bool animated) {
  ui::TableViewController::viewWillAppear(animated);
  if (auto* nav = navigationController()) nav->setToolbarHidden(false, animated);
}

// --- Table ---

int BNRootViewController::sectionCount() { return bluetoothLowEnergySupported() ? kSectionCount : kSectionCount - 1; }

int BNRootViewController::numberOfSectionsInTableView(ui::TableView&) { return sectionCount(); }

int BNRootViewController::numberOfRowsInSection(ui::TableView&, int section) {
  return section >= 0 && section < kSectionCount ? kRowsPerSection[section] : 0;
}

std::shared_ptr<ui::TableViewCell> BNRootViewController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<ui::CountBadgeTableViewCell>(tableView.dequeueReusableCellWithIdentifier(kCellIdentifier));
  if (!cell) cell = std::make_shared<ui::CountBadgeTableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
  cell->setBadgeString(std::nullopt);
  const Area* area = areaAt(indexPath);
  if (!area) return cell;
  cell->textLabel()->setText(foundation::localized(area->title, area->table));
  cell->imageView()->setImage(area->image ? ui::imageNamed(area->image) : nullptr);
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell->setIndentationLevel(area->section == 2 && area->row > 0 ? 8 : 0);
  if (indexPath == ui::IndexPath{kEquipmentSection, 0}) {
    cell->setBadgeString(equipmentCellBadgeString_);
    cell->setBadgeColor(kEquipmentBadgeColor);
  }
  return cell;
}

void BNRootViewController::didSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& indexPath) {
  auto* nav = navigationController();
  if (currentlySelectedItem_ == indexPath && currentlySelectedViewController_) {
    // Back from that list: the same controller comes again with its state.
    if (nav) nav->pushViewController(currentlySelectedViewController_, true);
    return;
  }
  const Area* area = areaAt(indexPath);
  if (!area) return;
  if (area->kind == Area::Kind::Pane) {
    if (currentlySelectedItem_ == indexPath) return;
    currentlySelectedItem_ = indexPath;
    currentlySelectedViewController_.reset();
    showPane(*area);
    return;
  }
  currentlySelectedItem_ = indexPath;
  auto list = makeController(*area);
  currentlySelectedViewController_ = list;
  if (nav) nav->pushViewController(list, true);
}

// --- Badges ---

void BNRootViewController::updateEquipmentServiceBadges(int64_t) {
  int64_t n = ui::Application::sharedApplication().applicationIconBadgeNumber();
  equipmentCellBadgeString_.reset();
  statusText_.clear();
  if (n >= 1) {
    equipmentCellBadgeString_ = std::to_string(n);
    statusText_ = foundation::formatWithObjects(foundation::localized("Equipment Service: %@", "Localizable-iPad"),
                                                {*equipmentCellBadgeString_});
  }
  statusLabel()->setText(statusText_);
  if (!isViewLoaded()) return;
  if (auto cell = std::dynamic_pointer_cast<ui::CountBadgeTableViewCell>(tableView()->cellForRowAtIndexPath({kEquipmentSection, 0})))
    cell->setBadgeString(equipmentCellBadgeString_);
}

// --- Detail side ---

void BNRootViewController::displayDetailViewController(std::shared_ptr<ui::ViewController> pane, bool dismissPopover) {
  setDetailViewController(std::move(pane));
  if (auto popover = popoverController(); dismissPopover && popover) popover->dismissPopoverAnimated(true);
}

void BNRootViewController::setDetailViewController(std::shared_ptr<ui::ViewController> pane) {
  if (pane == detailViewController_) return;
  doSetDetailViewController(std::move(pane));
}

void BNRootViewController::doSetDetailViewController(std::shared_ptr<ui::ViewController> pane) {
  if (rootBarButtonItem_)
    if (auto* old = dynamic_cast<BNDetailViewControllerProtocol*>(detailViewController_.get()))
      old->invalidatingRootViewControllerBarButtonItem(rootBarButtonItem_, false);
  detailViewController_ = std::move(pane);
  if (auto* split = splitViewController(); split && detailViewController_) {
    auto master = split->masterViewController();
    split->setViewControllers({master, detailViewController_});
  }
  if (rootBarButtonItem_)
    if (auto* now = dynamic_cast<BNDetailViewControllerProtocol*>(detailViewController_.get()))
      now->addRootViewControllerBarButtonItem(rootBarButtonItem_, false);
}

void BNRootViewController::dismissPopoverIfVisible() {
  if (auto popover = popoverController()) popover->dismissPopoverAnimated(true);
}

// --- Split view and master navigation ---

std::string BNRootViewController::barButtonTitleFor(ui::ViewController& shown) {
  if (&shown == this) return foundation::localized("Contents", "Localizable-iPad");
  return shown.title().empty() ? "--Fix--" : shown.title();
}

void BNRootViewController::willHideViewController(ui::SplitViewController&, ui::ViewController& master,
                                                  const std::shared_ptr<ui::BarButtonItem>& barButtonItem,
                                                  const std::shared_ptr<ui::PopoverController>& popover) {
  ui::ViewController* top = &master;
  if (auto* nav = dynamic_cast<ui::NavigationController*>(&master); nav && nav->topViewController())
    top = nav->topViewController().get();
  barButtonItem->setTitle(barButtonTitleFor(*top));
  if (auto* pane = dynamic_cast<BNDetailViewControllerProtocol*>(detailViewController_.get()))
    pane->addRootViewControllerBarButtonItem(barButtonItem, true);
  popoverController_ = popover;
  rootBarButtonItem_ = barButtonItem;
  statusLabel()->setTextColor(ui::Color::whiteColor());
}

void BNRootViewController::willShowViewController(ui::SplitViewController&, ui::ViewController&,
                                                  const std::shared_ptr<ui::BarButtonItem>& barButtonItem) {
  if (auto* pane = dynamic_cast<BNDetailViewControllerProtocol*>(detailViewController_.get()))
    pane->invalidatingRootViewControllerBarButtonItem(barButtonItem, true);
  popoverController_.reset();
  rootBarButtonItem_.reset();
  statusLabel()->setTextColor(ui::Color::darkGrayColor());
}

void BNRootViewController::willShowViewController(ui::NavigationController& nav, ui::ViewController& vc, bool) {
  if (rootBarButtonItem_) rootBarButtonItem_->setTitle(barButtonTitleFor(vc));
  if (&vc == this || !vc.toolbarItems().empty()) return;
  // Sync, status and Settings stay under every list.
  vc.setToolbarItems(toolbarItems());
  nav.setToolbarHidden(false);
}

// --- Modal screens ---

void BNRootViewController::synchronizationButtonPressed() {
  dismissPopoverIfVisible();
  auto* app = appDelegate();
  std::shared_ptr<ui::ViewController> screen;
  BNSynchronizeTabControllerProtocol* sync = nullptr;
  if (app && app->iCloudStorageSystemAvailable()) {
    auto s = std::make_shared<BNSynchronizeTabController>("SynchronizeTab");
    sync = s.get();
    screen = s;
  } else {
    auto s = std::make_shared<SyncController>("Sync");
    sync = s.get();
    screen = s;
  }
  screen->setTitle(foundation::localized("Synchronize", "SyncController"));
  std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
  sync->setTarget(weakSelf);
  sync->setDoneAction([weakSelf](ui::ViewController&) {
    if (auto self = std::static_pointer_cast<BNRootViewController>(weakSelf.lock())) self->dismissSync();
  });
  syncController_ = screen;
  presentAsFormSheet(screen);
}

void BNRootViewController::settingsButtonPressed() {
  dismissPopoverIfVisible();
  auto settings = std::make_shared<SettingsController>("Settings");
  std::weak_ptr<ui::ViewController> weakSelf = weak_from_this();
  settings->setDoneAction(SettingsController::Action(weakSelf, [weakSelf](SettingsController&) {
    if (auto self = std::static_pointer_cast<BNRootViewController>(weakSelf.lock())) self->dismissSettings();
  }));
  settingsController_ = settings;
  presentAsFormSheet(settings);
}

void BNRootViewController::presentAsFormSheet(std::shared_ptr<ui::ViewController> screen) {
  auto wrapper = std::make_shared<ui::NavigationController>(std::move(screen));
  wrapper->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  presentViewController(wrapper, true);
}

void BNRootViewController::dismissSync() {
  dismissViewControllerAnimated(true);
  syncController_.reset();
}

void BNRootViewController::dismissSettings() {
  dismissViewControllerAnimated(true);
  settingsController_.reset();
}

// --- BentharApplicationProtocol ---

void BNRootViewController::prepareToReloadData() {
  using Hook = BentharApplicationProtocol::PrepareToReloadData;
  sendHook(currentlySelectedViewController_.get(), &Hook::prepareToReloadData);
  sendHook(detailViewController_.get(), &Hook::prepareToReloadData);
  sendHook(settingsController().get(), &Hook::prepareToReloadData);
}

void BNRootViewController::reloadData() {
  using Hook = BentharApplicationProtocol::ReloadData;
  // The remembered selections and positions belong to the old logbook.
  DiveSitesController::resetInitialDefaults();
  CitiesController::resetInitialDefaults();
  CountriesController::resetInitialDefaults();
  ExistingBuddyPicker::resetInitialDefaults();
  BNExistingShopPicker::resetInitialDefaults();
  DiveByNumberController::resetInitialDefaults();
  if (currentlySelectedViewController_) {
    sendHook(currentlySelectedViewController_.get(), &Hook::reloadData);
    sendHook(detailViewController_.get(), &Hook::reloadData);
  } else if (currentlySelectedItem_) {
    sendHook(detailViewController_.get(), &Hook::reloadData);
  } else {
    currentlySelectedItem_ = initialItemIndexPathFromDefaults();
    loadInitialViewController();
  }
  sendHook(settingsController().get(), &Hook::reloadData);
}

void BNRootViewController::saveCurrentState() {
  using Hook = BentharApplicationProtocol::SaveCurrentState;
  writeDefaultsInitialItem(currentlySelectedItem_);
  sendHook(currentlySelectedViewController_.get(), &Hook::saveCurrentState);
  sendHook(detailViewController_.get(), &Hook::saveCurrentState);
}

void BNRootViewController::prepareForBackgroundByReducingMemoryUsage() {
  using Hook = BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage;
  sendHook(currentlySelectedViewController_.get(), &Hook::prepareForBackgroundByReducingMemoryUsage);
  sendHook(detailViewController_.get(), &Hook::prepareForBackgroundByReducingMemoryUsage);
}
