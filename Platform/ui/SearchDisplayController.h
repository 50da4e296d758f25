// SearchDisplayController: runs a search bar over a contents controller's table. While active
// the bar shows Cancel and its scopes; once there is text a results table covers the contents
// table, fed by the results data source and delegate.
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/SearchBar.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/ViewController.h"

namespace ui {

class SearchDisplayController;

class SearchDisplayDelegate {
public:
  virtual ~SearchDisplayDelegate() = default;
};
// Whether the results table reloads for the new text (yes when not adopted).
class SearchDisplayShouldReloadForSearchString : public virtual SearchDisplayDelegate {
public:
  virtual bool shouldReloadTableForSearchString(SearchDisplayController& controller, const std::string& text) = 0;
};
// Whether it reloads for the new scope (yes when not adopted).
class SearchDisplayShouldReloadForSearchScope : public virtual SearchDisplayDelegate {
public:
  virtual bool shouldReloadTableForSearchScope(SearchDisplayController& controller, int scope) = 0;
};
class SearchDisplayDidBeginSearch : public virtual SearchDisplayDelegate {
public:
  virtual void searchDisplayControllerDidBeginSearch(SearchDisplayController& controller) = 0;
};
class SearchDisplayDidEndSearch : public virtual SearchDisplayDelegate {
public:
  virtual void searchDisplayControllerDidEndSearch(SearchDisplayController& controller) = 0;
};
class SearchDisplayWillHideResultsTable : public virtual SearchDisplayDelegate {
public:
  virtual void willHideSearchResultsTableView(SearchDisplayController& controller, TableView& tableView) = 0;
};

class SearchDisplayController : public SearchBarTextDidBeginEditing,
                                public SearchBarTextDidChange,
                                public SearchBarSelectedScopeButtonIndexDidChange,
                                public SearchBarCancelButtonClicked {
public:
  // Becomes the bar's delegate. The contents controller is not owned and outlives this.
  SearchDisplayController(std::shared_ptr<SearchBar> bar, ViewController* contentsController);
  ~SearchDisplayController() override;

  const std::shared_ptr<SearchBar>& searchBar() const { return searchBar_; }
  ViewController* searchContentsController() const { return contents_; }
  // Made on first use.
  const std::shared_ptr<TableView>& searchResultsTableView();

  // None is owned; each clears itself before it goes away.
  SearchDisplayDelegate* delegate() const { return delegate_; }
  void setDelegate(SearchDisplayDelegate* d) { delegate_ = d; }
  TableViewDataSource* searchResultsDataSource() const { return resultsDataSource_; }
  void setSearchResultsDataSource(TableViewDataSource* d);
  TableViewDelegate* searchResultsDelegate() const { return resultsDelegate_; }
  void setSearchResultsDelegate(TableViewDelegate* d);

  bool isActive() const { return active_; }
  // Activating shows Cancel and the scopes; deactivating clears the text, gives up the
  // keyboard and takes the results away.
  void setActive(bool active, bool animated);
  // Whether the results table covers the contents table (active with text).
  bool isShowingResults() const { return showingResults_; }

  // The results table shown over `table` when `table` heads a search bar with a search under
  // way; nullptr otherwise. For the screen text and the commands.
  static TableView* resultsTableShownOver(TableView& table);

  void searchBarTextDidBeginEditing(SearchBar& bar) override;
  void searchBarTextDidChange(SearchBar& bar, const std::string& text) override;
  void searchBarSelectedScopeButtonIndexDidChange(SearchBar& bar, int index) override;
  void searchBarCancelButtonClicked(SearchBar& bar) override;

private:
  TableView* contentsTable() const;
  void updateResultsShown();
  void placeResultsTable();
  void relayoutHeader();

  std::shared_ptr<SearchBar> searchBar_;
  ViewController* contents_;
  std::shared_ptr<TableView> resultsTable_;
  SearchDisplayDelegate* delegate_ = nullptr;
  TableViewDataSource* resultsDataSource_ = nullptr;
  TableViewDelegate* resultsDelegate_ = nullptr;
  bool active_ = false;
  bool showingResults_ = false;
};

}  // namespace ui
