// CitiesController: the logbook's cities and islands, listed, searched and opened as the dive
// sites are; dives and trips may use a city.
#pragma once

#include <memory>
#include <string>

#include "browsing/LocationListController.h"
#include "database/CityItem.h"

class CityDetailViewController;

class CitiesController : public LocationListController<CityItem> {
public:
  explicit CitiesController(std::string nibName = "CitiesController");

  static RecordListParameters cityParameters();
  static void resetInitialDefaults() { RecordListController::resetInitialDefaults(cityParameters()); }

  void addNewCity() { addNewRecord(); }
  std::shared_ptr<CityDetailViewController> cityDetailViewController();
  // The in-use message with the trips the last test or removal returned.
  void cannotDeleteItem(const std::optional<DiveNumbers>& numbers) override;

protected:
  std::optional<Items> loadRecords() override { return DivesData::sharedLogbook().cityItems(); }
  void requestThumbnail(DivesDataOperationQueue& queue, const std::shared_ptr<CityItem>& city) override {
    queue.loadThumbnailForCityItem(city);
  }
  std::shared_ptr<ui::ViewController> makeLocationViewer(const std::shared_ptr<CityItem>& city, bool editing) override;
  std::shared_ptr<ui::ViewController> makePane() override;
  bool possibleToRemove(const CityItem& city, std::optional<DiveNumbers>* inUse) override {
    return DivesData::sharedLogbook().possibleToRemoveCityItem(city, inUse, &inUseTrips_);
  }
  bool remove(const std::shared_ptr<CityItem>& city, std::optional<DiveNumbers>* inUse) override {
    return DivesData::sharedLogbook().removeCityItem(city, inUse, &inUseTrips_);
  }
  void removalSucceeded(const std::shared_ptr<CityItem>& city) override { recordRemoved(city); }
  bool storeRecord(const std::shared_ptr<CityItem>& city) override { return DivesData::sharedLogbook().updateCityItem(city); }
  void loadDetails(CityItem& city) override { DivesData::sharedLogbook().loadDataForCityItem(city); }

private:
  std::optional<DivesData::TripNames> inUseTrips_;
};
