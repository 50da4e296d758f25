// BNTripsController: the diver's trips, the Trips tab's root on iPhone, the list the iPad root
// list shows for its Trips row, and the trip picker of a dive. Picked while `target` is set: a
// tapped trip is then handed to the caller's selected action instead of being shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/TargetAction.h"
#include "database/TripItem.h"
#include "shell/RecordListController.h"

class NameEditorController;

class BNTripsController : public RecordListController<TripItem>, public virtual ui::TableViewHeightForRow {
public:
  using Action = ui::TargetAction<BNTripsController&>;
  // The size of the list in a popover.
  static constexpr double kPopoverWidth = 320;
  static constexpr double kPopoverHeight = 460;
  // The delay before a trip added from a phone picker is scrolled to.
  static constexpr double kScrollToAddedDelay = 0.1;

  explicit BNTripsController(std::string nibName = "TripsTab");
  ~BNTripsController() override;

  static RecordListParameters tripParameters();
  static void resetInitialDefaults() { RecordListController::resetInitialDefaults(tripParameters()); }

  // --- Picker ---
  // A caller that sets a target uses the list as a picker; the target is held weakly.
  template <class T>
  void setTarget(const std::shared_ptr<T>& target, void (T::*selectedAction)(BNTripsController&),
                 void (T::*cancelAction)(BNTripsController&)) {
    target_ = target;
    selectedAction_ = Action::bind(target, selectedAction);
    cancelAction_ = Action::bind(target, cancelAction);
  }
  bool isPicker() const { return !target_.expired(); }
  void setSelectedAction(Action action) { selectedAction_ = std::move(action); }
  void setCancelAction(Action action) { cancelAction_ = std::move(action); }
  const std::shared_ptr<TripItem>& selectedTrip() const { return selectedTrip_; }
  void cancelClicked();

  bool dataJustReloaded() const { return dataJustReloaded_; }
  bool observingRemovals() const { return removedObserver_.has_value(); }

  // --- Adding ---
  void addNewTrip();
  void loadNewTripAndEdit(NameEditorController& editor);
  void cancelAddTripAction(NameEditorController& editor);
  // Scrolls the row to the middle of the table without animation.
  void scrollWithoutAnimationToIndexPath(const ui::IndexPath& path);
  // The trip went from the logbook (the notification's object, or the pane's deletion).
  void tripItemRemoved(const std::shared_ptr<TripItem>& trip) { recordRemoved(trip); }

  void reloadData() override;
  void viewDidAppear(bool animated) override;
  void didSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  // A row is as tall as every line of its trip's name, in the list and in its search results.
  double heightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override;
  void addAction() override { addNewTrip(); }
  void configureCell(ui::TableViewCell& cell, const std::shared_ptr<TripItem>& trip) override;

protected:
  std::optional<Items> loadRecords() override;
  std::shared_ptr<ui::TableViewCell> makeCell(const std::string& reuseIdentifier) override;
  void requestThumbnail(DivesDataOperationQueue& queue, const std::shared_ptr<TripItem>& trip) override;
  std::shared_ptr<ui::ViewController> makeViewer(const std::shared_ptr<TripItem>& trip) override;
  std::shared_ptr<ui::ViewController> makePane() override;
  bool possibleToRemove(const TripItem& trip, std::optional<DiveNumbers>* inUse) override;
  bool remove(const std::shared_ptr<TripItem>& trip, std::optional<DiveNumbers>* inUse) override;
  void removalSucceeded(const std::shared_ptr<TripItem>& trip) override { tripItemRemoved(trip); }
  void listDidLoad() override;
  bool isPicking() const override { return isPicker(); }
  bool savesStateOnDisappearing() const override { return !dataJustReloaded_; }

private:
  // On the phone, while a viewer this list pushed may be showing.
  void observeRemovals();

  std::weak_ptr<void> target_;
  Action selectedAction_;
  Action cancelAction_;
  std::shared_ptr<TripItem> selectedTrip_;
  bool dataJustReloaded_ = false;
  std::optional<foundation::ScopedObserver> removedObserver_;
};
