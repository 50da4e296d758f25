// The iPad equipment pane: its fields, the editors it opens from them, what it keeps in memory
// until Done and what it stores then.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "Classes/editors/EditorSupport.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SplitViewController.h"
#include "Platform/ui/TextField.h"
#include "database/DivesData.h"
#include "database/LogbookDB.h"
#include "editors/NameEditorController.h"
#include "editors/ServiceDateEditorController.h"
#include "equipment/EquipmentDetailViewController.h"
#include "app/BentharAppDelegate_iPad.h"
#include "shell/DropShadowLabel.h"
#include "shell/SettingsNotifications.h"
#include "support/PaneLayout.h"

namespace benthar::test {
namespace {

using Pane = EquipmentDetailViewController;

// The application's delegate, counting the recounts of the reminders it is asked for.
class CountingDelegate : public BentharAppDelegate_iPad {
public:
  int recounts = 0;
  void updateApplicationAndTabBarBadge() override { ++recounts; }
};

class EquipmentPaneTest : public EditorTest {
protected:
  void SetUp() override {
    EditorTest::SetUp();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    ui::ImagePickerController::resetAvailabilityForTesting();
  }
  void TearDown() override {
    ui::ModalChoice::clearPresentedForTesting();
    pane_.reset();
    ui::ImagePickerController::resetAvailabilityForTesting();
    EditorTest::TearDown();
  }
  std::shared_ptr<EquipmentItem> stored(const std::string& name) {
    auto item = std::make_shared<EquipmentItem>();
    item->setName(name);
    EXPECT_TRUE(DivesData::sharedLogbook().updateEquipmentItem(item));
    return item;
  }
  // The pane on screen with `item`, as the list shows it.
  Pane& shown(const std::shared_ptr<EquipmentItem>& item) {
    pane_ = std::make_shared<Pane>();
    pane_->setEquipmentItem(item);
    show(pane_);
    window_->layoutIfNeeded();
    return *pane_;
  }
  // Taps a field label and waits for its editor; answers the editor in the popover.
  std::shared_ptr<ui::ViewController> open(DropShadowLabel& label) {
    for (const auto& r : ui::TapGestureRecognizer::recognizersOfView(label)) r->fire();
    dispatch::RunLoop::main().advance(DetailPaneController::kEditorDelay);
    auto popover = pane_->popoverController();
    if (!popover || !popover->isPopoverVisible()) return nullptr;
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(popover->contentViewController());
    return nav ? nav->viewControllers().front() : nullptr;
  }
  std::string column(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    std::string out = "<none>";
    if (sqlite3_prepare_v2(LogbookDB::commonLogbookDatabaseHandle(), sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
      const unsigned char* t = sqlite3_column_text(stmt, 0);
      out = t ? reinterpret_cast<const char*>(t) : "<null>";
    }
    sqlite3_finalize(stmt);
    return out;
  }
  std::shared_ptr<Pane> pane_;
};

// An item's long name, maker and place of purchase take the lines they need, in both
// orientations and in edit mode (where the name fields show them whole on their line): the maker
// and its field move down below the name, the rows below the place of purchase move down, and
// nothing overlaps. A short item keeps the pane as built.
TEST_F(EquipmentPaneTest, LongTextsTakeTheirLinesAndWhatLiesBelowMovesDown) {
  ui::FontStackMetrics::install();
  auto item = stored("Closed Circuit Rebreather with Backmount");
  item->setManufacturer(std::string("Deep Submersible Life Support Systems"));
  item->setPurchasePlace(std::string("Poseidon Professional Technical Diving"));
  item->setSerialNumber(std::string("SN-2024-0012345-ABCDEF"));
  pane_ = std::make_shared<Pane>();
  auto split = std::make_shared<ui::SplitViewController>();
  split->setViewControllers({std::make_shared<ui::ViewController>(), pane_});
  show(split);
  pane_->setEquipmentItem(item);
  pane_->reloadEquipmentItemDetails();
  auto& app = ui::Application::sharedApplication();
  for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
    app.rotateTo(orientation);
    for (bool editing : {false, true}) {
      pane_->setPaneEditing(editing);
      const std::string where = std::string(orientation == ui::InterfaceOrientation::Portrait ? "portrait" : "landscape") +
                                (editing ? ", editing" : "");
      EXPECT_EQ(cutsAndOverlaps(*window_, where), std::vector<std::string>{});
      EXPECT_EQ(overlappingSubviews(*pane_->contentView()), std::vector<std::string>{}) << where;
      EXPECT_GT(pane_->equipmentItemName()->frame().height(), 36) << where;
      EXPECT_GE(pane_->manufacturerName()->frame().y(), pane_->equipmentItemName()->frame().maxY()) << where;
      EXPECT_EQ(pane_->editManufacturerName()->frame().y(), pane_->manufacturerName()->frame().y()) << where;
      EXPECT_EQ(pane_->editEquipmentItemName()->frame().y(), pane_->equipmentItemName()->frame().y()) << where;
      EXPECT_GE(pane_->shippingWeight()->frame().y(), pane_->purchasePlace()->frame().maxY()) << where;
    }
  }
  pane_->setPaneEditing(false);
  pane_->setEquipmentItem(stored("Fins"));
  pane_->reloadEquipmentItemDetails();
  EXPECT_EQ(pane_->equipmentItemName()->frame().height(), 36);
  EXPECT_EQ(pane_->manufacturerName()->frame().y(), 100);
  EXPECT_EQ(pane_->purchasePlace()->frame().height(), 30);
  EXPECT_EQ(pane_->shippingWeight()->frame().y(), pane_->purchasePlace()->frame().maxY() + 10);
}

TEST_F(EquipmentPaneTest, TheWeightFollowsTheUnitSettingWhileShown) {
  auto& defaults = foundation::UserDefaults::standard();
  defaults.setBool("MetricSystem?", true);
  auto item = stored("Tank");
  item->setWeight(12.5);
  auto& pane = shown(item);
  EXPECT_EQ(pane.shippingWeight()->text(), "12.5 kg");
  defaults.setBool("MetricSystem?", false);
  foundation::NotificationCenter::defaultCenter().post(MeasurementSystemChangedNotification, nullptr);
  EXPECT_EQ(pane.shippingWeight()->text(), "28 lbs");
  item->setWeight(10);
  pane.reloadEquipmentItemDetails();
  EXPECT_EQ(pane.shippingWeight()->text(), "22 lbs");
}

TEST_F(EquipmentPaneTest, AFieldOpensItsEditorOnlyWhileEditingAndATapOutsideKeepsTheValue) {
  auto item = stored("Computer");
  item->setSerialNumber(std::string("   "));
  ASSERT_TRUE(DivesData::sharedLogbook().updateEquipmentItem(item));
  const std::string key = std::to_string(item->primaryKey());
  const std::string before = column("SELECT Serial FROM Equipment WHERE ID = " + key);
  auto& pane = shown(item);
  EXPECT_EQ(open(*pane.serialNumber()), nullptr) << "nothing opens outside editing";

  pane.setPaneEditing(true);
  auto editor = std::dynamic_pointer_cast<NameEditorController>(open(*pane.serialNumber()));
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->title(), "New Serial Number") << "a serial number of blanks counts as none";
  EXPECT_TRUE(pane.serialNumber()->selected());
  ASSERT_TRUE(pane.popoverController()->tapOutside());
  EXPECT_FALSE(pane.serialNumber()->selected());
  EXPECT_EQ(item->serialNumber(), std::optional<std::string>("   "));

  // Save puts the value into the item and the label, not yet into the logbook.
  editor = std::dynamic_pointer_cast<NameEditorController>(open(*pane.serialNumber()));
  ASSERT_NE(editor, nullptr);
  editor->setUpdatedName(std::string("SN-77"));
  pane.updateSerialNumber(*editor);
  EXPECT_FALSE(pane.popoverController()->isPopoverVisible());
  EXPECT_EQ(pane.serialNumber()->text(), "SN-77");
  EXPECT_EQ(column("SELECT Serial FROM Equipment WHERE ID = " + key), before);
  ASSERT_TRUE(pane.doneButton()->tap());
  EXPECT_EQ(column("SELECT Serial FROM Equipment WHERE ID = " + key), "SN-77") << "Done stores it";
}

TEST_F(EquipmentPaneTest, OnlyAChangedNextServiceDateAsksForARecountOnDone) {
  auto item = stored("Regulator");
  const foundation::Date first{86400.0 * 20000}, second{86400.0 * 20100};
  item->setNextServiceDate(first);
  ASSERT_TRUE(DivesData::sharedLogbook().updateEquipmentItem(item));
  auto delegate = std::make_shared<CountingDelegate>();
  ui::Application::sharedApplication().setDelegate(delegate);
  auto& pane = shown(item);
  pane.setPaneEditing(true);
  auto editor = std::dynamic_pointer_cast<ServiceDateEditorController>(open(*pane.nextServiceDate()));
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(pane.lastServiceDate()->selected()) << "both dates are highlighted";
  EXPECT_TRUE(pane.nextServiceDate()->selected());

  editor->setFirstDate(second);
  editor->setSecondDate(first);
  pane.updateServiceDates(*editor);
  EXPECT_FALSE(pane.pendingNextServiceDateChanged()) << "only the last service date changed";
  editor->setSecondDate(second);
  pane.updateServiceDates(*editor);
  EXPECT_TRUE(pane.pendingNextServiceDateChanged());
  editor->setSecondDate(first);
  pane.updateServiceDates(*editor);
  EXPECT_FALSE(pane.pendingNextServiceDateChanged()) << "a date set back leaves nothing to recount";
  editor->setSecondDate(std::nullopt);
  pane.updateServiceDates(*editor);
  EXPECT_TRUE(pane.pendingNextServiceDateChanged());
  EXPECT_EQ(pane.nextServiceDate()->text(), "Set the next service date") << "an empty field shows its placeholder while editing";
  EXPECT_EQ(delegate->recounts, 0) << "nothing before Done";
  pane.setPaneEditing(false);
  EXPECT_FALSE(pane.pendingNextServiceDateChanged()) << "Done consumed it";
  EXPECT_EQ(delegate->recounts, 1);
  pane.setPaneEditing(true);
  editor->setFirstDate(first);
  pane.updateServiceDates(*editor);
  pane.setPaneEditing(false);
  EXPECT_EQ(delegate->recounts, 1) << "a changed last service date recounts nothing";
  EXPECT_EQ(column("SELECT DateRN IS NULL FROM Equipment WHERE ID = " + std::to_string(item->primaryKey())), "1");
}

TEST_F(EquipmentPaneTest, ClearButtonsEmptyTheirFieldsAndTheSwitchWorksOnlyWhileEditing) {
  auto item = stored("Fins");
  item->setOxygenServiceDate(foundation::Date{86400.0 * 20000});
  item->setPurchaseDate(foundation::Date{86400.0 * 19000});
  item->setWeight(2);
  ASSERT_TRUE(DivesData::sharedLogbook().updateEquipmentItem(item));
  auto& pane = shown(item);
  EXPECT_FALSE(pane.inactiveSwitch()->isEnabled());
  EXPECT_TRUE(pane.inactiveSwitch()->isOn());
  EXPECT_TRUE(!pane.oxygenServiceDate()->clearButton() || pane.oxygenServiceDate()->clearButton()->isHidden());

  pane.setPaneEditing(true);
  EXPECT_TRUE(pane.inactiveSwitch()->isEnabled());
  for (const auto& label : {pane.oxygenServiceDate(), pane.purchaseDate(), pane.shippingWeight()}) {
    ASSERT_NE(label->clearButton(), nullptr);
    EXPECT_FALSE(label->clearButton()->isHidden());
    label->clearButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_NE(label->text(), "") << "an empty label shows its placeholder while editing";
    EXPECT_TRUE(label->clearButton()->isHidden());
  }
  EXPECT_EQ(pane.popoverController(), nullptr) << "no popover is involved";
  EXPECT_EQ(item->oxygenServiceDate(), std::nullopt);
  EXPECT_EQ(item->purchaseDate(), std::nullopt);
  EXPECT_EQ(item->weight(), std::nullopt);
  pane.inactiveSwitch()->tap();
  EXPECT_TRUE(item->inactive());
  pane.setPaneEditing(false);
  EXPECT_FALSE(pane.inactiveSwitch()->isEnabled());
  EXPECT_EQ(pane.oxygenServiceDate()->text(), "");
  EXPECT_EQ(column("SELECT (O2ServiceDate IS NULL) || (DateP IS NULL) || (Weight IS NULL) || Inactive FROM Equipment WHERE ID = " +
                   std::to_string(item->primaryKey())),
            "1111");
}

TEST_F(EquipmentPaneTest, APriceThatReadsAsNoNumberKeepsTheStoredPrice) {
  auto item = stored("Computer");
  item->setPurchasePrice(249.5);
  auto& pane = shown(item);
  pane.setPaneEditing(true);
  NameEditorController editor;
  const std::pair<std::optional<std::string>, std::optional<double>> cases[] = {
      {std::string("12x"), 249.5}, {std::string("99.5"), 99.5}, {std::string(""), std::nullopt}};
  for (const auto& [text, price] : cases) {
    SCOPED_TRACE(text.value_or("<none>"));
    editor.setUpdatedName(text);
    pane.updatePurchasePrice(editor);
    EXPECT_EQ(item->purchasePrice(), price);
  }
  EXPECT_EQ(pane.purchasePrice()->text(), "Add the purchase price") << "no price, the placeholder";
  pane.setPaneEditing(false);
  EXPECT_EQ(pane.purchasePrice()->text(), "");
}

TEST_F(EquipmentPaneTest, TheNameFieldsReplaceTheLabelsWhileEditingAndHandTheirTextOver) {
  auto item = stored("Mask");
  auto& pane = shown(item);
  EXPECT_FALSE(pane.editEquipmentItemName()->tap()) << "no typing outside editing";
  pane.setPaneEditing(true);
  EXPECT_EQ(pane.editEquipmentItemName()->alpha(), 1);
  EXPECT_EQ(pane.equipmentItemName()->alpha(), 0);
  ASSERT_TRUE(pane.editManufacturerName()->tap());
  pane.editManufacturerName()->typeText("Seal");
  ASSERT_TRUE(pane.commentsView()->tap());
  pane.commentsView()->typeText("Low volume");
  pane.setPaneEditing(false);
  EXPECT_EQ(item->manufacturer(), std::optional<std::string>("Seal"));
  EXPECT_EQ(pane.manufacturerName()->text(), "Seal");
  EXPECT_EQ(item->comments(), std::optional<std::string>("Low volume"));
  EXPECT_EQ(column("SELECT Manufacturer || '/' || Comments FROM Equipment WHERE ID = " + std::to_string(item->primaryKey())), "Seal/Low volume");
}

TEST_F(EquipmentPaneTest, AChangeElsewhereReplacesTheShownItemAndClosesTheCamera) {
  ui::ImagePickerController::setCameraAvailable(true);
  auto item = stored("Torch");
  auto other = stored("Knife");
  auto& pane = shown(item);
  pane.setPaneEditing(true);
  pane.presentImagePickerWithSourceType(ui::ImagePickerSourceType::Camera, false);
  dispatch::RunLoop::main().advance(DetailPaneController::kPresentationDelay);
  ASSERT_NE(pane.presentedViewController(), nullptr);

  auto& center = foundation::NotificationCenter::defaultCenter();
  center.post(EquipmentItemChangedNotification, other);
  EXPECT_NE(pane.presentedViewController(), nullptr) << "another item's change leaves the pane alone";
  EXPECT_TRUE(pane.paneEditing());

  auto fresh = std::make_shared<EquipmentItem>(item->primaryKey());
  fresh->setName(std::string("Dive torch"));
  center.post(EquipmentItemChangedNotification, fresh);
  EXPECT_EQ(pane.presentedViewController(), nullptr);
  EXPECT_FALSE(pane.takingPhotoInModalView());
  EXPECT_FALSE(pane.paneEditing());
  EXPECT_EQ(pane.equipmentItem(), fresh);
  EXPECT_EQ(pane.equipmentItemName()->text(), "Dive torch");
}

TEST_F(EquipmentPaneTest, WithoutAnItemThePaneShowsItsPlaceholders) {
  auto& pane = shown(nullptr);
  EXPECT_FALSE(pane.noRecordView()->isHidden());
  EXPECT_TRUE(pane.scrollView()->isHidden());
  const auto& items = pane.toolbar()->items();
  EXPECT_NE(std::find(items.begin(), items.end(), pane.noEditButton()), items.end());
  EXPECT_NE(std::find(items.begin(), items.end(), pane.noDeleteButton()), items.end());
}

TEST_F(EquipmentPaneTest, AFailedStoreIsTold) {
  auto item = stored("Hood");
  auto& pane = shown(item);
  pane.setPaneEditing(true);
  item->setSerialNumber(std::string("H-1"));
  ASSERT_EQ(sqlite3_exec(LogbookDB::commonLogbookDatabaseHandle(), "DROP TABLE Equipment", nullptr, nullptr, nullptr), SQLITE_OK);
  ui::ModalChoice::clearPresentedForTesting();
  pane.setPaneEditing(false);
  ASSERT_NE(ui::ModalChoice::topmost(), nullptr);
  EXPECT_EQ(ui::ModalChoice::topmost()->title(), "Equipment Not Saved");
  EXPECT_TRUE(item->dirty()) << "the changes stay for the next save";
}

}  // namespace
}  // namespace benthar::test
