#include "browsing/DiveSitesController.h"

#include "Platform/foundation/Bundle.h"
#include "browsing/DiveSiteDetailViewController.h"
#include "browsing/DiveSiteViewer.h"

RecordListParameters DiveSitesController::diveSiteParameters() {
  RecordListParameters p;
  p.reuseIdentifier = "DiveSitesCell";
  p.initialItemKey = "DiveSitesControllerInitialItem";
  p.lastVisibleIndexPathKey = "DiveSitesControllerLastVisibleIndexPath";
  p.addedNotification = "DiveSiteItemAddedNotification";
  p.changedNotification = "DiveSiteItemChangedNotification";
  p.removedNotification = "DiveSiteItemRemovedNotification";
  p.inUseTitle = "Dive Site is in use.";
  p.inUseMessageOneDive =
      "This dive site is currently assigned to dive number: %@. You must remove it from that dive before you can delete it.";
  p.inUseMessageSeveralDives = "This dive site is currently assigned to %@ dives (including: %@). You can not remove a dive site that is in use.";
  p.assignedTitle = "Dive Site is assigned to one or more dives.";
  p.assignedMessage = "This dive site is currently assigned to one or more dives. It can not be deleted while it is in use.";
  p.deleteTitle = "Delete Dive Site?";
  p.deleteQuestionWithName = "Do you really want to delete the dive site %@? This will permanently delete %@ from your logbook.";
  p.deleteQuestionWithoutName =
      "Do you really want to delete this Dive Site? This will permanently delete this Dive Site from your logbook.";
  return p;
}

DiveSitesController::DiveSitesController(std::string nibName)
    : LocationListController(diveSiteParameters(), std::move(nibName),
                             {"New Dive Site", "Enter a name for the new dive site", "Failed to add the new dive site."}) {
  setTitle(foundation::localized("Dive Sites"));
}

std::shared_ptr<DiveSiteDetailViewController> DiveSitesController::diveSiteDetailViewController() {
  return std::dynamic_pointer_cast<DiveSiteDetailViewController>(detailPane());
}

std::shared_ptr<ui::ViewController> DiveSitesController::makeLocationViewer(const std::shared_ptr<DiveSiteItem>& site, bool editing) {
  auto viewer = std::make_shared<DiveSiteViewer>(ui::TableViewStyle::Grouped);
  viewer->setDiveSiteItem(site);
  if (editing) viewer->setEditing(true, false);
  return viewer;
}

std::shared_ptr<ui::ViewController> DiveSitesController::makePane() {
  return std::make_shared<DiveSiteDetailViewController>("DiveSiteDetailView");
}
