#include "browsing/CitiesController.h"

#include "Platform/foundation/Bundle.h"
#include "browsing/CitiesViewer.h"
#include "browsing/CityDetailViewController.h"

RecordListParameters CitiesController::cityParameters() {
  RecordListParameters p;
  p.reuseIdentifier = "CityCell";
  p.initialItemKey = "CitiesControllerInitialItem";
  p.lastVisibleIndexPathKey = "CitiesControllerLastVisibleIndexPath";
  p.addedNotification = "CityItemAddedNotification";
  p.changedNotification = "CityItemChangedNotification";
  p.removedNotification = "CityItemRemovedNotification";
  p.deleteTitle = "Delete City/Island?";
  p.deleteQuestionWithName = "Do you really want to delete the city/island %@? This will permanently delete %@ from your logbook.";
  p.deleteQuestionWithoutName =
      "Do you really want to delete this City/Island? This will permanently delete this City/Island from your logbook.";
  return p;
}

CitiesController::CitiesController(std::string nibName)
    : LocationListController(cityParameters(), std::move(nibName),
                             {"New City", "Enter a name for the new city", "Failed to add the new city/island."}) {
  setTitle(foundation::localized("Cities/Islands"));
}

std::shared_ptr<CityDetailViewController> CitiesController::cityDetailViewController() {
  return std::dynamic_pointer_cast<CityDetailViewController>(detailPane());
}

void CitiesController::cannotDeleteItem(const std::optional<DiveNumbers>& numbers) {
  auto [title, message] = locationInUseTexts("City/Island", numbers, inUseTrips_);
  auto alert = ui::AlertView::make(title, message, this, foundation::localized("Okay"));
  alert->setTag(0);
  keepAlert(alert);
  alert->show();
}

std::shared_ptr<ui::ViewController> CitiesController::makeLocationViewer(const std::shared_ptr<CityItem>& city, bool editing) {
  auto viewer = std::make_shared<CitiesViewer>(ui::TableViewStyle::Grouped);
  viewer->setCityItem(city);
  if (editing) viewer->setEditing(true, false);
  return viewer;
}

std::shared_ptr<ui::ViewController> CitiesController::makePane() { return std::make_shared<CityDetailViewController>("CityDetailView"); }
