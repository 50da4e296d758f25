// The equipment list over a logbook: the table updates each change makes, the filter and the
// search, the in-use texts, the remembered state and the add flow.
#include <gtest/gtest.h>

#include <algorithm>

#include "Classes/editors/EditorSupport.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/ScreenText.h"
#include "database/DivesData.h"
#include "database/EquipmentItem.h"
#include "Platform/ui/Device.h"
#include "equipment/EquipmentDetailViewController.h"
#include "equipment/EquipmentDetailsEditorController.h"
#include "equipment/EquipmentItemViewer.h"
#include "equipment/EquipmentItemWithPhotoCell.h"
#include "equipment/EquipmentServiceReminderEditorViewController.h"
#include "equipment/EquipmentTabController.h"

namespace benthar::test {
namespace {

class EquipmentListTest : public EditorTest {
public:
  static std::shared_ptr<graphics::Image> makeImageForPurge() {
    return graphics::Image::imageWithPixels(4, 4, std::vector<uint32_t>(16, 0xFF336699u));
  }
  static DivesData& data() { return DivesData::sharedLogbook(); }

  std::shared_ptr<EquipmentItem> store(const std::string& name, bool retired = false) {
    auto item = std::make_shared<EquipmentItem>();
    item->setName(name);
    item->setInactive(retired);
    EXPECT_TRUE(data().updateEquipmentItem(item)) << name;
    return item;
  }
  // The list's own record for a name.
  std::shared_ptr<EquipmentItem> listed(const std::string& name) {
    for (auto& item : list_->recordList())
      if (item->name() == name) return item;
    ADD_FAILURE() << "no listed item " << name;
    return nullptr;
  }
  // A changed copy of a listed record, stored as another screen would.
  void storeChange(const std::string& name, const std::function<void(EquipmentItem&)>& change) {
    auto copy = std::make_shared<EquipmentItem>(*listed(name));
    change(*copy);
    ASSERT_TRUE(data().updateEquipmentItem(copy));
  }
  void showList() {
    list_ = std::make_shared<EquipmentTabController>();
    nav_ = showInNavigation(list_);
    list_->tableView()->layoutIfNeeded();
    list_->tableView()->clearRecordedUpdates();
  }
  std::vector<std::string> updates() { return list_->tableView()->recordedUpdates(); }
  std::string screen() { return ui::screenText(*window_); }

  std::shared_ptr<EquipmentTabController> list_;
  std::shared_ptr<BNNavigationController> nav_;
};

TEST_F(EquipmentListTest, EachChangeAppliesItsOwnBatchOfRowUpdates) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, bool>> items;  // name, retired
    bool showAll;
    std::function<void(EquipmentListTest&)> change;
    std::vector<std::string> expected;
  };
  auto rename = [](const char* from, const char* to) {
    return [=](EquipmentListTest& t) { t.storeChange(from, [&](EquipmentItem& i) { i.setName(std::string(to)); }); };
  };
  auto removal = [](const char* name) {
    return [=](EquipmentListTest& t) { ASSERT_TRUE(t.data().removeEquipmentItem(t.listed(name))); };
  };
  auto filterTo = [](int segment) {
    return [=](EquipmentListTest& t) { t.list_->filterSegmentedControl()->tapSegment(static_cast<size_t>(segment)); };
  };
  const Case cases[] = {
      {"first record", {}, false, [](EquipmentListTest& t) { t.store("Alpha"); }, {"reload"}},
      {"new section", {{"Alpha", false}}, false, [](EquipmentListTest& t) { t.store("Beta"); }, {"insert section 1 (top)"}},
      {"row in a section", {{"Alpha", false}, {"Beta", false}}, false, [](EquipmentListTest& t) { t.store("Bolt"); },
       {"insert row 1.1 (top)"}},
      {"retired item added under the Active filter", {{"Alpha", false}}, false, [](EquipmentListTest& t) { t.store("Old", true); },
       {}},
      {"Zeta to Alpha", {{"Beta", false}, {"Zeta", false}}, false, rename("Zeta", "Alpha"),
       {"delete section 1 (bottom); insert section 0 (bottom)"}},
      {"Alpha to Zeta", {{"Alpha", false}, {"Beta", false}}, false, rename("Alpha", "Zeta"),
       {"delete section 0 (top); insert section 1 (top)"}},
      {"K to L keeps the index path", {{"Alpha", false}, {"Kite", false}, {"Zulu", false}}, false, rename("Kite", "Lamp"),
       {"reload"}},
      {"comments only", {{"Alpha", false}, {"Beta", false}}, false,
       [](EquipmentListTest& t) { t.storeChange("Beta", [](EquipmentItem& i) { i.setComments(std::string("serviced")); }); },
       {"reload row 1.0 (none)"}},
      {"retired under the Active filter", {{"Alpha", false}, {"Beta", false}}, false,
       [](EquipmentListTest& t) { t.storeChange("Beta", [](EquipmentItem& i) { i.setInactive(true); }); },
       {"delete section 1 (middle)"}},
      {"a section's last record", {{"Alpha", false}, {"Beta", false}}, false, removal("Alpha"), {"delete section 0 (top)"}},
      {"a row of a section", {{"Alpha", false}, {"Apple", false}}, false, removal("Apple"), {"delete row 0.1 (top)"}},
      {"the last record of all", {{"Alpha", false}}, false, removal("Alpha"), {"reload"}},
      {"All to Active with every item retired", {{"Alpha", true}, {"Beta", true}}, true, filterTo(0),
       {"delete section 0 (middle); delete row 1.0 (middle)", "reload"}},
      {"All to Active with the only item retired", {{"Alpha", true}}, true, filterTo(0), {"delete row 0.0 (middle)", "reload"}},
      {"All to Active with one section of retired items", {{"Alpha", true}, {"Apple", true}}, true, filterTo(0),
       {"delete row 0.0,0.1 (middle)", "reload"}},
      {"Active to All with no active item", {{"Alpha", true}, {"Beta", true}}, false, filterTo(1),
       {"insert section 1 (middle); insert row 0.0 (middle)"}},
      {"Active to All with nothing retired", {{"Alpha", false}, {"Beta", false}}, false, filterTo(1), {}},
      {"Active to All with one retired row", {{"Alpha", false}, {"Apple", true}}, false, filterTo(1),
       {"insert row 0.1 (middle)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    data().reloadData();
    if (auto* db = LogbookDB::commonLogbookDatabaseHandle()) sqlite3_exec(db, "DELETE FROM Equipment", nullptr, nullptr, nullptr);
    foundation::UserDefaults::standard().setString(EquipmentTabController::kFilterSettingKey,
                                                   c.showAll ? EquipmentTabController::kFilterAll : EquipmentTabController::kFilterActive);
    for (const auto& [name, retired] : c.items) store(name, retired);
    showList();
    c.change(*this);
    EXPECT_EQ(updates(), c.expected);
  }
}

TEST_F(EquipmentListTest, TheFilterIsRememberedAndTheSearchIgnoresIt) {
  store("Regulator");
  store("Régulateur", true);
  store("Fins");
  showList();
  EXPECT_EQ(list_->tableView()->numberOfSections(), 2) << "the retired item is hidden";
  ui::SearchBar& bar = *list_->searchBar();
  ASSERT_TRUE(bar.textField()->tap());
  ASSERT_TRUE(bar.textField()->typeText("REGUL"));
  auto names = [&] {
    std::vector<std::string> out;
    for (auto& item : list_->filteredList()) out.push_back(item->name().value_or(""));
    return out;
  };
  EXPECT_EQ(names(), (std::vector<std::string>{"Régulateur", "Regulator"})) << "case and accents are ignored";
  ASSERT_TRUE(bar.tapScope(EquipmentTabController::kScopeRetired));
  EXPECT_EQ(names(), (std::vector<std::string>{"Régulateur"}));
  ASSERT_TRUE(bar.tapScope(EquipmentTabController::kScopeActive));
  EXPECT_EQ(names(), (std::vector<std::string>{"Regulator"}));
  EXPECT_NE(screen().find("Search results:"), std::string::npos) << screen();

  bar.cancelButton()->tap();
  EXPECT_FALSE(list_->isSearchActive());
  list_->filterSegmentedControl()->tapSegment(1);
  EXPECT_EQ(foundation::UserDefaults::standard().stringForKey(EquipmentTabController::kFilterSettingKey),
            std::optional<std::string>(EquipmentTabController::kFilterAll));
  EXPECT_EQ(list_->tableView()->numberOfRowsInSection(1), 2) << "All shows the retired item";
}

TEST_F(EquipmentListTest, InUseTextsNameTheCountAndAtMostFiveDives) {
  const std::pair<std::vector<int64_t>, std::string> cases[] = {
      {{}, "This equipment item is currently assigned to one or more dives. It can not be deleted while it is in use."},
      {{12}, "This equipment item is currently assigned to dive number: 12. You must remove it from that dive before you can "
             "delete it."},
      {{3, 9}, "This equipment item is currently assigned to 2 dives (including: 3 and 9). You can not remove an equipment "
               "item that is in use."},
      {{1, 2, 3, 4, 5}, "This equipment item is currently assigned to 5 dives (including: 1, 2, 3, 4 and 5). You can not "
                        "remove an equipment item that is in use."},
      {{11, 12, 13, 14, 15, 16, 17}, "This equipment item is currently assigned to 7 dives (including: 11, 12, 13, 14 and "
                                     "15). You can not remove an equipment item that is in use."},
  };
  for (const auto& [numbers, message] : cases) {
    SCOPED_TRACE(numbers.size());
    auto [title, text] = RecordListController<EquipmentItem>::inUseTexts(EquipmentTabController::equipmentParameters(),
                                                                         numbers.empty() ? std::nullopt : std::optional(numbers));
    EXPECT_EQ(title, numbers.empty() ? "Equipment item is assigned to one or more dives." : "Equipment item is in use.");
    EXPECT_EQ(text, message);
  }
}

TEST_F(EquipmentListTest, ARelaunchReopensTheViewerThatWasOpen) {
  auto fins = store("Fins");
  store("Mask");
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setInteger("EquipmentTabControllerInitialItem", fins->primaryKey());
  showList();
  auto* viewer = dynamic_cast<EquipmentItemViewer*>(nav_->topViewController().get());
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->equipmentItem()->primaryKey(), fins->primaryKey());

  // Closing the viewer forgets it for the next launch.
  nav_->popViewControllerAnimated(false);
  list_->saveCurrentState();
  EXPECT_EQ(defaults.integerForKey("EquipmentTabControllerInitialItem"), -1);
}

TEST_F(EquipmentListTest, AnUnknownKeyOrABadLastRowIsIgnored) {
  store("Fins");
  auto& defaults = foundation::UserDefaults::standard();
  const foundation::Value badRows[] = {
      foundation::Value(foundation::Array{foundation::Value(int64_t{5}), foundation::Value(int64_t{9})}),
      foundation::Value(foundation::Array{foundation::Value("x"), foundation::Value(int64_t{0})}),
      foundation::Value(foundation::Array{foundation::Value(int64_t{0})}),
      foundation::Value("0,0"),
  };
  for (const auto& bad : badRows) {
    defaults.setInteger("EquipmentTabControllerInitialItem", 4242);
    defaults.setObject("EquipmentTabControllerLastVisibleIndexPath", bad);
    showList();
    EXPECT_EQ(nav_->viewControllers().size(), 1u) << "nothing is pushed for a key no record has";
    EXPECT_EQ(defaults.integerForKey("EquipmentTabControllerInitialItem"), -1);
    EXPECT_EQ(list_->tableView()->numberOfRowsInSection(0), 1);
  }
}

TEST_F(EquipmentListTest, AnItemAddedFromTheListOpensInEditingAndAFailedStoreSaysSo) {
  showList();
  list_->addAction();
  auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
  ASSERT_NE(presented, nullptr);
  auto editor = std::dynamic_pointer_cast<EquipmentDetailsEditorController>(presented->topViewController());
  ASSERT_NE(editor, nullptr);
  ASSERT_TRUE(editor->titleField()->typeText("Computer"));
  ASSERT_TRUE(editor->manufacturerField()->tap());
  ASSERT_TRUE(editor->manufacturerField()->typeText("Acme"));
  editor->saveClicked();
  runUntilIdle();
  auto* viewer = dynamic_cast<EquipmentItemViewer*>(nav_->topViewController().get());
  ASSERT_NE(viewer, nullptr);
  EXPECT_TRUE(viewer->isEditing());
  EXPECT_EQ(viewer->equipmentItem()->manufacturer(), std::optional<std::string>("Acme"));
  EXPECT_GT(viewer->equipmentItem()->primaryKey(), 0);
  EXPECT_EQ(list_->tableView()->numberOfRowsInSection(0), 1);

  // When the store fails: an alert, and no viewer for an item never stored.
  nav_->popToRootViewControllerAnimated(false);
  DivesData::finalizeStatements();
  ASSERT_EQ(sqlite3_exec(LogbookDB::commonLogbookDatabaseHandle(), "DROP TABLE Equipment", nullptr, nullptr, nullptr), SQLITE_OK);
  list_->addAction();
  presented = std::dynamic_pointer_cast<ui::NavigationController>(nav_->presentedViewController());
  ASSERT_NE(presented, nullptr);
  editor = std::dynamic_pointer_cast<EquipmentDetailsEditorController>(presented->topViewController());
  ASSERT_TRUE(editor->titleField()->typeText("Torch"));
  ui::ModalChoice::clearPresentedForTesting();
  editor->saveClicked();
  runUntilIdle();
  EXPECT_EQ(nav_->topViewController().get(), list_.get());
  bool told = false;
  for (auto& choice : ui::ModalChoice::presented())
    if (choice->title() == "Equipment Not Saved") told = true;
  EXPECT_TRUE(told);
  ui::ModalChoice::clearPresentedForTesting();
}

TEST_F(EquipmentListTest, GoingToTheBackgroundStopsThumbnailsAndPurgesPhotos) {
  auto stored = std::make_shared<EquipmentItem>();
  stored->setName(std::string("Fins"));
  stored->setPhoto(makeImageForPurge());
  ASSERT_TRUE(data().updateEquipmentItem(stored));
  showList();
  ASSERT_NE(list_->thumbQueue(), nullptr) << "a row with a photo and no thumbnail asks for one";
  auto fins = listed("Fins");
  fins->setPhoto(makeImageForPurge());
  fins->setImageDataDirty(false);
  list_->prepareForBackgroundByReducingMemoryUsage();
  EXPECT_EQ(list_->thumbQueue(), nullptr);
  EXPECT_EQ(fins->photo(), nullptr);
}

TEST_F(EquipmentListTest, TheReminderWindowRecoloursTheVisibleCellsAtOnce) {
  foundation::setWallClock([] { return 86400.0 * 20000 + 43200; });
  EquipmentItemWithPhotoCell::resetTodayAtMidnight();
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setInteger(EquipmentTabController::kReminderWindowKey, 7);
  auto item = std::make_shared<EquipmentItem>();
  item->setName(std::string("Regulator"));
  item->setNextServiceDate(foundation::Date{86400.0 * 20020});
  ASSERT_TRUE(data().updateEquipmentItem(item));
  showList();
  auto cell = std::dynamic_pointer_cast<EquipmentItemWithPhotoCell>(list_->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->nextServiceDateLabel()->textColor(), EquipmentItemWithPhotoCell::kLaterColor);
  defaults.setInteger(EquipmentTabController::kReminderWindowKey, 30);
  foundation::NotificationCenter::defaultCenter().post(
      EquipmentServiceReminderEditorViewController::EquipmentServiceReminderWindowChangedNotification);
  EXPECT_EQ(cell->nextServiceDateLabel()->textColor(), EquipmentItemWithPhotoCell::kDueSoonColor);
  EXPECT_TRUE(updates().empty()) << "no reload";
  foundation::setWallClock({});
  EquipmentItemWithPhotoCell::resetTodayAtMidnight();
}

TEST_F(EquipmentListTest, ALongNameOrManufacturerWrapsAndOnlyItsRowGrows) {
  struct Case {
    const char* name;
    const char* manufacturer;
    bool grows;
  };
  const Case cases[] = {
      {"Mask", "Acme", false},
      {"Closed Circuit Rebreather with Backmount", "Acme", true},
      {"Regulator", "Deep Submersible Life Support Systems", true},
      {"Closed Circuit Rebreather with Backmount", "Deep Submersible Life Support Systems", true},
  };
  for (const auto& c : cases) {
    auto item = std::make_shared<EquipmentItem>();
    item->setName(std::string(c.name));
    item->setManufacturer(std::string(c.manufacturer));
    item->setNextServiceDate(foundation::Date{86400.0 * 20020});
    ASSERT_TRUE(data().updateEquipmentItem(item));
  }
  showList();
  auto table = list_->tableView();
  double rowsHeight = 0;
  for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
    const auto path = ui::IndexPath::forRow(row, 0);
    auto cell = std::dynamic_pointer_cast<EquipmentItemWithPhotoCell>(table->cellForRowAtIndexPath(path));
    ASSERT_NE(cell, nullptr);
    const std::string name = cell->nameLabel()->text(), manufacturer = cell->manufacturerLabel()->text();
    SCOPED_TRACE(name + " / " + manufacturer);
    const auto* c = std::find_if(std::begin(cases), std::end(cases),
                                 [&](const Case& k) { return k.name == name && k.manufacturer == manufacturer; });
    ASSERT_NE(c, std::end(cases));
    const double height = table->rectForRowAtIndexPath(path).height();
    rowsHeight += height;
    if (!c->grows) {
      EXPECT_EQ(height, 44) << "a name and manufacturer that fit keep the one-line row";
      EXPECT_EQ(cell->nameLabel()->frame(), (ui::Rect{55, 4, cell->contentView()->bounds().width() - 65, 18}));
      EXPECT_EQ(cell->manufacturerLabel()->frame().y(), 22);
      continue;
    }
    EXPECT_GT(height, 44);
    EXPECT_LE(cell->nameLabel()->frame().maxY(), cell->manufacturerLabel()->frame().y()) << "the manufacturer moves below the name";
    EXPECT_LE(cell->manufacturerLabel()->frame().maxY(), cell->contentView()->bounds().height());
    EXPECT_LE(cell->nextServiceDateLabel()->frame().maxY(), cell->contentView()->bounds().height());
  }
  ASSERT_LE(rowsHeight, table->bounds().height()) << "every row is in sight for the check below";
  for (const auto& finding : ui::checkLayout(*window_)) ADD_FAILURE() << ui::layoutFindingLine(finding);

  // In edit mode the names start further in and wrap anew: every row is measured again for the
  // narrower room, so the manufacturer stays inside it.
  list_->setEditing(true, false);
  window_->layoutIfNeeded();
  for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
    const auto path = ui::IndexPath::forRow(row, 0);
    auto cell = std::dynamic_pointer_cast<EquipmentItemWithPhotoCell>(table->cellForRowAtIndexPath(path));
    ASSERT_NE(cell, nullptr);
    SCOPED_TRACE("editing: " + cell->nameLabel()->text() + " / " + cell->manufacturerLabel()->text());
    EXPECT_TRUE(cell->isEditing());
    EXPECT_EQ(cell->frame().height(), table->rectForRowAtIndexPath(path).height());
    EXPECT_LE(cell->nameLabel()->frame().maxY(), cell->manufacturerLabel()->frame().y());
    EXPECT_LE(cell->manufacturerLabel()->frame().maxY(), cell->contentView()->bounds().height());
  }
  for (const auto& finding : ui::checkLayout(*window_)) ADD_FAILURE() << "editing: " << ui::layoutFindingLine(finding);
}

}  // namespace
}  // namespace benthar::test

namespace benthar::test {
namespace {

class EquipmentPadListTest : public EquipmentListTest {
public:
  void SetUp() override {
    EquipmentListTest::SetUp();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
  }
  EquipmentDetailViewController& pane() { return *std::static_pointer_cast<EquipmentDetailViewController>(list_->detailPane()); }
  std::string shown() { return pane().record() ? pane().record()->name().value_or("?") : "none"; }
  std::string flags() { return std::string(pane().isFirstItem() ? "first" : "-") + "/" + (pane().isLastItem() ? "last" : "-"); }
  // Deletes the pane's item through the question, answering Delete.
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

TEST_F(EquipmentPadListTest, ThePaneStepsWithoutWrappingAndFollowsRemovals) {
  store("Alpha");
  store("Beta");
  store("Gamma");
  showList();
  EXPECT_EQ(shown(), "Alpha") << "the first row's item shows at first";
  EXPECT_EQ(flags(), "first/-");
  pane().stepBackFromItem();
  EXPECT_EQ(shown(), "Alpha") << "no wrap backwards";
  pane().stepForwardFromItem();
  pane().stepForwardFromItem();
  EXPECT_EQ(shown(), "Gamma");
  EXPECT_EQ(flags(), "-/last");
  pane().stepForwardFromItem();
  EXPECT_EQ(shown(), "Gamma") << "no wrap forwards";

  list_->tableView()->tapRow(ui::IndexPath::forRow(0, 1));
  EXPECT_EQ(shown(), "Beta");
  EXPECT_EQ(flags(), "-/-");
  deleteShown();
  EXPECT_EQ(shown(), "Gamma") << "the next item takes the removed one's place";
  deleteShown();
  EXPECT_EQ(shown(), "Alpha") << "the last one's place goes to the one before it";
  EXPECT_EQ(flags(), "first/last");
  deleteShown();
  EXPECT_EQ(shown(), "none");
  EXPECT_EQ(flags(), "first/last");
  EXPECT_EQ(list_->currentlyDisplayedItem(), -1);
}

TEST_F(EquipmentPadListTest, AnItemInUseIsNotDeletedFromThePane) {
  auto torch = store("Torch");
  insertDive("Number, UsedEquip", "11, '" + std::to_string(torch->primaryKey()) + "'");
  showList();
  ui::ModalChoice::clearPresentedForTesting();
  ASSERT_TRUE(pane().deleteItem(*ui::BarButtonItem::withTitle("Delete", ui::BarButtonItemStyle::Bordered)));
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->tag(), 0);
  EXPECT_NE(alert->message().find("dive number: 11."), std::string::npos) << alert->message();
  ui::ModalChoice::clearPresentedForTesting();
  EXPECT_EQ(shown(), "Torch");
  EXPECT_EQ(list_->recordList().size(), 1u);
}

}  // namespace
}  // namespace benthar::test
