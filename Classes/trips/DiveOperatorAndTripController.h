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
#include "shell/BentharApplicationProtocol.h"

class BNExistingShopPicker;
class BNInsetLabel;
class BNTripsController;
class DiveBoatEditorController;
class DiveItem;
class DivemasterEditorController;

class DiveOperatorAndTripController : public ui::TableViewController,
                                      public virtual ui::TableViewViewForFooter,
                                      public virtual ui::TableViewHeightForFooter,
                                      public virtual ui::TableViewCanEditRow,
                                      public virtual ui::TableViewEditingStyleForRow,
                                      public virtual ui::TableViewCommitEditingStyle,
                                      public virtual ui::TableViewDidSelectRow,
                                      public BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController {
public:
  enum RowID { kDiveBoat = 0, kDivemaster, kOperator, kTrip, kRowCount };
  static constexpr double kTitleWidth = 105;

  explicit DiveOperatorAndTripController(ui::TableViewStyle style = ui::TableViewStyle::Grouped);
  ~DiveOperatorAndTripController() override;

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }
  bool startEditing() const { return startEditing_; }
  void setStartEditing(bool startEditing) { startEditing_ = startEditing; }
  const std::vector<int>& currentRowList() const { return currentRowList_; }
  void setCurrentRowList(std::vector<int> rows) { currentRowList_ = std::move(rows); }
  // The editor or picker presented last, for callers that drive it.
  const std::shared_ptr<ui::ViewController>& presentedEditor() const { return presentedEditor_; }

  // The ids listed in a mode.
  std::vector<int> currentRows(bool editing) const;
  bool rowIsFilled(int id) const;
  std::string textForRow(int id) const;
  BNInsetLabel& footerLabel();
  // The default action of a tapped value in a contact card runs only while viewing.
  bool shouldPerformDefaultActionForPerson() const { return !isEditing(); }

  void willBeRemovedFromNavigationController() override;
  void setEditing(bool editing, bool animated) override;
  // Writes the dive; a refused write keeps the edits on the dive and says so.
  bool updateDatabase();

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void didReceiveMemoryWarning() override;
  bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const override { return true; }

  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView, int section) override;
  double heightForFooterInSection(ui::TableView& tableView, int section) override;
  bool canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  ui::TableViewCellEditingStyle editingStyleForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void commitEditingStyle(ui::TableView& tableView, ui::TableViewCellEditingStyle style, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  // Editor and picker results.
  void updateDiveBoat(DiveBoatEditorController& editor);
  void updateDivemaster(DivemasterEditorController& editor);
  void updateShop(BNExistingShopPicker& picker);
  void updateTrip(BNTripsController& picker);
  template <class Editor>
  void commonCancelAction(Editor&) { dismissEditor(); }

private:
  int idAt(int row) const;
  void rebuildAndReload();
  void observeDive();
  void present(std::shared_ptr<ui::ViewController> editor);
  void dismissEditor();
  void afterResult();

  std::shared_ptr<DiveItem> dive_;
  std::vector<int> currentRowList_;
  bool startEditing_ = false;
  std::shared_ptr<BNInsetLabel> footerLabel_;
  std::shared_ptr<ui::ViewController> presentedEditor_;
  foundation::ScopedObserver measurementObserver_;
  foundation::ScopedObserver diveChangeObserver_;
  std::vector<std::shared_ptr<ui::AlertView>> alerts_;
};
