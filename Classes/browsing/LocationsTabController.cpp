#include "browsing/LocationsTabController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/TabBarController.h"
#include "browsing/CitiesController.h"
#include "browsing/CountriesController.h"
#include "browsing/DiveSitesController.h"
#include "database/DivesData.h"
#include "locations/LocationsOverviewMapViewController.h"
#include "shell/BentharApplicationServices.h"

namespace {

constexpr const char* kValues[] = {"OverviewMap", "DiveSite", "City", "Country"};
constexpr const char* kNone = "None";
constexpr double kOverviewRowHeight = 88;
constexpr double kRowHeight = 44;

}  // namespace

LocationsTabController::LocationsTabController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Plain, std::move(nibName)) {
  setTitle(foundation::localized("Locations"));
  tabBarItem()->setImage(ui::imageNamed("globe_outline"));
}

std::string LocationsTabController::valueForSection(std::optional<int> section) {
  if (!section || *section < 0 || *section >= kSectionCount) return kNone;
  return kValues[*section];
}

std::optional<int> LocationsTabController::sectionForValue(const std::string& value) {
  for (int s = 0; s < kSectionCount; ++s)
    if (value == kValues[s]) return s;
  return std::nullopt;
}

bool LocationsTabController::overviewAvailable() {
  auto sites = DivesData::sharedLogbook().diveSiteItemsWithCoordinates();
  return sites && !sites->empty();
}

std::shared_ptr<ui::ViewController> LocationsTabController::makeScreen(int section, bool restoring) {
  switch (section) {
    case kOverviewMap: return std::make_shared<LocationsOverviewMapViewController>("LocationsOverviewMapView");
    case kDiveSites: {
      auto list = std::make_shared<DiveSitesController>("DiveSitesController");
      if (restoring) list->attemptToRestoreInitialState();
      return list;
    }
    case kCities: {
      auto list = std::make_shared<CitiesController>("CitiesController");
      if (restoring) list->attemptToRestoreInitialState();
      return list;
    }
    case kCountries: {
      auto list = std::make_shared<CountriesController>("CountriesController");
      if (restoring) list->attemptToRestoreInitialState();
      return list;
    }
    default: return nullptr;
  }
}

void LocationsTabController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  if (currentlyDisplayedItem_) return;
  auto& defaults = foundation::UserDefaults::standard();
  std::optional<int> section;
  if (auto saved = defaults.stringForKey(kInitialItemKey); saved && !saved->empty()) section = sectionForValue(*saved);
  if (section) {
    currentlyDisplayedItem_ = ui::IndexPath::forRow(0, *section);
    if (auto* nav = navigationController())
      if (auto screen = makeScreen(*section, true)) nav->pushViewController(screen, false);
  }
  // A saved screen opens once, unless it is saved again.
  defaults.setString(kInitialItemKey, kNone);
  defaults.synchronize();
}

void LocationsTabController::viewWillAppear(bool animated) {
  ui::TableViewController::viewWillAppear(animated);
  navigationItem()->setBackBarButtonItem(nullptr);
  if (auto* nav = navigationController(); nav && nav->topViewController().get() == this) currentlyDisplayedItem_.reset();
  tableView()->reloadData();
}

std::shared_ptr<ui::TableViewCell> LocationsTabController::cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto cell = table.dequeueReusableCellWithIdentifier("LocationsTabCell");
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Subtitle, "LocationsTabCell");
  cell->imageView()->setImage(nullptr);
  cell->detailTextLabel()->setText("");
  cell->setAccessoryType(ui::TableViewCellAccessoryType::DisclosureIndicator);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Default);
  switch (path.section) {
    case kOverviewMap:
      cell->textLabel()->setText(foundation::localized("Locations"));
      cell->imageView()->setImage(ui::imageNamed("overview_map"));
      if (overviewAvailable()) {
        cell->detailTextLabel()->setText(foundation::localized("Map", "Maps"));
      } else {
        cell->setAccessoryType(ui::TableViewCellAccessoryType::None);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
      }
      break;
    case kDiveSites: cell->textLabel()->setText(foundation::localized("Dive Sites")); break;
    case kCities: cell->textLabel()->setText(foundation::localized("Cities/Islands")); break;
    default: cell->textLabel()->setText(foundation::localized("Countries/Regions")); break;
  }
  return cell;
}

double LocationsTabController::heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& path) {
  return path.section == kOverviewMap ? kOverviewRowHeight : kRowHeight;
}

void LocationsTabController::didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) {
  auto* nav = navigationController();
  if (path.section == kOverviewMap) {
    if (overviewAvailable() && nav) {
      // The map's back button shows no text.
      navigationItem()->setBackBarButtonItem(ui::BarButtonItem::withTitle("", ui::BarButtonItemStyle::Plain));
      nav->pushViewController(makeScreen(kOverviewMap, false), true);
    }
  } else if (nav) {
    if (auto screen = makeScreen(path.section, false)) nav->pushViewController(screen, true);
  }
  currentlyDisplayedItem_ = path;
  table.deselectRowAtIndexPath(path, true);
}

ui::ViewController* LocationsTabController::screenAbove() {
  auto* nav = navigationController();
  if (!nav) return nullptr;
  const auto& stack = nav->viewControllers();
  for (size_t i = 0; i + 1 < stack.size(); ++i)
    if (stack[i].get() == this) return stack[i + 1].get();
  return nullptr;
}

void LocationsTabController::prepareToReloadData() {
  passOn(&BentharApplicationProtocol::PrepareToReloadData::prepareToReloadData);
}

void LocationsTabController::prepareForBackgroundByReducingMemoryUsage() {
  passOn(&BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage::prepareForBackgroundByReducingMemoryUsage);
}

void LocationsTabController::reloadData() {
  passOn(&BentharApplicationProtocol::ReloadData::reloadData);
  if (auto* nav = navigationController()) nav->popToRootViewControllerAnimated(false);
  currentlyDisplayedItem_.reset();
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setString(kInitialItemKey, kNone);
  DiveSitesController::resetInitialDefaults();
  CitiesController::resetInitialDefaults();
  CountriesController::resetInitialDefaults();
  defaults.synchronize();
}

void LocationsTabController::movingToTheMoreNavigationController() {
  passOn(&BentharApplicationProtocol::MovingToTheMoreNavigationController::movingToTheMoreNavigationController);
  if (auto* nav = navigationController()) nav->popToRootViewControllerAnimated(false);
  currentlyDisplayedItem_.reset();
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setString(kInitialItemKey, kNone);
  defaults.synchronize();
}

void LocationsTabController::saveCurrentState() {
  auto* tabs = baseNavigationController_ ? baseNavigationController_->tabBarController() : tabBarController();
  if (tabs) {
    if (tabs->selectedIndex() == ui::NotFound) return;
    const auto& controllers = tabs->viewControllers();
    size_t position = ui::NotFound;
    for (size_t i = 0; i < controllers.size(); ++i)
      if (controllers[i].get() == baseNavigationController_) position = i;
    // The bar shows four tabs before More unless the delegate says otherwise.
    size_t moreIndex = 4;
    if (auto* app = BentharApplicationServices::shared()) moreIndex = app->moreTabBarItemIndex();
    if (baseNavigationController_ && position != ui::NotFound && moreIndex != ui::NotFound && position >= moreIndex &&
        tabs->selectedViewController().get() != baseNavigationController_)
      return;
  }
  std::optional<int> section;
  if (currentlyDisplayedItem_) section = currentlyDisplayedItem_->section;
  foundation::UserDefaults::standard().setString(kInitialItemKey, valueForSection(section));
  passOn(&BentharApplicationProtocol::SaveCurrentState::saveCurrentState);
}
