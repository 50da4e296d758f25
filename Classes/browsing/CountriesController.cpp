#include "browsing/CountriesController.h"

#include "Platform/foundation/Bundle.h"
#include "browsing/CountryDetailViewController.h"
#include "browsing/CountryViewer.h"

RecordListParameters CountriesController::countryParameters() {
  RecordListParameters p;
  p.reuseIdentifier = "CountryCell";
  p.initialItemKey = "CountriesControllerInitialItem";
  p.lastVisibleIndexPathKey = "CountriesControllerLastVisibleIndexPath";
  p.addedNotification = "CountryItemAddedNotification";
  p.changedNotification = "CountryItemChangedNotification";
  p.removedNotification = "CountryItemRemovedNotification";
  p.deleteTitle = "Delete Country/Region?";
  p.deleteQuestionWithName = "Do you really want to delete the country/region %@? This will permanently delete %@ from your logbook.";
  p.deleteQuestionWithoutName =
      "Do you really want to delete this Country/Region? This will permanently delete this Country/Region from your logbook.";
  return p;
}

CountriesController::CountriesController(std::string nibName)
    : LocationListController(countryParameters(), std::move(nibName),
                             {"New Country", "Enter a name for the new Country/Region", "Failed to add the new country/region."}) {
  setTitle(foundation::localized("Countries/Regions"));
}

std::shared_ptr<CountryDetailViewController> CountriesController::countryDetailViewController() {
  return std::dynamic_pointer_cast<CountryDetailViewController>(detailPane());
}

void CountriesController::cannotDeleteItem(const std::optional<DiveNumbers>& numbers) {
  auto [title, message] = locationInUseTexts("Country/Region", numbers, inUseTrips_);
  auto alert = ui::AlertView::make(title, message, this, foundation::localized("Okay"));
  alert->setTag(0);
  keepAlert(alert);
  alert->show();
}

std::shared_ptr<ui::ViewController> CountriesController::makeLocationViewer(const std::shared_ptr<CountryItem>& country, bool editing) {
  auto viewer = std::make_shared<CountryViewer>(ui::TableViewStyle::Grouped);
  viewer->setCountryItem(country);
  if (editing) viewer->setEditing(true, false);
  return viewer;
}

std::shared_ptr<ui::ViewController> CountriesController::makePane() {
  return std::make_shared<CountryDetailViewController>("CountryDetailView");
}
