// SearchResultsPanel: a table for search results with a "No Results" label over it. Its owner
// fills the table and says when the label shows; closing is reported through the cancel action.
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/Bars.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TargetAction.h"
#include "Platform/ui/ViewController.h"

class SearchResultsPanel : public ui::ViewController {
public:
  using Action = ui::TargetAction<SearchResultsPanel&>;

  explicit SearchResultsPanel(std::string nibName = "SearchResultsPanel");

  const Action& cancelAction() const { return cancelAction_; }
  void setCancelAction(Action action) { cancelAction_ = std::move(action); }

  const std::shared_ptr<ui::TableView>& theTableView() const { return theTableView_; }
  void setTheTableView(std::shared_ptr<ui::TableView> tableView) { theTableView_ = std::move(tableView); }
  const std::shared_ptr<ui::Label>& noResultsLabel() const { return noResultsLabel_; }
  void setNoResultsLabel(std::shared_ptr<ui::Label> label) { noResultsLabel_ = std::move(label); }
  // The close control of the navigation bar, wired to closePanel().
  std::shared_ptr<ui::BarButtonItem> closeButton() { return navigationItem()->leftBarButtonItem(); }

  // Sends the cancel action with the panel; the owner dismisses it.
  void closePanel();
  // Centres the label over the table and shows it, unless the table is hidden.
  void showNoResultsIndicator();
  void hideNoResultsIndicator();

  void loadView() override;
  void viewDidLoad() override;
  // Lets go of the table and the label.
  void viewDidUnload();

private:
  Action cancelAction_;
  std::shared_ptr<ui::TableView> theTableView_;
  std::shared_ptr<ui::Label> noResultsLabel_;
};
