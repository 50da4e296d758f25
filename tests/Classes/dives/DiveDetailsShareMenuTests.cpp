// The pad dive page's Action menu: which options a dive and the device offer, what each index
// chooses, the share sheet, pickers and print panel it puts up, and the signature copy.
#include <gtest/gtest.h>

#include "DiveListTestSupport.h"
#include "Platform/capabilities/Capabilities.h"
#include "Platform/print/PrintInteractionController.h"
#include "Platform/ui/ActivityViewController.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/MenuController.h"
#include "Platform/ui/Pasteboard.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Responder.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "database/DiveItem.h"
#include "dives/DiveDetailsDetailViewController.h"
#include "dives/DiveDetailsShareMenu.h"
#include "dives/DivePrintPageRenderer.h"
#include "editors/SignatureView.h"
#include "support/TestImages.h"

namespace benthar::test {
namespace {

using Menu = DiveDetailsShareMenu;

class DiveDetailsShareMenuTest : public DiveListTest {
protected:
  void SetUp() override {
    DiveListTest::SetUp();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    ui::PrintInteractionController::resetForTesting();
    ui::MenuController::resetForTesting();
    capabilities::Capabilities device;
    device.camera = false;
    device.photoLibrary = true;
    device.printing = false;
    capabilities::Capabilities::setForTesting(device);
  }
  void TearDown() override {
    page_.reset();
    capabilities::Capabilities::setForTesting(std::nullopt);
    ui::PrintInteractionController::resetForTesting();
    DiveListTest::TearDown();
  }
  void allow(bool camera, bool library, bool printing) {
    capabilities::Capabilities device;
    device.camera = camera;
    device.photoLibrary = library;
    device.printing = printing;
    capabilities::Capabilities::setForTesting(device);
  }
  // The page on screen showing dive 1.
  DiveDetailsDetailViewController& showPage() {
    page_ = std::make_shared<DiveDetailsDetailViewController>();
    show(page_);
    auto* list = DivesData::sharedLogbook().diveList();
    EXPECT_TRUE(list && !list->empty());
    auto dive = (*list)[0];
    DivesData::sharedLogbook().loadBasicDataForDiveItem(*dive);
    page_->setDive(dive);
    page_->reloadDiveDetails();
    window_->layoutIfNeeded();
    return *page_;
  }
  std::shared_ptr<DiveDetailsDetailViewController> page_;
};

TEST_F(DiveDetailsShareMenuTest, MenuTagsToOptions) {
  struct Case {
    int tag, index, option;
  };
  const Case cases[] = {
      {1 + 4 + 8 + 32, 0, Menu::kWithoutPhoto}, {1 + 4 + 8 + 32, 1, Menu::kProfileImage}, {1 + 4 + 8 + 32, 2, Menu::kLibraryPhoto},
      {1 + 4 + 8 + 32, 3, Menu::kPrint},        {1 + 4 + 8 + 32, 4, 0},                    {63, 1, Menu::kSitePhoto},
      {63, 4, Menu::kCameraPhoto},              {63, 5, Menu::kPrint},                     {1 + 8, 1, Menu::kLibraryPhoto},
  };
  for (const auto& c : cases) EXPECT_EQ(Menu::optionForButton(c.tag, c.index), c.option) << c.tag << " " << c.index;
}

TEST_F(DiveDetailsShareMenuTest, TheMenuOffersWhatTheDiveAndTheDeviceHave) {
  insertDives(1);
  auto& page = showPage();
  page.actionButtonPressed();
  auto sheet = page.activeActionSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->title(), "Share dive details");
  EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"without Photo", "with Photo from Library"}));
  EXPECT_EQ(sheet->tag(), 1 + 8);
  // A second tap while it is up opens nothing.
  page.actionButtonPressed();
  EXPECT_EQ(page.activeActionSheet(), sheet);

  // Index 1 opens the library picker in a popover 10 ms later.
  ASSERT_TRUE(sheet->tapButtonAtIndex(1));
  EXPECT_FALSE(page.activeActionSheet());
  auto picker = page.shareMenu().imagePicker();
  ASSERT_TRUE(picker);
  EXPECT_TRUE(picker->allowsEditing());
  EXPECT_FALSE(page.popoverController()->isPopoverVisible());
  advance(0.01);
  EXPECT_TRUE(page.popoverController()->isPopoverVisible());
  EXPECT_EQ(page.popoverController()->contentViewController(), picker);
  // A pick without an edited image shares the text alone.
  page.shareMenu().didFinishPickingMediaWithInfo(*picker, ui::ImagePickerMediaInfo{makeImage(40, 30, [](int, int) { return 0xFF0000FFu; }), nullptr, {}});
  EXPECT_FALSE(page.popoverController()->isPopoverVisible() && page.popoverController()->contentViewController() == picker);
  advance(0.01);
  auto sharing = page.shareMenu().activityViewController();
  ASSERT_TRUE(sharing);
  EXPECT_EQ(sharing->activityItems().size(), 1u);
  EXPECT_TRUE(sharing->isExcluded(ui::ActivityTypePrint));
  EXPECT_TRUE(sharing->isExcluded(ui::ActivityTypeAssignToContact));
  EXPECT_EQ(page.popoverController()->contentViewController(), sharing);
  EXPECT_TRUE(page.popoverController()->isPopoverVisible());
  auto sent = sharing->performActivity(ui::ActivityTypeMail);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(std::any_cast<std::string>(sent[0]), "Logged dive 1 for 40 min at 41 ft.");
}

TEST_F(DiveDetailsShareMenuTest, AllSixOptionsAndWhatTheyChoose) {
  insertDives(1);
  exec("INSERT INTO Place (ID, Place, Map) VALUES (1, 'Reef', X'89504E47')");
  exec("UPDATE Logbook SET PlaceID = 1");
  allow(true, true, true);
  auto& page = showPage();
  page.dive()->setHasProfile(true);
  page.actionButtonPressed();
  auto sheet = page.activeActionSheet();
  ASSERT_TRUE(sheet);
  ASSERT_EQ(sheet->numberOfButtons(), 6) << ::testing::PrintToString(sheet->buttonTitles());
  EXPECT_EQ(sheet->tag(), 63);
  EXPECT_EQ(sheet->buttonTitleAtIndex(5), "or Print Dive");

  // The profile picture: 480 × 271, shared with the text.
  sheet->tapButtonAtIndex(2);
  auto sharing = page.shareMenu().activityViewController();
  ASSERT_TRUE(sharing);
  ASSERT_EQ(sharing->activityItems().size(), 2u);
  auto image = std::any_cast<std::shared_ptr<graphics::Image>>(sharing->activityItems()[1]);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->size(), (graphics::Size{480, 271}));

  // The camera is presented full screen, 10 ms later.
  page.actionButtonPressed();
  page.activeActionSheet()->tapButtonAtIndex(4);
  auto camera = page.shareMenu().imagePicker();
  ASSERT_TRUE(camera);
  EXPECT_EQ(camera->sourceType(), ui::ImagePickerSourceType::Camera);
  EXPECT_FALSE(page.presentedViewController());
  advance(0.01);
  EXPECT_EQ(page.presentedViewController().get(), camera.get());
  camera->cancel();
  EXPECT_FALSE(page.presentedViewController());

  // Printing: the shared panel with the page range on, 10 ms later, from the Action button.
  page.actionButtonPressed();
  page.activeActionSheet()->tapButtonAtIndex(5);
  auto& printer = ui::PrintInteractionController::sharedPrintController();
  EXPECT_TRUE(printer.showsPageRange());
  EXPECT_FALSE(printer.isPresented());
  advance(0.01);
  EXPECT_TRUE(printer.isPresented());
  EXPECT_EQ(printer.presentedFromItem(), page.actionButton());
  auto renderer = std::dynamic_pointer_cast<DivePrintPageRenderer>(printer.printPageRenderer());
  ASSERT_TRUE(renderer);
  EXPECT_EQ(renderer->dives().front(), page.dive());
  EXPECT_EQ(printer.printInfo()->jobName, ": Dive Number 1");
}

TEST_F(DiveDetailsShareMenuTest, TheSignatureIsCopiedOnlyWhenItIsASignature) {
  insertDives(1);
  exec("UPDATE Logbook SET Signature = '0A0A140A'");
  auto& page = showPage();
  auto signature = page.signatureView();
  ASSERT_TRUE(signature);
  ASSERT_EQ(signature->signature(), "0A0A140A");
  ASSERT_TRUE(ui::LongPressGestureRecognizer::touchHeld(*signature));
  auto& menu = ui::MenuController::sharedMenuController();
  EXPECT_EQ(menu.visibleActions(), std::vector<std::string>{"Copy"});
  EXPECT_EQ(menu.targetView(), signature);
  EXPECT_EQ(menu.targetRect().size, (graphics::Size{1, 1}));
  ASSERT_TRUE(menu.tapAction("Copy"));
  auto data = ui::Pasteboard::generalPasteboard().dataForPasteboardType(Menu::kSignaturePasteboardType);
  ASSERT_TRUE(data);
  EXPECT_EQ(std::string(data->begin(), data->end()), "0A0A140A");

  // Seven characters are no signature: nothing to copy.
  signature->setSignature("0A0A140");
  ASSERT_TRUE(ui::LongPressGestureRecognizer::touchHeld(*signature));
  EXPECT_TRUE(menu.visibleActions().empty());
}

TEST_F(DiveDetailsShareMenuTest, TheContactCardActsOnlyOutOfEditMode) {
  insertDives(1);
  auto& page = showPage();
  EXPECT_TRUE(page.shareMenu().shouldPerformDefaultActionForPerson());
  page.setEditing(true, false);
  EXPECT_FALSE(page.shareMenu().shouldPerformDefaultActionForPerson());
}

}  // namespace
}  // namespace benthar::test
