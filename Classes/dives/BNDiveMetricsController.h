// BNDiveMetricsController: the metrics section of one dive (repetitive dive and its number, deco,
// surface interval, depth, time, computer, notes, pressure groups, altitude, temperatures, deco
// stops, CNS). Viewing lists the rows that hold a value and the two switches; editing lists all
// fourteen, each opening its value editor, and writes the dive when editing ends.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/TableView.h"
#include "shell/SectionEditorController.h"

class DiveItem;
class DiveNumberEditorController;
class SurfaceIntervalEditorController;
class DepthEditorController;
class TimeEditorController;
class BNTimeWithSecondsEditorController;
class DiveComputerEditorOrPickerController;
class MultilineTextViewController;
class PressureGroupEditorViewController;
class AltitudeEditorOrPickerController;
class TemperatureEditorController;
class NameEditorController;

class BNDiveMetricsController : public SectionEditorController, public virtual ui::TableViewHeightForRow {
public:
  enum RowID {
    kRepetitive = 0, kRepetitiveNumber, kDeco, kSurfaceInterval, kMaxDepth, kDiveTime, kDiveComputer, kNotes,
    kPressureGroups, kAltitude, kWaterTemp, kAirTemp, kDecoStops, kCNS, kRowCount
  };

  explicit BNDiveMetricsController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  ~BNDiveMetricsController() override;

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }

  // The ids listed in a mode.
  std::vector<int> currentRows(bool editing) const override;
  // Whether the row holds a value (what viewing lists and a delete clears).
  bool rowHasValue(int id) const;
  // The text a row shows.
  std::string textForRow(int id) const;
  // The values the editors start from.
  std::optional<int64_t> suggestedRepetitiveDiveNumber();
  int64_t suggestedSurfaceInterval();
  double suggestedTemperature(int id) const;
  // The dive before this one in the logbook's order, base and expanded groups loaded.
  std::shared_ptr<DiveItem> diveBeforeDive();

  void setEditing(bool editing, bool animated) override;
  bool updateDatabase() override;
  void repetitiveSwitched(ui::Switch& sender);
  void decoSwitched(ui::Switch& sender);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  // Editor callbacks.
  void updateRepetitiveDiveNumber(DiveNumberEditorController& editor);
  void updateSurfaceInterval(SurfaceIntervalEditorController& editor);
  void updateMaxDepth(DepthEditorController& editor);
  void updateDiveTime(TimeEditorController& editor);
  void updateDiveTimeWithSeconds(BNTimeWithSecondsEditorController& editor);
  void updateDiveComputer(DiveComputerEditorOrPickerController& editor);
  void updateGas(MultilineTextViewController& editor);
  void updatePressureGroups(PressureGroupEditorViewController& editor);
  void updateAltitude(AltitudeEditorOrPickerController& editor);
  void updateWaterTemperature(TemperatureEditorController& editor);
  void updateAirTemperature(TemperatureEditorController& editor);
  void updateDecoStops(MultilineTextViewController& editor);
  void updateCNS(NameEditorController& editor);

protected:
  void restyleRowForMode(ui::TableViewCell& cell, int id, bool editing) override;

private:
  void openEditor(int id);
  void refreshLocaleRows();

  std::shared_ptr<DiveItem> dive_;
  std::vector<foundation::ScopedObserver> observers_;
  foundation::ScopedObserver diveChangeObserver_;
  foundation::ScopedObserver localeObserver_;
};
