// NumberDateTimeController: the section editor of a dive's number, date and entry time — three
// rows over three pickers (five digit wheels, a date picker, a time picker), one raised at a
// time. Without a target it stores the dive itself when editing ends; with one it only writes
// the values into the dive and hands it on through its save action.
#pragma once

#include <memory>
#include <optional>

#include "Platform/foundation/Date.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"
#include "editors/EditorTargetActions.h"

class DiveItem;

class NumberDateTimeController : public ui::ViewController,
                                 public EditorTargetActions<NumberDateTimeController>,
                                 public virtual ui::TableViewDataSource,
                                 public virtual ui::TableViewDidSelectRow,
                                 public virtual ui::PickerViewDataSource,
                                 public virtual ui::PickerViewTitleForRow,
                                 public virtual ui::PickerViewDidSelectRow {
public:
  static constexpr int kDigitWheels = 5;

  explicit NumberDateTimeController(std::string nibName = "NumberDateTime");
  ~NumberDateTimeController() override;

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }
  // Drops the target: nothing the editor does later comes back to the caller.
  void clearTarget();
  bool hasTarget() const { return action().isSet() || cancelAction().isSet(); }

  const std::optional<int64_t>& currentDiveNumber() const { return currentDiveNumber_; }
  const std::optional<foundation::Date>& currentDiveDate() const { return currentDiveDate_; }
  const std::optional<foundation::Date>& currentEntryTime() const { return currentEntryTime_; }
  // Row 0 number, 1 date, 2 time; nothing outside edit mode.
  std::optional<int> currentlySelectedRow() const { return selectedRow_; }
  // Whether the picker of a row (0, 1, 2) is raised into view.
  bool isPickerRaised(int row) const;
  ui::InterfaceOrientation currentLayoutOrientation() const { return currentLayoutOrientation_; }

  const std::shared_ptr<ui::TableView>& theTableView() { view(); return theTableView_; }
  const std::shared_ptr<ui::PickerView>& thePickerView() { view(); return thePickerView_; }
  const std::shared_ptr<ui::DatePicker>& theDatePickerView() { view(); return theDatePickerView_; }
  const std::shared_ptr<ui::DatePicker>& theTimePickerView() { view(); return theTimePickerView_; }
  const std::shared_ptr<ui::View>& thePickerContainerView() { view(); return thePickerContainerView_; }

  void setEditing(bool editing, bool animated) override;
  void cancelClicked();
  void diveDateUpdated();
  void entryTimeUpdated();
  void diveItemChanged(const std::shared_ptr<DiveItem>& dive);
  void arrangeViews(ui::InterfaceOrientation orientation);

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  int numberOfComponentsInPickerView(ui::PickerView&) override { return kDigitWheels; }
  int numberOfRowsInComponent(ui::PickerView&, int) override { return 10; }
  std::string titleForRow(ui::PickerView& picker, int row, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;

  // The row texts as shown.
  std::string detailTextForRow(int row) const;

private:
  void takeValuesFromDive();
  void updateRowTexts();
  void showNumberOnWheels();
  std::shared_ptr<ui::View> pickerForRow(int row) const;
  void raise(int row, bool animated);
  void lower(int row, bool animated);
  void saveCurrentValues();
  void observeDive();

  std::shared_ptr<DiveItem> dive_;
  std::optional<int64_t> currentDiveNumber_;
  std::optional<foundation::Date> currentDiveDate_;
  std::optional<foundation::Date> currentEntryTime_;
  bool valuesTaken_ = false;
  std::optional<int> selectedRow_;
  bool raised_[3] = {true, true, true};
  ui::InterfaceOrientation currentLayoutOrientation_ = ui::InterfaceOrientation::Portrait;
  std::shared_ptr<ui::TableView> theTableView_;
  std::shared_ptr<ui::PickerView> thePickerView_;
  std::shared_ptr<ui::DatePicker> theDatePickerView_;
  std::shared_ptr<ui::DatePicker> theTimePickerView_;
  std::shared_ptr<ui::View> thePickerContainerView_;
  foundation::ScopedObserver changeObserver_;
  foundation::ScopedObserver localeObserver_;
};
