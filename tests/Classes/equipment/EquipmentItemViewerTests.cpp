// The iPhone equipment viewer: its row texts, the edits it keeps on the record and what a save
// and a refused deletion tell the person.
#include <gtest/gtest.h>

#include "Classes/editors/EditorSupport.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/LayoutCheck.h"
#include "database/DivesData.h"
#include "editors/NameEditorController.h"
#include "editors/ServiceDateEditorController.h"
#include "Platform/ui/ImagePickerController.h"
#include "equipment/EquipmentItemViewer.h"
#include "support/FieldRows.h"

namespace benthar::test {
namespace {

using Viewer = EquipmentItemViewer;

class EquipmentViewerTest : public EditorTest {
protected:
  std::shared_ptr<EquipmentItem> stored(const std::string& name) {
    auto item = std::make_shared<EquipmentItem>();
    item->setName(name);
    EXPECT_TRUE(DivesData::sharedLogbook().updateEquipmentItem(item));
    return item;
  }
  std::shared_ptr<Viewer> shownViewer(const std::shared_ptr<EquipmentItem>& item) {
    auto viewer = std::make_shared<Viewer>();
    viewer->setEquipmentItem(item);
    showInNavigation(viewer);
    return viewer;
  }
};

TEST_F(EquipmentViewerTest, TheWeightFollowsTheUnitSetting) {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setBool("MetricSystem?", false);
  EXPECT_EQ(Viewer::weightText(10), "22 lbs");
  defaults.setBool("MetricSystem?", true);
  EXPECT_EQ(Viewer::weightText(10), "10 kg");
  EXPECT_EQ(Viewer::weightText(std::nullopt), "");
}

TEST_F(EquipmentViewerTest, APriceThatReadsAsNoNumberKeepsTheStoredPrice) {
  auto item = stored("Computer");
  item->setPurchasePrice(249.5);
  auto viewer = shownViewer(item);
  NameEditorController editor;
  const std::pair<std::optional<std::string>, std::optional<double>> cases[] = {
      {std::string("12x"), 249.5},  // kept
      {std::string("99.5"), 99.5},
      {std::string(""), std::nullopt},  // the empty text clears it
  };
  for (const auto& [text, price] : cases) {
    SCOPED_TRACE(text.value_or("<none>"));
    editor.setUpdatedName(text);
    viewer->updatePurchasePrice(editor);
    EXPECT_EQ(item->purchasePrice(), price);
  }
}

TEST_F(EquipmentViewerTest, ANextServiceDateSetBackLeavesNoBadgeRecountPending) {
  auto item = stored("Regulator");
  const foundation::Date first{86400.0 * 20000}, second{86400.0 * 20100};
  item->setNextServiceDate(first);
  auto viewer = shownViewer(item);
  viewer->setEditing(true, false);
  ServiceDateEditorController editor;
  editor.setFirstDate(std::nullopt);
  editor.setSecondDate(second);
  viewer->updateServiceDates(editor);
  EXPECT_TRUE(viewer->pendingNextServiceDateChanged());
  editor.setSecondDate(first);
  viewer->updateServiceDates(editor);
  EXPECT_FALSE(viewer->pendingNextServiceDateChanged()) << "the latest edit decides";

  // Clearing the dates with the delete control always counts as a change.
  viewer->commitEditingStyle(*viewer->tableView(), ui::TableViewCellEditingStyle::Delete,
                             ui::IndexPath::forRow(Viewer::kServiceDatesRow, Viewer::kValuesSection));
  EXPECT_TRUE(viewer->pendingNextServiceDateChanged());
  EXPECT_EQ(item->nextServiceDate(), std::nullopt);
  viewer->setEditing(false, false);
  EXPECT_FALSE(viewer->pendingNextServiceDateChanged()) << "the save consumed it";
  EXPECT_FALSE(item->dirty()) << (ui::ModalChoice::topmost() ? ui::ModalChoice::topmost()->title() : std::string("no alert"));
}

TEST_F(EquipmentViewerTest, EditingShowsThePhotoRowWithAnInsertControlAndTheDeleteButton) {
  auto item = stored("Fins");
  auto viewer = shownViewer(item);
  auto& table = *viewer->tableView();
  EXPECT_EQ(table.numberOfRowsInSection(Viewer::kPhotoSection), 0);
  EXPECT_FALSE(viewer->deleteButton()->isEnabled());
  viewer->setEditing(true, true);
  EXPECT_EQ(table.recordedUpdates().back(), "insert row 2.0 (top)");
  EXPECT_EQ(viewer->editingStyleForRowAtIndexPath(table, ui::IndexPath::forRow(0, Viewer::kPhotoSection)),
            ui::TableViewCellEditingStyle::Insert);
  EXPECT_TRUE(viewer->deleteButton()->isEnabled());
  item->setSerialNumber(std::string("   "));
  EXPECT_EQ(viewer->editingStyleForRowAtIndexPath(table, ui::IndexPath::forRow(Viewer::kSerialNumberRow, Viewer::kValuesSection)),
            ui::TableViewCellEditingStyle::Insert)
      << "a serial number of blanks counts as none";
  viewer->setEditing(false, true);
  EXPECT_EQ(table.recordedUpdates().back(), "delete row 2.0 (top)");
}

TEST_F(EquipmentViewerTest, ALongNameAndManufacturerWrapInATallerTitleRowWhileViewingAndEditing) {
  struct Case {
    const char* name;
    const char* manufacturer;
    bool grows;
  };
  const Case cases[] = {
      {"Fins", "Acme", false},
      {"Closed Circuit Rebreather with Backmount", "Deep Submersible Life Support Systems", true},
      {"Closed Circuit Rebreather with Backmount", "", true},
  };
  const auto title = ui::IndexPath::forRow(0, Viewer::kTitleSection);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto item = stored(c.name);
    item->setManufacturer(std::string(c.manufacturer));
    auto viewer = shownViewer(item);
    auto& table = *viewer->tableView();
    for (const bool editing : {false, true}) {
      SCOPED_TRACE(editing ? "editing" : "viewing");
      viewer->setEditing(editing, false);
      table.scrollToRowAtIndexPath(title, ui::TableViewScrollPosition::Top, false);
      window_->layoutIfNeeded();
      const double height = table.rectForRowAtIndexPath(title).height();
      if (c.grows) EXPECT_GT(height, 44);
      else EXPECT_EQ(height, 44);
      auto cell = table.cellForRowAtIndexPath(title);
      ASSERT_NE(cell, nullptr);
      EXPECT_GE(cell->textLabel()->frame().y(), 0);
      EXPECT_LE(cell->detailTextLabel()->frame().maxY(), cell->contentView()->bounds().height());
      for (const auto& finding : ui::checkLayout(*window_)) ADD_FAILURE() << ui::layoutFindingLine(finding);
    }
    viewer->setEditing(false, false);
  }
}

TEST_F(EquipmentViewerTest, ALongShopOrCommentGrowsItsRowWhereEditingNarrowsItAndAShortOneKeepsIt) {
  struct Case {
    int row;
    const char* value;
    bool growsViewing, growsEditing;
  };
  const Case cases[] = {
      {Viewer::kDiveShopRow, "Blue Reef", false, false},
      // Two lines while viewing; the editing controls break it into three.
      {Viewer::kDiveShopRow, "Blue Reef Divers Dahab", false, true},
      {Viewer::kDiveShopRow, "Poseidon Professional Technical Diving and Liveaboard Centre 2024", true, true},
      {Viewer::kCommentsRow, "Serviced", false, false},
      {Viewer::kCommentsRow, "Oxygen clean, serviced with new O-rings and a new first stage, ready for the next trip", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    auto item = stored("Regulator");
    if (c.row == Viewer::kDiveShopRow) item->setPurchasePlace(std::string(c.value));
    else item->setComments(std::string(c.value));
    auto viewer = shownViewer(item);
    auto& table = *viewer->tableView();
    for (const bool editing : {false, true}) {
      SCOPED_TRACE(editing ? "editing" : "viewing");
      viewer->setEditing(editing, false);
      const double height = shownValueRowHeight(*window_, table, ui::IndexPath::forRow(c.row, Viewer::kValuesSection));
      if (editing ? c.growsEditing : c.growsViewing) EXPECT_GT(height, 44);
      else EXPECT_EQ(height, 44);
    }
    viewer->setEditing(false, false);
  }
}

TEST_F(EquipmentViewerTest, ADeletionOfAnItemInUseIsRefusedWithItsDiveNumbers) {
  auto item = stored("Torch");
  insertDive("Number, UsedEquip", "3, '" + std::to_string(item->primaryKey()) + "'");
  insertDive("Number, UsedEquip", "9, '1," + std::to_string(item->primaryKey()) + "'");
  auto viewer = shownViewer(item);
  viewer->setEditing(true, false);
  ui::ModalChoice::clearPresentedForTesting();
  viewer->deleteEquipmentItem();
  auto alert = std::dynamic_pointer_cast<ui::AlertView>(ui::ModalChoice::topmost());
  ASSERT_NE(alert, nullptr);
  EXPECT_EQ(alert->title(), "Equipment item is in use.");
  EXPECT_NE(alert->message().find("2 dives (including: 3 and 9)"), std::string::npos) << alert->message();
  ASSERT_TRUE(DivesData::sharedLogbook().equipmentItems());
  EXPECT_EQ(DivesData::sharedLogbook().equipmentItems()->size(), 1u);
  ui::ModalChoice::clearPresentedForTesting();
}

}  // namespace
}  // namespace benthar::test

#include "support/TestImages.h"

namespace benthar::test {
namespace {

TEST_F(EquipmentViewerTest, APickedPhotoFitsThePhotoSizeAndAPickWithoutImageKeepsThePhoto) {
  ui::ImagePickerController::resetAvailabilityForTesting();
  auto item = stored("Mask");
  auto kept = makeImage(10, 10, [](int, int) { return 0xFF112233u; });
  item->setPhoto(kept);
  item->setHasPhoto(true);
  auto viewer = shownViewer(item);
  viewer->setEditing(true, false);
  viewer->tableView()->tapRow(ui::IndexPath::forRow(0, Viewer::kPhotoSection));
  auto* picker = ui::ImagePickerController::visiblePicker();
  ASSERT_NE(picker, nullptr) << "the library opens at once without a camera";
  EXPECT_TRUE(picker->allowsEditing());

  // Nothing usable comes back: the photo stays.
  ui::ImagePickerMediaInfo empty;
  viewer->didFinishPickingMediaWithInfo(*picker, empty);
  EXPECT_EQ(item->photo(), kept);
  EXPECT_TRUE(item->hasPhoto());

  const struct {
    const char* what;
    std::optional<graphics::Rect> crop;
    graphics::Size size;
  } cases[] = {
      {"the whole image", std::nullopt, {427, 320}},
      {"a crop", graphics::Rect{100, 100, 400, 300}, {427, 320}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ui::ImagePickerMediaInfo info;
    info.originalImage = makeImage(800, 600, [](int x, int) { return x < 400 ? 0xFFFF0000u : 0xFF0000FFu; });
    info.cropRect = c.crop;
    auto photo = Viewer::photoFromPick(info);
    ASSERT_NE(photo, nullptr);
    EXPECT_NEAR(photo->size().width, c.size.width, 1);
    EXPECT_NEAR(photo->size().height, c.size.height, 1);
  }
}

}  // namespace
}  // namespace benthar::test
