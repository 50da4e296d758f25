// DiveOperatorAndTripController: a dive's boat, divemaster, operator (a dive shop) and trip.
// Viewing lists the filled rows, and the operator and trip open the shop's contact card and the
// trip read-only; editing lists all four, each opening its editor or picker, and writes the dive
// when editing ends.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/TableView.h"
#include "shell/SectionEditorController.h"

class BNExistingShopPicker;
class BNTripsController;
class DiveBoatEditorController;
class DiveItem;
class DivemasterEditorController;
class InfoTableViewCell;

class DiveOperatorAndTripController : public SectionEditorController, public virtual ui::TableViewHeightForRow {
public:
  enum RowID { kDiveBoat = 0, kDivemaster, kOperator, kTrip, kRowCount };
  static constexpr double kTitleWidth = 105;

  explicit DiveOperatorAndTripController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  ~DiveOperatorAndTripController() override;

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }
  // The editor or picker presented last, for callers that drive it.

  // The ids listed in a mode.
  std::vector<int> currentRows(bool editing) const override;
  bool rowIsFilled(int id) const;
  std::string textForRow(int id) const;
  // The default action of a tapped value in a contact card runs only while viewing.
  bool shouldPerformDefaultActionForPerson() const { return !isEditing(); }

  void setEditing(bool editing, bool animated) override;
  // Writes the dive; a refused write keeps the edits on the dive and says so.
  bool updateDatabase() override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  // Editor and picker results.
  void updateDiveBoat(DiveBoatEditorController& editor);
  void updateDivemaster(DivemasterEditorController& editor);
  void updateShop(BNExistingShopPicker& picker);
  void updateTrip(BNTripsController& picker);

protected:
  void restyleRowForMode(ui::TableViewCell& cell, int id, bool editing) override;

private:
  int idAt(int row) const;
  // A row as the table shows it in a mode (a measured row is filled as the shown one).
  void fillCell(InfoTableViewCell& cell, int row, bool editing) const;
  void observeDive();
  void afterResult();

  std::shared_ptr<DiveItem> dive_;
  foundation::ScopedObserver measurementObserver_;
  foundation::ScopedObserver diveChangeObserver_;
  std::vector<std::shared_ptr<ui::AlertView>> alerts_;
};
