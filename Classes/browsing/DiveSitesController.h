// DiveSitesController: the logbook's dive sites in letter sections with an index and a search,
// each opened in a DiveSiteViewer (iPhone) or the DiveSiteDetailViewController pane (iPad).
#pragma once

#include <memory>
#include <string>

#include "browsing/LocationListController.h"
#include "database/DiveSiteItem.h"

class DiveSiteDetailViewController;

class DiveSitesController : public LocationListController<DiveSiteItem> {
public:
  explicit DiveSitesController(std::string nibName = "DiveSitesController");

  static RecordListParameters diveSiteParameters();
  static void resetInitialDefaults() { RecordListController::resetInitialDefaults(diveSiteParameters()); }

  void addNewDiveSite() { addNewRecord(); }
  std::shared_ptr<DiveSiteDetailViewController> diveSiteDetailViewController();

protected:
  std::optional<Items> loadRecords() override { return DivesData::sharedLogbook().diveSiteItems(); }
  void requestThumbnail(DivesDataOperationQueue& queue, const std::shared_ptr<DiveSiteItem>& site) override {
    queue.loadThumbnailForDiveSiteItem(site);
  }
  std::shared_ptr<ui::ViewController> makeLocationViewer(const std::shared_ptr<DiveSiteItem>& site, bool editing) override;
  std::shared_ptr<ui::ViewController> makePane() override;
  bool possibleToRemove(const DiveSiteItem& site, std::optional<DiveNumbers>* inUse) override {
    return DivesData::sharedLogbook().possibleToRemoveDiveSiteItem(site, inUse);
  }
  bool remove(const std::shared_ptr<DiveSiteItem>& site, std::optional<DiveNumbers>* inUse) override {
    return DivesData::sharedLogbook().removeDiveSiteItem(site, inUse);
  }
  void removalSucceeded(const std::shared_ptr<DiveSiteItem>& site) override { recordRemoved(site); }
  bool storeRecord(const std::shared_ptr<DiveSiteItem>& site) override { return DivesData::sharedLogbook().updateDiveSiteItem(site); }
  void loadDetails(DiveSiteItem& site) override { DivesData::sharedLogbook().loadDataForDiveSiteItem(site); }
};
