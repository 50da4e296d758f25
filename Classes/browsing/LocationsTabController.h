// LocationsTabController: the root of the iPhone Locations tab — the overview map of the dive
// sites with a position and the three location lists. It reopens the screen left open at the
// last save once, and passes the application's state calls on to the screen above it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/IndexPath.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/TableView.h"
#include "shell/BentharApplicationProtocol.h"

class LocationsTabController : public ui::TableViewController,
                               public virtual ui::TableViewNumberOfSections,
                               public virtual ui::TableViewDidSelectRow,
                               public virtual ui::TableViewHeightForRow,
                               public BentharApplicationProtocol::PrepareToReloadData,
                               public BentharApplicationProtocol::ReloadData,
                               public BentharApplicationProtocol::SaveCurrentState,
                               public BentharApplicationProtocol::MovingToTheMoreNavigationController,
                               public BentharApplicationProtocol::PrepareForBackgroundByReducingMemoryUsage {
public:
  // The saved screen and its values, by section.
  static constexpr const char* kInitialItemKey = "LocationTabInitialItem";
  enum Section { kOverviewMap = 0, kDiveSites, kCities, kCountries, kSectionCount };

  explicit LocationsTabController(std::string nibName = "LocationsTab");

  const std::optional<ui::IndexPath>& currentlyDisplayedItem() const { return currentlyDisplayedItem_; }
  void setCurrentlyDisplayedItem(std::optional<ui::IndexPath> path) { currentlyDisplayedItem_ = std::move(path); }
  // The tab's navigation controller, not owned.
  void setBaseNavigationController(ui::NavigationController* nav) { baseNavigationController_ = nav; }
  ui::NavigationController* baseNavigationController() const { return baseNavigationController_; }

  // The saved value of a section ("None" outside 0 to 3), and the section of a value.
  static std::string valueForSection(std::optional<int> section);
  static std::optional<int> sectionForValue(const std::string& value);
  // Whether the overview row opens the map: some dive site has a position.
  static bool overviewAvailable();

  void prepareToReloadData() override;
  void reloadData() override;
  void saveCurrentState() override;
  void movingToTheMoreNavigationController() override;
  void prepareForBackgroundByReducingMemoryUsage() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  int numberOfSectionsInTableView(ui::TableView&) override { return kSectionCount; }
  int numberOfRowsInSection(ui::TableView&, int) override { return 1; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;

private:
  // The screen for a section, made as a tap or a restore makes it.
  std::shared_ptr<ui::ViewController> makeScreen(int section, bool restoring);
  // The screen right above the root, if any.
  ui::ViewController* screenAbove();
  template <class Hook>
  void passOn(void (Hook::*hook)()) {
    if (auto* above = screenAbove()) sendHook<Hook>(above, hook);
  }

  std::optional<ui::IndexPath> currentlyDisplayedItem_;
  ui::NavigationController* baseNavigationController_ = nullptr;
};
