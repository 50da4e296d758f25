// CountriesController: the logbook's countries and regions, listed, searched and opened as the dive
// sites are; dives and trips may use a country.
#pragma once

#include <memory>
#include <string>

#include "browsing/LocationListController.h"
#include "database/CountryItem.h"

class CountryDetailViewController;

class CountriesController : public LocationListController<CountryItem> {
public:
  explicit CountriesController(std::string nibName = "CountriesController");

  static RecordListParameters countryParameters();
  static void resetInitialDefaults() { RecordListController::resetInitialDefaults(countryParameters()); }

  void addNewCountry() { addNewRecord(); }
  std::shared_ptr<CountryDetailViewController> countryDetailViewController();
  // The in-use message with the trips the last test or removal returned.
  void cannotDeleteItem(const std::optional<DiveNumbers>& numbers) override;

protected:
  std::optional<Items> loadRecords() override { return DivesData::sharedLogbook().countryItems(); }
  void requestThumbnail(DivesDataOperationQueue& queue, const std::shared_ptr<CountryItem>& country) override {
    queue.loadThumbnailForCountryItem(country);
  }
  std::shared_ptr<ui::ViewController> makeLocationViewer(const std::shared_ptr<CountryItem>& country, bool editing) override;
  std::shared_ptr<ui::ViewController> makePane() override;
  bool possibleToRemove(const CountryItem& country, std::optional<DiveNumbers>* inUse) override {
    return DivesData::sharedLogbook().possibleToRemoveCountryItem(country, inUse, &inUseTrips_);
  }
  bool remove(const std::shared_ptr<CountryItem>& country, std::optional<DiveNumbers>* inUse) override {
    return DivesData::sharedLogbook().removeCountryItem(country, inUse, &inUseTrips_);
  }
  void removalSucceeded(const std::shared_ptr<CountryItem>& country) override { recordRemoved(country); }
  bool storeRecord(const std::shared_ptr<CountryItem>& country) override { return DivesData::sharedLogbook().updateCountryItem(country); }
  void loadDetails(CountryItem& country) override { DivesData::sharedLogbook().loadDataForCountryItem(country); }
  bool endsSearchAnimatedOnReload() const override { return true; }

private:
  std::optional<DivesData::TripNames> inUseTrips_;
};
