// The search bar and its display controller: activation, filtering by text and scope, the
// results table over the contents, Cancel, the table update record, and the commands.
#include <gtest/gtest.h>

#include "Platform/ui/Automation.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/SearchDisplayController.h"
#include "Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

// A list of words with a search bar as its table header; the results are the words holding the
// text, and scope 1 keeps only the long ones.
class WordList : public ui::TableViewController,
                 public ui::SearchDisplayShouldReloadForSearchString,
                 public ui::SearchDisplayShouldReloadForSearchScope,
                 public ui::SearchDisplayDidBeginSearch,
                 public ui::SearchDisplayDidEndSearch,
                 public ui::SearchDisplayWillHideResultsTable {
public:
  std::vector<std::string> words{"anchor", "buoy", "fin", "finger", "mask"};
  std::vector<std::string> results;
  std::vector<std::string> log;
  std::shared_ptr<ui::SearchBar> bar;
  std::unique_ptr<ui::SearchDisplayController> search;

  ~WordList() override {
    if (search) {
      search->setDelegate(nullptr);
      search->setSearchResultsDataSource(nullptr);
    }
  }
  void viewDidLoad() override {
    bar = std::make_shared<ui::SearchBar>();
    bar->setScopeButtonTitles({"All", "Long"});
    search = std::make_unique<ui::SearchDisplayController>(bar, this);
    search->setDelegate(this);
    search->setSearchResultsDataSource(this);
    tableView()->setTableHeaderView(bar);
  }
  void filter(const std::string& text, int scope) {
    results.clear();
    for (const auto& w : words)
      if (w.find(text) != std::string::npos && (scope == 0 || w.size() > 4)) results.push_back(w);
  }
  bool shouldReloadTableForSearchString(ui::SearchDisplayController&, const std::string& text) override {
    log.push_back("text " + text);
    filter(text, bar->selectedScopeButtonIndex());
    return true;
  }
  bool shouldReloadTableForSearchScope(ui::SearchDisplayController&, int scope) override {
    log.push_back("scope " + std::to_string(scope));
    filter(bar->text(), scope);
    return true;
  }
  void searchDisplayControllerDidBeginSearch(ui::SearchDisplayController&) override { log.push_back("begin"); }
  void searchDisplayControllerDidEndSearch(ui::SearchDisplayController&) override { log.push_back("end"); }
  void willHideSearchResultsTableView(ui::SearchDisplayController&, ui::TableView&) override { log.push_back("hide"); }

  int numberOfRowsInSection(ui::TableView& table, int) override {
    return static_cast<int>(&table == tableView().get() ? words.size() : results.size());
  }
  std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& path) override {
    auto cell = std::make_shared<ui::TableViewCell>();
    cell->textLabel()->setText(&table == tableView().get() ? words[path.row] : results[path.row]);
    return cell;
  }
};

class SearchDisplayTest : public UITest {};

TEST_F(SearchDisplayTest, ASearchRunsFromTheFieldToCancelWithTheResultsOverTheTable) {
  auto list = std::make_shared<WordList>();
  show(std::make_shared<ui::NavigationController>(list));
  window_->layoutIfNeeded();
  ui::Automation automation(window_.get());
  ASSERT_TRUE(automation.run("tap field Search").ok);
  EXPECT_TRUE(list->search->isActive());
  EXPECT_EQ(list->bar->frame().height(), 88) << "the scope bar shows while searching";
  EXPECT_FALSE(list->search->isShowingResults()) << "no results table before there is text";
  ASSERT_TRUE(automation.run("type fin").ok);
  EXPECT_EQ(list->results, (std::vector<std::string>{"fin", "finger"}));
  EXPECT_EQ(ui::SearchDisplayController::resultsTableShownOver(*list->tableView()), list->search->searchResultsTableView().get());
  std::string screen = ui::screenText(*window_);
  EXPECT_NE(screen.find("Search bar: [fin_] < *All* | Long > [Cancel]\n  Search results:\n    0.0 fin\n    0.1 finger"),
            std::string::npos)
      << screen;
  ASSERT_TRUE(automation.run("tap segment Long").ok);
  EXPECT_EQ(list->results, (std::vector<std::string>{"finger"}));
  { auto tapped = automation.run("tap row finger"); ASSERT_TRUE(tapped.ok) << "rows are tapped in the results: " << tapped.error; }
  ASSERT_TRUE(automation.run("tap button Cancel").ok);
  EXPECT_FALSE(list->search->isActive());
  EXPECT_EQ(list->bar->text(), "");
  EXPECT_FALSE(list->bar->holdsKeyboard());
  EXPECT_EQ(ui::SearchDisplayController::resultsTableShownOver(*list->tableView()), nullptr);
  // The typed word reaches the search as one change, as a paste of it would.
  EXPECT_EQ(list->log, (std::vector<std::string>{"begin", "text fin", "scope 1", "hide", "end"}));
}

TEST_F(SearchDisplayTest, TheTableRecordsEachBatchWithItsAnimations) {
  ListSource source;
  source.sections = {{"a", "b"}, {"c"}};
  ui::TableView table(ui::Rect{0, 0, 320, 400});
  table.setDataSource(&source);
  table.reloadData();
  source.sections = {{"a"}, {"c", "d"}, {"e"}};
  table.beginUpdates();
  table.deleteRowsAtIndexPaths({ui::IndexPath::forRow(1, 0)}, ui::TableViewRowAnimation::Top);
  table.insertRowsAtIndexPaths({ui::IndexPath::forRow(1, 1)}, ui::TableViewRowAnimation::Middle);
  table.insertSections({2}, ui::TableViewRowAnimation::Bottom);
  table.endUpdates();
  EXPECT_EQ(table.recordedUpdates(),
            (std::vector<std::string>{"reload", "delete row 0.1 (top); insert row 1.1 (middle); insert section 2 (bottom)"}));
  table.setDataSource(nullptr);
}

}  // namespace
}  // namespace benthar::test
