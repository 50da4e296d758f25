// DepthTimeController: the screen "Depth and Time" on which a dive's maximum depth and dive time
// are set on wheels — the second step of entering a new dive. Two rows over (or beside, on a
// landscape iPhone) a picker area holding the depth wheel (metres to 299.9, feet to 984), a
// count-down picker of minutes and, in free-dive mode, a wheel of hours, minutes and seconds.
// It writes the values into its dive and hands it on through its save action; storing is the
// target's work.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"
#include "editors/EditorTargetActions.h"

class DiveItem;

class DepthTimeController : public ui::ViewController,
                            public EditorTargetActions<DepthTimeController>,
                            public virtual ui::TableViewDataSource,
                            public virtual ui::TableViewDidSelectRow,
                            public virtual ui::PickerViewDataSource,
                            public virtual ui::PickerViewViewForRow,
                            public virtual ui::PickerViewWidthForComponent,
                            public virtual ui::PickerViewRowHeightForComponent,
                            public virtual ui::PickerViewDidSelectRow {
public:
  // The depth wheel's columns, and where the endless minute and second wheels rest.
  enum DepthComponent { Hundreds = 0, Tens = 1, Units = 2, Separator = 3, Tenths = 4, Unit = 5 };
  static constexpr int kEndlessRows = 16384;
  static constexpr int kEndlessRest = 8160;
  // Which picker of the area: the depth wheel, the count-down picker, the seconds wheel.
  enum class Picker { Depth = 0, Minutes = 1, Seconds = 2 };

  explicit DepthTimeController(std::string nibName = "DepthTime");
  ~DepthTimeController() override;

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }
  // Drops the target: nothing the editor does later comes back to the caller.
  void clearTarget();
  bool hasTarget() const { return action().isSet() || cancelAction().isSet(); }

  const std::optional<double>& currentDiveDepth() const { return currentDiveDepth_; }
  const std::optional<double>& currentDiveTime() const { return currentDiveTime_; }
  bool isMetric() const { return isMetric_; }
  std::optional<int> currentlySelectedRow() const { return selectedRow_; }
  bool isPickerShown(Picker picker) const { return shown_[static_cast<int>(picker)]; }
  ui::InterfaceOrientation currentLayoutOrientation() const { return currentLayoutOrientation_; }

  const std::shared_ptr<ui::TableView>& theTableView() { view(); return theTableView_; }
  const std::shared_ptr<ui::PickerView>& thePickerView() { view(); return thePickerView_; }
  const std::shared_ptr<ui::DatePicker>& theTimePickerView() { view(); return theTimePickerView_; }
  const std::shared_ptr<ui::PickerView>& theTimeWithSecondsPickerView() { view(); return theTimeWithSecondsPickerView_; }
  const std::shared_ptr<ui::View>& thePickerContainerView() { view(); return thePickerContainerView_; }

  void setEditing(bool editing, bool animated) override;
  void cancelClicked();
  void diveTimeUpdated();
  void diveDepthUpdated(double metres);
  static std::string timeWithSecondsFromNumber(double minutes);
  void arrangeViews(ui::InterfaceOrientation orientation);
  void localeChanged();

  // The row texts as shown: row 0 the depth, row 1 the time.
  std::string detailTextForRow(int row) const;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  int numberOfComponentsInPickerView(ui::PickerView& picker) override;
  int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
  std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component, std::shared_ptr<ui::View> reusing) override;
  double widthForComponent(ui::PickerView& picker, int component) override;
  double rowHeightForComponent(ui::PickerView& picker, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;

private:
  static bool freeDiveMode();
  static bool metricSetting();
  void takeValues();
  void updateRowTexts();
  void showDepthOnWheel(bool animated);
  void showMetresOnWheel(double metres, bool animated);
  void showFeetOnWheel(double metres, bool animated);
  double depthFromWheel(bool metric);
  void showTimeOnWheel();
  void addTimeCaptions();
  std::string depthRowTitle(int row, int component) const;
  Picker pickerOfRow(int row) const;
  std::shared_ptr<ui::View> pickerView(Picker picker) const;
  void moveIn(Picker picker, bool animated);
  void moveOut(Picker picker, bool animated);
  void showRowPicker(int row, bool animated);

  std::shared_ptr<DiveItem> dive_;
  std::optional<double> currentDiveDepth_;
  std::optional<double> currentDiveTime_;
  bool isMetric_;
  std::optional<int> selectedRow_;
  bool shown_[3] = {true, true, true};
  ui::InterfaceOrientation currentLayoutOrientation_ = ui::InterfaceOrientation::Portrait;
  std::shared_ptr<ui::TableView> theTableView_;
  std::shared_ptr<ui::PickerView> thePickerView_;
  std::shared_ptr<ui::DatePicker> theTimePickerView_;
  std::shared_ptr<ui::PickerView> theTimeWithSecondsPickerView_;
  std::shared_ptr<ui::View> theTableHeaderView_;
  std::shared_ptr<ui::View> thePickerContainerView_;
  foundation::ScopedObserver localeObserver_;
};
