// TimeZoneFromRegionPickerController: the zones of one region in alphabetical sections with an
// index and a search over name, abbreviation and offset name; each row is one TimeZoneView.
// Its rows are redrawn every minute while it is on screen; a tap answers the zone.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/ui/SearchDisplayController.h"
#include "Platform/ui/TableView.h"
#include "locations/TimeZonePicking.h"
#include "locations/TimeZoneWrapper.h"
#include "shell/SectionItemList.h"

class TimeZoneFromRegionPickerController : public ui::TableViewController,
                                           public TimeZonePicking,
                                           public virtual ui::TableViewNumberOfSections,
                                           public virtual ui::TableViewTitleForHeader,
                                           public virtual ui::TableViewSectionIndexTitles,
                                           public virtual ui::TableViewSectionForSectionIndexTitle,
                                           public virtual ui::TableViewDidSelectRow,
                                           public virtual ui::TableViewHeightForRow,
                                           public ui::SearchDisplayShouldReloadForSearchString,
                                           public ui::SearchDisplayShouldReloadForSearchScope,
                                           public ui::SearchDisplayDidBeginSearch,
                                           public ui::SearchDisplayDidEndSearch,
                                           public ui::SearchDisplayWillHideResultsTable {
public:
  static constexpr const char* kCellIdentifier = "TimeZoneCell";
  static constexpr double kRowHeight = 60;
  static constexpr foundation::TimeInterval kRedrawInterval = 60;

  explicit TimeZoneFromRegionPickerController(std::string nibName = "TimeZoneFromRegionPickerController");
  ~TimeZoneFromRegionPickerController() override;

  using Entries = std::vector<std::shared_ptr<TimeZoneWrapper>>;
  const Entries& displayList() const { return displayList_; }
  void setDisplayList(Entries entries);
  // The sections of the display list by display name, made on first use.
  SectionItemList<TimeZoneWrapper>& sectionItemList();
  const Entries& filteredList() const { return filteredList_; }

  const Action& action() const { return action_; }
  void setAction(Action a) { action_ = std::move(a); }
  const std::optional<foundation::TimeZone>& selectedTimeZone() const override { return selectedTimeZone_; }

  const std::shared_ptr<ui::SearchBar>& searchBar() { view(); return searchBar_; }
  ui::SearchDisplayController* searchDisplayController() { view(); return searchDisplayController_.get(); }
  bool searchWasActive() const { return searchWasActive_; }
  const std::optional<std::string>& savedSearchTerm() const { return savedSearchTerm_; }
  int savedScopeButtonIndex() const { return savedScopeButtonIndex_; }
  bool isRedrawingRows() const;

  // The entries whose display name, abbreviation or offset name holds `text`, blind to case and
  // diacritics, by display name; the scope does not narrow them.
  void filterContentForSearchText(const std::string& text, int scope);
  // Marks the visible rows of both tables for drawing again.
  void updateTime();

  void loadView() override;
  void viewWillAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;

  int numberOfSectionsInTableView(ui::TableView& tableView) override;
  int numberOfRowsInSection(ui::TableView& tableView, int section) override;
  std::optional<std::string> titleForHeaderInSection(ui::TableView& tableView, int section) override;
  std::vector<std::string> sectionIndexTitlesForTableView(ui::TableView& tableView) override;
  int sectionForSectionIndexTitle(ui::TableView& tableView, const std::string& title, int index) override;
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRowAtIndexPath(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  double heightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }

  bool shouldReloadTableForSearchString(ui::SearchDisplayController& controller, const std::string& text) override;
  bool shouldReloadTableForSearchScope(ui::SearchDisplayController& controller, int scope) override;
  void searchDisplayControllerDidBeginSearch(ui::SearchDisplayController& controller) override;
  void searchDisplayControllerDidEndSearch(ui::SearchDisplayController& controller) override;
  void willHideSearchResultsTableView(ui::SearchDisplayController& controller, ui::TableView& tableView) override;

private:
  bool isMainTable(const ui::TableView& tableView) { return &tableView == tableView_(); }
  ui::TableView* tableView_() { return tableView().get(); }
  std::shared_ptr<TimeZoneWrapper> entryAt(ui::TableView& tableView, const ui::IndexPath& indexPath);
  void setMinuteTimer(std::optional<dispatch::TimerId> timer);
  void reloadVisibleRows();

  Entries displayList_;
  std::unique_ptr<SectionItemList<TimeZoneWrapper>> sectionItemList_;
  Entries filteredList_;
  std::shared_ptr<foundation::Calendar> calendar_;
  std::optional<dispatch::TimerId> minuteTimer_;
  Action action_;
  std::optional<foundation::TimeZone> selectedTimeZone_;
  std::shared_ptr<ui::SearchBar> searchBar_;
  std::unique_ptr<ui::SearchDisplayController> searchDisplayController_;
  bool searchWasActive_ = false;
  std::optional<std::string> savedSearchTerm_;
  int savedScopeButtonIndex_ = 0;
};
