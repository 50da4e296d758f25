// The dive-site, city and country lists over a logbook: search, index, the row updates each
// change makes, the remembered place, the in-use texts and the add flow.
#include <gtest/gtest.h>

#include "Classes/editors/EditorSupport.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/Metrics.h"
#include "browsing/CitiesController.h"
#include "browsing/CityDetailViewController.h"
#include "browsing/CountriesController.h"
#include "browsing/DiveSiteDetailViewController.h"
#include "browsing/DiveSiteViewer.h"
#include "browsing/DiveSitesController.h"
#include "database/DivesData.h"
#include "support/PaneLayout.h"

namespace benthar::test {
namespace {

class LocationListTest : public EditorTest {
public:
  static DivesData& data() { return DivesData::sharedLogbook(); }
  std::shared_ptr<DiveSiteItem> store(const std::string& name) {
    auto site = std::make_shared<DiveSiteItem>();
    site->setName(name);
    EXPECT_TRUE(data().updateDiveSiteItem(site)) << name;
    return site;
  }
  std::shared_ptr<DiveSiteItem> listed(const std::string& name) {
    for (auto& site : list_->recordList())
      if (site->name() == name) return site;
    ADD_FAILURE() << "no listed site " << name;
    return nullptr;
  }
  void rename(const std::string& from, const std::string& to) {
    auto copy = copyOfLocationItem(*listed(from));
    copy->setName(to);
    ASSERT_TRUE(data().updateDiveSiteItem(copy));
  }
  void showList() {
    list_ = std::make_shared<DiveSitesController>();
    nav_ = showInNavigation(list_);
    list_->tableView()->layoutIfNeeded();
    list_->tableView()->clearRecordedUpdates();
  }
  std::vector<std::string> names(const std::vector<std::shared_ptr<DiveSiteItem>>& items) {
    std::vector<std::string> out;
    for (auto& item : items) out.push_back(item->name().value_or(""));
    return out;
  }
  static void exec(const std::string& sql) {
    ASSERT_EQ(sqlite3_exec(LogbookDB::commonLogbookDatabaseHandle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
  }

  std::shared_ptr<DiveSitesController> list_;
  std::shared_ptr<BNNavigationController> nav_;
};

TEST_F(LocationListTest, TheSearchIgnoresCaseAndAccentsAndAnEmptyTextFindsNothing) {
  store("Côte Bleue");
  store("COTE NORD");
  store("Reef");
  store("");
  showList();
  ui::SearchBar& bar = *list_->searchBar();
  ASSERT_TRUE(bar.textField()->tap());
  ASSERT_TRUE(bar.textField()->typeText("cote"));
  EXPECT_EQ(names(list_->filteredList()), (std::vector<std::string>{"Côte Bleue", "COTE NORD"}));
  ASSERT_TRUE(bar.textField()->typeText(" bleue et plus"));
  EXPECT_TRUE(list_->filteredList().empty()) << "a text longer than every name finds nothing";
  bar.setText("");
  EXPECT_TRUE(list_->filteredList().empty()) << "not even the record without a name";
}

TEST_F(LocationListTest, TheIndexShowsFromFiveRowsOnThePhoneAndElevenOnThePad) {
  showList();
  EXPECT_EQ(list_->tableView()->sectionIndexMinimumDisplayRowCount(), 5);
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  showList();
  EXPECT_EQ(list_->tableView()->sectionIndexMinimumDisplayRowCount(), 11);
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);

  for (const char* name : {"Alpha", "Beta", "Gamma", "Delta"}) store(name);
  showList();
  EXPECT_FALSE(list_->tableView()->showsSectionIndex()) << "4 rows";
  store("Zulu");
  EXPECT_TRUE(list_->tableView()->showsSectionIndex()) << "5 rows";
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  showList();
  EXPECT_FALSE(list_->tableView()->showsSectionIndex()) << "5 rows on the pad";
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);

  // The search symbol jumps to no section and shows the bar.
  showList();
  auto table = list_->tableView();
  table->setContentOffset(ui::Point{0, 200});
  const auto titles = list_->sectionIndexTitlesForTableView(*table);
  ASSERT_FALSE(titles.empty());
  EXPECT_EQ(list_->sectionForSectionIndexTitle(*table, titles[0], 0), -1);
  EXPECT_EQ(table->contentOffset().y, 0);
  EXPECT_EQ(list_->sectionForSectionIndexTitle(*table, "Z", static_cast<int>(titles.size()) - 2), 4);
}

TEST_F(LocationListTest, EachChangeAppliesItsOwnBatchOfRowUpdates) {
  struct Case {
    const char* what;
    std::vector<std::string> sites;
    std::function<void(LocationListTest&)> change;
    std::vector<std::string> expected;
  };
  auto renameTo = [](const char* from, const char* to) { return [=](LocationListTest& t) { t.rename(from, to); }; };
  // The phone's list follows removals only while a viewer is pushed; a list that removed a
  // record itself hands it over directly.
  auto removal = [](const char* name) {
    return [=](LocationListTest& t) {
      auto site = t.listed(name);
      ASSERT_TRUE(t.data().removeDiveSiteItem(site));
      t.list_->recordRemoved(site);
    };
  };
  const Case cases[] = {
      {"first record", {}, [](LocationListTest& t) { t.store("Alpha"); }, {"reload"}},
      {"new letter", {"Alpha"}, [](LocationListTest& t) { t.store("Beta"); }, {"insert section 1 (top)"}},
      {"existing letter", {"Alpha", "Beta"}, [](LocationListTest& t) { t.store("Bolt"); }, {"insert row 1.1 (top)"}},
      {"rename to an earlier place", {"Beta", "Zeta"}, renameTo("Zeta", "Alpha"), {"delete section 1 (bottom); insert section 0 (bottom)"}},
      {"rename to a later place", {"Alpha", "Beta"}, renameTo("Alpha", "Zeta"), {"delete section 0 (top); insert section 1 (top)"}},
      {"rename in place", {"Alpha", "Beta"}, renameTo("Beta", "Bravo"), {"reload row 1.0 (none)"}},
      {"rename of the only record", {"Alpha"}, renameTo("Alpha", "Zeta"), {"reload"}},
      {"last of a section", {"Alpha", "Beta"}, removal("Alpha"), {"delete section 0 (top)"}},
      {"a row of a section", {"Alpha", "Apple"}, removal("Apple"), {"delete row 0.1 (top)"}},
      {"the only record", {"Alpha"}, removal("Alpha"), {"reload"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    exec("DELETE FROM Place");
    for (const auto& name : c.sites) store(name);
    showList();
    c.change(*this);
    EXPECT_EQ(list_->tableView()->recordedUpdates(), c.expected);
  }
}

TEST_F(LocationListTest, ARemovedRecordsViewerIsPoppedButRemovalsAreNotFollowedOnceTheListShows) {
  store("Alpha");
  auto beta = store("Beta");
  showList();
  list_->tableView()->tapRow(ui::IndexPath::forRow(0, 1));
  auto* viewer = dynamic_cast<DiveSiteViewer*>(nav_->topViewController().get());
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->diveSiteItem()->name(), "Beta");
  EXPECT_TRUE(list_->observingRemovals());
  ASSERT_TRUE(data().removeDiveSiteItem(viewer->diveSiteItem()));
  EXPECT_EQ(nav_->topViewController().get(), list_.get());
  EXPECT_FALSE(list_->observingRemovals());
  EXPECT_EQ(list_->tableView()->numberOfSections(), 1);

  // No viewer: a removal elsewhere is not followed.
  ASSERT_TRUE(data().removeDiveSiteItem(listed("Alpha")));
  EXPECT_EQ(list_->recordList().size(), 1u);
}

TEST_F(LocationListTest, ARememberedRecordSinceDeletedOpensNoViewerAndStoresMinusOne) {
  auto gone = store("Gone");
  store("Kept");
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setInteger("DiveSitesControllerInitialItem", gone->primaryKey());
  ASSERT_TRUE(data().removeDiveSiteItem(gone));
  list_ = std::make_shared<DiveSitesController>();
  list_->attemptToRestoreInitialState();
  nav_ = showInNavigation(list_);
  EXPECT_EQ(nav_->topViewController().get(), list_.get());
  EXPECT_EQ(defaults.integerForKey("DiveSitesControllerInitialItem"), -1);

  // A record that is still there reopens once, but only when the creator asks for it.
  auto kept = listed("Kept");
  defaults.setInteger("DiveSitesControllerInitialItem", kept->primaryKey());
  showList();
  EXPECT_EQ(nav_->topViewController().get(), list_.get()) << "a list opened by a tap restores nothing";
  defaults.setInteger("DiveSitesControllerInitialItem", kept->primaryKey());
  list_ = std::make_shared<DiveSitesController>();
  list_->attemptToRestoreInitialState();
  nav_ = showInNavigation(list_);
  auto* viewer = dynamic_cast<DiveSiteViewer*>(nav_->topViewController().get());
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->diveSiteItem()->primaryKey(), kept->primaryKey());
}

TEST_F(LocationListTest, AfterALogbookReloadTheListSavesItsPlaceAgainOnceItIsShown) {
  for (const char* name : {"Alpha", "Beta", "Gamma"}) store(name);
  showList();
  auto& defaults = foundation::UserDefaults::standard();
  list_->reloadData();
  EXPECT_TRUE(list_->dataJustReloaded());
  EXPECT_FALSE(defaults.objectForKey("DiveSitesControllerLastVisibleIndexPath"));
  list_->viewWillDisappear(false);
  EXPECT_FALSE(defaults.objectForKey("DiveSitesControllerLastVisibleIndexPath")) << "no save right after the reload";

  list_->viewWillAppear(false);
  EXPECT_FALSE(list_->dataJustReloaded());
  list_->tableView()->layoutIfNeeded();
  list_->viewWillDisappear(false);
  EXPECT_TRUE(defaults.objectForKey("DiveSitesControllerLastVisibleIndexPath")) << "the place is saved again";
}

TEST_F(LocationListTest, InUseTextsNameTheDivesAndTrips) {
  auto site = [](std::optional<DivesData::DiveNumbers> n) {
    return RecordListController<DiveSiteItem>::inUseTexts(DiveSitesController::diveSiteParameters(), n);
  };
  EXPECT_EQ(site(DivesData::DiveNumbers{7}),
            std::make_pair(std::string("Dive Site is in use."),
                           std::string("This dive site is currently assigned to dive number: 7. You must remove it from that dive "
                                       "before you can delete it.")));
  DivesData::DiveNumbers many;
  for (int64_t i = 1; i <= 1234; ++i) many.push_back(i);
  EXPECT_EQ(site(many).second,
            "This dive site is currently assigned to 1,234 dives (including: 1, 2, 3, 4 and 5). You can not remove a dive "
            "site that is in use.");
  EXPECT_EQ(site(std::nullopt).first, "Dive Site is assigned to one or more dives.");

  using Trips = DivesData::TripNames;
  EXPECT_EQ(locationInUseTexts("City/Island", std::nullopt, Trips{"Red Sea", "Maldives"}),
            std::make_pair(std::string("City/Island is in use."),
                           std::string("This City/Island is currently assigned to 2 trips (including: Red Sea and Maldives). You "
                                       "can not remove a City/Island that is in use.")));
  EXPECT_EQ(locationInUseTexts("City/Island", DivesData::DiveNumbers{12}, Trips{"Red Sea"}),
            std::make_pair(std::string("City/Island is assigned to one or more dives and trips."),
                           std::string("This City/Island is currently assigned to 1 dive(s) (including: dive 12) and 1 trip(s) "
                                       "(including: Red Sea). It can not be deleted while it is in use.")));
  EXPECT_EQ(locationInUseTexts("Country/Region", std::nullopt, Trips{"A", "B", "C", "D"}).second,
            "This Country/Region is currently assigned to 4 trips (including: A, B and C). You can not remove a Country/Region "
            "that is in use.");
  EXPECT_EQ(locationInUseTexts("Country/Region", std::nullopt, Trips{""}).second,
            "This Country/Region is currently assigned to trip: . You must remove it from that trip before you can delete it.");
  EXPECT_EQ(locationInUseTexts("City/Island", DivesData::DiveNumbers{}, Trips{}).first,
            "City/Island is assigned to one or more dives or trips.");
}

TEST_F(LocationListTest, AddingOpensTheNewRecordsViewerInEditModeUnlessItsStoreFails) {
  showList();
  list_->addNewDiveSite();
  auto editorNav = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
  ASSERT_TRUE(editorNav);
  auto editor = std::dynamic_pointer_cast<NameEditorController>(editorNav->topViewController());
  ASSERT_TRUE(editor);
  EXPECT_EQ(editor->placeholder(), "Enter a name for the new dive site");
  editor->setUpdatedName(std::string("Shark Point"));
  editor->action().send(*editor);
  auto* viewer = dynamic_cast<DiveSiteViewer*>(nav_->topViewController().get());
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isEditing());
  EXPECT_GE(viewer->diveSiteItem()->primaryKey(), 0);
  EXPECT_EQ(list_->recordList().size(), 1u) << "the added notification put the row in";

  nav_->popToViewController(list_.get(), false);
  exec("CREATE TRIGGER refusePlace BEFORE INSERT ON Place BEGIN SELECT RAISE(ABORT, 'refused'); END;");
  ui::ModalChoice::clearPresentedForTesting();
  list_->addNewDiveSite();
  editorNav = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
  ASSERT_TRUE(editorNav);
  editor = std::dynamic_pointer_cast<NameEditorController>(editorNav->topViewController());
  editor->setUpdatedName(std::string("Refused"));
  editor->action().send(*editor);
  EXPECT_EQ(nav_->topViewController().get(), list_.get()) << "a record that was not stored is not opened";
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "Failed to add the new dive site.");
  EXPECT_EQ(alert->buttonTitleAtIndex(alert->cancelButtonIndex()), "Okay");
}

class LocationPadListTest : public LocationListTest {
public:
  void SetUp() override {
    LocationListTest::SetUp();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  }
  DiveSiteDetailViewController& pane() { return *list_->diveSiteDetailViewController(); }
  std::string shown() { return pane().diveSite() ? pane().diveSite()->name().value_or("?") : "none"; }
  std::string flags() { return std::string(pane().isFirstItem() ? "first" : "-") + "/" + (pane().isLastItem() ? "last" : "-"); }
  void deleteShown() {
    ui::ModalChoice::clearPresentedForTesting();
    ASSERT_TRUE(pane().deleteItem(*ui::BarButtonItem::withTitle("Delete", ui::BarButtonItemStyle::Bordered)));
    auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->tag(), 1);
    ASSERT_TRUE(alert->tapButtonAtIndex(alert->firstOtherButtonIndex()));
    ui::ModalChoice::clearPresentedForTesting();
  }
};

TEST_F(LocationPadListTest, AForgottenRecordShowsTheFirstAndThePaneStepsAndDeletes) {
  for (const char* name : {"Alpha", "Beta", "Gamma"}) store(name);
  foundation::UserDefaults::standard().setInteger("DiveSitesControllerInitialItem", 4242);
  list_ = std::make_shared<DiveSitesController>();
  list_->attemptToRestoreInitialState();
  nav_ = showInNavigation(list_);
  EXPECT_EQ(shown(), "Alpha");
  EXPECT_EQ(flags(), "first/-");
  EXPECT_EQ(foundation::UserDefaults::standard().integerForKey("DiveSitesControllerInitialItem"), listed("Alpha")->primaryKey());
  pane().stepForwardFromItem();
  pane().stepForwardFromItem();
  EXPECT_EQ(shown(), "Gamma");
  EXPECT_EQ(flags(), "-/last");
  deleteShown();
  EXPECT_EQ(shown(), "Beta") << "the last one's place goes to the one before it";
  deleteShown();
  deleteShown();
  EXPECT_EQ(shown(), "none");
  EXPECT_EQ(flags(), "first/last");
}

TEST_F(LocationPadListTest, ASiteInUseIsNotDeletedAndTheMessageNamesTheDive) {
  auto site = store("Wreck");
  insertDive("Number, PlaceID", "7, " + std::to_string(site->primaryKey()));
  showList();
  ui::ModalChoice::clearPresentedForTesting();
  ASSERT_TRUE(pane().deleteItem(*ui::BarButtonItem::withTitle("Delete", ui::BarButtonItemStyle::Bordered)));
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->tag(), 0);
  EXPECT_NE(alert->message().find("dive number: 7."), std::string::npos) << alert->message();
  EXPECT_EQ(shown(), "Wreck");
}

TEST_F(LocationPadListTest, AddingShowsTheNewRecordInThePaneInEditMode) {
  store("Alpha");
  showList();
  list_->addNewDiveSite();
  auto editorNav = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
  ASSERT_TRUE(editorNav);
  EXPECT_EQ(editorNav->modalPresentationStyle(), ui::ModalPresentationStyle::FormSheet);
  auto editor = std::dynamic_pointer_cast<NameEditorController>(editorNav->topViewController());
  editor->setUpdatedName(std::string("Zenobia"));
  editor->action().send(*editor);
  EXPECT_EQ(shown(), "Zenobia");
  pane().view();  // the root list would have shown it
  EXPECT_TRUE(pane().editing());
  EXPECT_EQ(flags(), "-/last");
  auto selected = list_->tableView()->indexPathForSelectedRow();
  ASSERT_TRUE(selected);
  EXPECT_EQ(*selected, ui::IndexPath::forRow(0, 1));
}

// Sites and countries whose long names differ only at their ends are told apart in their lists
// on both devices: each row shows its whole name, also while the list edits and in the search
// results.
TEST_F(LocationListTest, RecordsWhoseLongNamesDifferOnlyAtTheEndShowTheirWholeNames) {
  ui::FontStackMetrics::install();
  const std::string site = "Récif des Tortues Vertes de la Pointe du Diable, Martinique";
  const std::string country = "République Démocratique des Îles Australes et Méridionales";
  store(site + " nord");
  store(site + " sud");
  for (const std::string& name : {country + " nord", country + " sud"}) {
    auto record = std::make_shared<CountryItem>();
    record->setName(name);
    ASSERT_TRUE(data().updateCountryItem(record));
  }
  for (auto idiom : {ui::UserInterfaceIdiom::Phone, ui::UserInterfaceIdiom::Pad}) {
    for (bool sites : {true, false}) {
      const std::string where = std::string(idiom == ui::UserInterfaceIdiom::Pad ? "pad" : "phone") + (sites ? " sites" : " countries");
      ui::Device::currentDevice().setUserInterfaceIdiom(idiom);
      std::shared_ptr<ui::TableViewController> list;
      if (sites) list = std::make_shared<DiveSitesController>();
      else list = std::make_shared<CountriesController>();
      nav_ = showInNavigation(list);
      auto& table = *list->tableView();
      table.layoutIfNeeded();
      const std::string& base = sites ? site : country;
      std::vector<std::string> shown;
      for (const auto& cell : table.visibleCells()) {
        auto& label = *cell->textLabel();
        shown.push_back(label.text());
        EXPECT_GE(label.frame().height(), ui::sizeOfText(label.text(), label.font(), ui::Size{label.frame().width(), 0}).height)
            << where << ": " << label.text();
      }
      EXPECT_EQ(shown, (std::vector<std::string>{base + " nord", base + " sud"})) << where;
      EXPECT_EQ(textsNotWhole(*window_, where), std::vector<std::string>{});
      table.setEditing(true, false);
      EXPECT_EQ(textsNotWhole(*window_, where + ", editing"), std::vector<std::string>{});
      window_.reset();
      nav_.reset();
    }
  }
  ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Phone);
}

}  // namespace
}  // namespace benthar::test
