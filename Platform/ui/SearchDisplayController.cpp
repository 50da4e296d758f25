#include "Platform/ui/SearchDisplayController.h"

namespace ui {

SearchDisplayController::SearchDisplayController(std::shared_ptr<SearchBar> bar, ViewController* contentsController)
    : searchBar_(std::move(bar)), contents_(contentsController) {
  searchBar_->setDelegate(this);
  searchBar_->setDisplayController(this);
}

SearchDisplayController::~SearchDisplayController() {
  if (searchBar_->delegate() == this) searchBar_->setDelegate(nullptr);
  if (searchBar_->displayController() == this) searchBar_->setDisplayController(nullptr);
  if (resultsTable_) {
    resultsTable_->removeFromSuperview();
    resultsTable_->setDataSource(nullptr);
    resultsTable_->setDelegate(nullptr);
  }
}

const std::shared_ptr<TableView>& SearchDisplayController::searchResultsTableView() {
  if (!resultsTable_) {
    resultsTable_ = std::make_shared<TableView>(Rect{}, TableViewStyle::Plain);
    resultsTable_->setHidden(true);
    resultsTable_->setDataSource(resultsDataSource_);
    resultsTable_->setDelegate(resultsDelegate_);
  }
  return resultsTable_;
}

void SearchDisplayController::setSearchResultsDataSource(TableViewDataSource* d) {
  resultsDataSource_ = d;
  if (resultsTable_) resultsTable_->setDataSource(d);
}

void SearchDisplayController::setSearchResultsDelegate(TableViewDelegate* d) {
  resultsDelegate_ = d;
  if (resultsTable_) resultsTable_->setDelegate(d);
}

TableView* SearchDisplayController::contentsTable() const {
  if (!contents_ || !contents_->isViewLoaded()) return nullptr;
  return dynamic_cast<TableView*>(contents_->view().get());
}

void SearchDisplayController::relayoutHeader() {
  // The table measures its header when it is set, so a bar that grew is set again.
  if (TableView* table = contentsTable(); table && table->tableHeaderView() == searchBar_) table->setTableHeaderView(searchBar_);
}

void SearchDisplayController::setActive(bool active, bool) {
  if (active == active_) return;
  active_ = active;
  if (active) {
    searchBar_->setShowsCancelButton(true);
    searchBar_->setShowsScopeBar(!searchBar_->scopeButtonTitles().empty());
    relayoutHeader();
    if (auto* d = dynamic_cast<SearchDisplayDidBeginSearch*>(delegate_)) d->searchDisplayControllerDidBeginSearch(*this);
    updateResultsShown();
    return;
  }
  searchBar_->resignFirstResponder();
  searchBar_->textField()->setText("");
  searchBar_->setShowsCancelButton(false);
  searchBar_->setShowsScopeBar(false);
  relayoutHeader();
  updateResultsShown();
  if (auto* d = dynamic_cast<SearchDisplayDidEndSearch*>(delegate_)) d->searchDisplayControllerDidEndSearch(*this);
}

void SearchDisplayController::placeResultsTable() {
  TableView* table = contentsTable();
  if (!table || !resultsTable_) return;
  if (resultsTable_->superview() != table) table->addSubview(resultsTable_);
  const double top = searchBar_->frame().height();
  const Rect b = table->bounds();
  resultsTable_->setFrame(Rect{0, b.y() + top, b.width(), std::max(0.0, b.height() - top)});
  // The keyboard is up while a search is typed: the results' last rows rise above it.
  const Rect keyboard = Keyboard::frame(), shown = resultsTable_->convertRect(resultsTable_->bounds(), nullptr);
  const double covered = resultsTable_->window() && keyboard.minY() < shown.maxY() ? shown.maxY() - std::max(keyboard.minY(), shown.minY()) : 0;
  EdgeInsets insets = resultsTable_->contentInset(), indicators = resultsTable_->scrollIndicatorInsets();
  insets.bottom = indicators.bottom = keyboard.isEmpty() ? 0 : std::max(0.0, covered);
  resultsTable_->setContentInset(insets);
  resultsTable_->setScrollIndicatorInsets(indicators);
}

void SearchDisplayController::updateResultsShown() {
  const bool show = active_ && !searchBar_->text().empty();
  if (show == showingResults_) {
    if (show) placeResultsTable();
    return;
  }
  if (!show) {
    if (auto* d = dynamic_cast<SearchDisplayWillHideResultsTable*>(delegate_)) d->willHideSearchResultsTableView(*this, *resultsTable_);
    showingResults_ = false;
    resultsTable_->setHidden(true);
    resultsTable_->removeFromSuperview();
    return;
  }
  showingResults_ = true;
  searchResultsTableView()->setHidden(false);
  placeResultsTable();
  resultsTable_->reloadData();
}

void SearchDisplayController::searchBarTextDidBeginEditing(SearchBar&) { setActive(true, true); }

void SearchDisplayController::searchBarTextDidChange(SearchBar&, const std::string& text) {
  if (!active_) return;
  bool reload = true;
  if (auto* d = dynamic_cast<SearchDisplayShouldReloadForSearchString*>(delegate_)) reload = d->shouldReloadTableForSearchString(*this, text);
  const bool wasShowing = showingResults_;
  updateResultsShown();
  // A table that just appeared has loaded already.
  if (reload && showingResults_ && wasShowing) resultsTable_->reloadData();
}

void SearchDisplayController::searchBarSelectedScopeButtonIndexDidChange(SearchBar&, int index) {
  if (!active_) return;
  bool reload = true;
  if (auto* d = dynamic_cast<SearchDisplayShouldReloadForSearchScope*>(delegate_)) reload = d->shouldReloadTableForSearchScope(*this, index);
  if (reload && showingResults_) resultsTable_->reloadData();
}

void SearchDisplayController::searchBarCancelButtonClicked(SearchBar&) { setActive(false, true); }

TableView* SearchDisplayController::resultsTableShownOver(TableView& table) {
  auto* bar = dynamic_cast<SearchBar*>(table.tableHeaderView().get());
  if (!bar || !bar->displayController() || !bar->displayController()->isShowingResults()) return nullptr;
  return bar->displayController()->resultsTable_.get();
}

}  // namespace ui
