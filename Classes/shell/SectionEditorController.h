// SectionEditorController: what the iPhone section screens of a dive share (metrics, environment
// and gear, operator and trip, tank details) — one table section whose rows are ids. Viewing lists
// the ids that hold a value, editing lists them all, each opening its value editor in a navigation
// controller of its own; the change of mode inserts or deletes the rows that only editing lists,
// in one batch, while the rows on screen take the new mode's selection style. The footer is the
// "Tap Edit" hint, hidden while editing. Writing the dive when editing ends, and what a screen
// does when the write fails, stay with each screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/TableView.h"
#include "shell/BNInsetLabel.h"
#include "shell/BentharApplicationProtocol.h"

class SectionEditorController : public ui::TableViewController,
                                public virtual ui::TableViewViewForFooter,
                                public virtual ui::TableViewHeightForFooter,
                                public virtual ui::TableViewCanEditRow,
                                public virtual ui::TableViewEditingStyleForRow,
                                public virtual ui::TableViewCommitEditingStyle,
                                public virtual ui::TableViewDidSelectRow,
                                public BentharApplicationEditorProtocol::WillBeRemovedFromNavigationController {
public:
  bool startEditing() const { return startEditing_; }
  void setStartEditing(bool startEditing) { startEditing_ = startEditing; }
  const std::vector<int>& currentRowList() const { return currentRowList_; }
  void setCurrentRowList(std::vector<int> rows) { currentRowList_ = std::move(rows); }
  // The ids listed in a mode.
  virtual std::vector<int> currentRows(bool editing) const = 0;
  // The last editor presented, for callers that drive it.
  const std::shared_ptr<ui::ViewController>& presentedEditor() const { return presentedEditor_; }
  // The "Tap Edit" hint, made on first use and hidden while the table edits.
  BNInsetLabel& footerLabel();
  bool hasFooterLabel() const { return footerLabel_ != nullptr; }

  void didReceiveMemoryWarning() override;
  void willBeRemovedFromNavigationController() override;
  // Writes the dive; false when the write failed.
  virtual bool updateDatabase() = 0;

  std::shared_ptr<ui::View> viewForFooterInSection(ui::TableView& tableView, int section) override;
  double heightForFooterInSection(ui::TableView& tableView, int section) override;
  bool canEditRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;

  template <class Editor>
  void commonCancelAction(Editor&) { dismissEditor(); }

protected:
  SectionEditorController(ui::TableViewStyle style, std::string footerText, bool footerWithShadow);

  // Sets the mode and moves the rows: the old mode's list while the table changes mode, then
  // the new one's, the rows only editing lists inserted or deleted in one batch. With
  // `skipEmptyChange` a change that moves no row sends no insert or delete.
  void changeRowsForMode(bool editing, bool animated, bool skipEmptyChange = false);
  // A row on screen as the mode changes (the id it had in the old mode's list).
  virtual void restyleRowForMode(ui::TableViewCell& cell, int id, bool editing);

  // The start of viewDidLoad (the table controller's own first): the title, the Edit button,
  // selection while editing and the mode's rows.
  void loadSectionTable(const std::string& title);
  // The start of a change of mode on a screen that leaves even when its store fails: the hint
  // hides while editing; leaving editing stores, and a one-shot screen then leaves its stack.
  // Answers whether the screen left.
  bool storeOrLeaveForMode(bool editing);
  // The rows of the current mode again, and the table reloaded.
  void rebuildAndReload();
  // After an editor's result: the rows of the mode again, the table reloaded and the editor gone.
  void reloadAfterEditor();
  // A one-shot screen edits from its first appearance: enters editing (with the full list) unless
  // it is editing already; answers whether it did.
  bool beginStartEditing(bool animated);

  // Presents an editor in a navigation controller of its own (from the screen's navigation
  // controller, over the current context when asked).
  void presentEditor(std::shared_ptr<ui::ViewController> editor, bool currentContext = false);
  void dismissEditor();

  std::vector<int> currentRowList_;
  bool startEditing_ = false;
  std::shared_ptr<ui::ViewController> presentedEditor_;

private:
  std::string footerText_;
  bool footerWithShadow_;
  std::shared_ptr<BNInsetLabel> footerLabel_;
};
