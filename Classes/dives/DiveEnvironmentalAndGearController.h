// DiveEnvironmentalAndGearController: the iPhone screen "Environment" of one dive — weather,
// visibility, rating, water type, weight, dive suit, entry type, air and water temperature,
// current and surface. Viewing lists the fields that hold a value under a hint; editing lists
// all eleven, each opening its value editor, and stores the dive when editing ends. Opened with
// `startEditing` it is a one-shot editor: it opens editing and Done stores the dive and pops it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/TableView.h"
#include "shell/SectionEditorController.h"

class DiveItem;
class WeatherEditorController;
class VisibilityTypeEditorController;
class RatingEditorController;
class WaterTypeEditorController;
class WeightEditorController;
class DiveSuitEditorController;
class EntryTypeEditorController;
class TemperatureEditorController;
class UwCurrentEditorController;
class SurfaceConditionsEditorController;

class DiveEnvironmentalAndGearController : public SectionEditorController, public virtual ui::TableViewHeightForRow {
public:
  enum EnvironmentAndGearRow {
    kWeather = 0, kVisibility, kRating, kWaterType, kWeight, kDiveSuit, kEntryType, kAirTemp, kWaterTemp, kCurrent,
    kSurface, kRowCount
  };

  explicit DiveEnvironmentalAndGearController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  ~DiveEnvironmentalAndGearController() override;

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }

  // The row kinds listed in a mode.
  std::vector<int> currentRows(bool editing) const override;
  // Whether the kind holds a value (what viewing lists and Delete clears).
  bool rowHasValue(int kind) const;
  // The contents a one-pair cell shows for the kind.
  std::string textForRow(int kind) const;
  // The values the editors start from.
  int32_t proposedWaterType();
  double proposedTemperature(int kind) const;

  void setEditing(bool editing, bool animated) override;
  // Answers whether the dive was stored; a failure is shown and the changes stay marked.
  bool updateDatabase() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const override;

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  // Editor callbacks.
  void updateWeather(WeatherEditorController& editor);
  void updateVisibility(VisibilityTypeEditorController& editor);
  void updateRating(RatingEditorController& editor);
  void updateWaterType(WaterTypeEditorController& editor);
  void updateWeight(WeightEditorController& editor);
  void updateDiveSuit(DiveSuitEditorController& editor);
  void updateEntryType(EntryTypeEditorController& editor);
  void updateAirTemperature(TemperatureEditorController& editor);
  void updateWaterTemperature(TemperatureEditorController& editor);
  void updateUwCurrent(UwCurrentEditorController& editor);
  void updateSurfaceConditions(SurfaceConditionsEditorController& editor);

private:
  int kindAt(int row) const;
  bool hasDoubleVisibilityRow(int kind) const;
  std::string visibilityText(const char* format) const;
  void observeDive();
  void openEditor(int kind);
  void refreshLocaleRows();

  std::shared_ptr<DiveItem> dive_;
  foundation::ScopedObserver measurementObserver_;
  foundation::ScopedObserver diveChangeObserver_;
  foundation::ScopedObserver localeObserver_;
};
