// TankSizeEditorController: a tank's size (litres of one cylinder, or cubic feet of free gas),
// its working pressure (bar or psi) and whether it is a double tank, edited together, since the
// size in cubic feet depends on the working pressure. A row chooses which wheels show.
#pragma once

#include <memory>
#include <optional>

#include "Platform/ui/Control.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"
#include "editors/EditorTargetActions.h"

class BNInfoTableViewCell;

class TankSizeEditorController : public ui::ViewController,
                                 public virtual ui::TableViewDataSource,
                                 public virtual ui::TableViewDidSelectRow,
                                 public virtual ui::PickerViewDataSource,
                                 public virtual ui::PickerViewTitleForRow,
                                 public virtual ui::PickerViewDidSelectRow,
                                 public virtual ui::PickerViewWidthForComponent,
                                 public EditorTargetActions<TankSizeEditorController> {
public:
  static constexpr int kSizeRow = 0;
  static constexpr int kPressureRow = 1;
  static constexpr int kDoublesRow = 2;
  static constexpr int kSizeComponents = 6;
  static constexpr int kSizeSeparatorComponent = 3;
  static constexpr int kSizeUnitComponent = 5;
  static constexpr double kMaximumLitres = 99.9;
  static constexpr double kMaximumCubicFeet = 999.9;
  // The swap of the two wheel sets.
  static constexpr double kSwapDuration = 0.3;

  explicit TankSizeEditorController(std::string nibName = "TankSize");
  ~TankSizeEditorController() override;

  const std::optional<double>& tankSize() const { return tankSize_; }
  void setTankSize(std::optional<double> litres) { if (tankSize_ != litres) tankSize_ = litres; }
  const std::optional<double>& workingPressure() const { return workingPressure_; }
  void setWorkingPressure(std::optional<double> bar) { workingPressure_ = bar; }
  bool doubleTanks() const { return doubleTanks_; }
  void setDoubleTanks(bool d) { doubleTanks_ = d; }

  const std::optional<double>& updatedTankSize() const { return updatedTankSize_; }
  const std::optional<double>& updatedWorkingPressure() const { return updatedWorkingPressure_; }
  bool updatedDoubleTanks() const { return updatedDoubleTanks_; }
  float pickerTankSize() const { return pickerTankSize_; }
  bool isSizeMetric() const { return isSizeMetric_; }
  bool isPressureMetric() const { return isPressureMetric_; }
  const std::optional<ui::IndexPath>& currentlySelectedIndexPath() const { return currentlySelectedIndexPath_; }

  const std::shared_ptr<ui::TableView>& theTableView() { view(); return theTableView_; }
  const std::shared_ptr<ui::View>& thePickerContainerView() { view(); return thePickerContainerView_; }
  const std::shared_ptr<ui::PickerView>& thePickerView() { view(); return thePickerView_; }
  const std::shared_ptr<ui::PickerView>& otherPickerView() { view(); return otherPickerView_; }

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void willRotateToInterfaceOrientation(ui::InterfaceOrientation to, double duration) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }
  void arrangeViews(ui::InterfaceOrientation orientation);

  void saveClicked() { sendAction(); }
  void cancelClicked() { sendCancelAction(); }
  void tankSizeUpdated(float litres);
  void workingPressureUpdated(float bar);
  void doublesSwitchChanged(ui::Control& sender);

  int numberOfRowsInSection(ui::TableView& tableView, int section) override { return 3; }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  int numberOfComponentsInPickerView(ui::PickerView& picker) override;
  int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
  std::string titleForRow(ui::PickerView& picker, int row, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;
  double widthForComponent(ui::PickerView& picker, int component) override;

private:
  bool isSizePicker(const ui::PickerView& picker) const { return &picker == thePickerView_.get(); }
  void placeSizeWheels();
  void placeLitres(float litres, bool animated);
  void placeCubicFeet(float cubicFeet, bool animated);
  float litresShown();
  float cubicFeetShown();
  void updateTankSizeCell();
  void updateWorkingPressureCell();
  std::shared_ptr<ui::PickerView> pickerForRow(int row) const;

  std::optional<double> tankSize_, workingPressure_;
  bool doubleTanks_ = false;
  std::optional<double> updatedTankSize_, updatedWorkingPressure_;
  bool updatedDoubleTanks_ = false;
  float pickerTankSize_ = 0;
  bool isSizeMetric_;
  bool isPressureMetric_;
  std::optional<ui::IndexPath> currentlySelectedIndexPath_;
  ui::InterfaceOrientation currentLayoutOrientation_ = ui::InterfaceOrientation::Portrait;
  std::shared_ptr<BNInfoTableViewCell> tankSizeCell_, workingPressureCell_;
  std::shared_ptr<ui::TableView> theTableView_;
  std::shared_ptr<ui::View> thePickerContainerView_;
  std::shared_ptr<ui::PickerView> thePickerView_, otherPickerView_;
};
