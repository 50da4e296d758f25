#include <gtest/gtest.h>

#include "Classes/personal/PersonalScreenTestSupport.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "personal/CertificationViewer.h"

namespace benthar::test {
namespace {

class CertificationViewerPadTest : public PersonalScreenTest {
protected:
  void SetUp() override {
    PersonalScreenTest::SetUp();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    sources(true, true);
  }
  void openEditing() {
    viewer = std::make_shared<CertificationViewer>(ui::TableViewStyle::Grouped);
    viewer->setCertificationItem(storeCertification("Rescue"));
    viewer->setEditMode(true);
    nav = showInNavigation(viewer);
    runUntilIdle();
  }
  std::shared_ptr<CertificationViewer> viewer;
  std::shared_ptr<BNNavigationController> nav;
};

TEST_F(CertificationViewerPadTest, SheetButtonsOpenTheirPickersTenMillisecondsLater) {
  struct Case {
    int button;
    ui::ImagePickerSourceType source;
    bool editing;
  };
  for (Case c : {Case{0, ui::ImagePickerSourceType::Camera, false}, Case{1, ui::ImagePickerSourceType::Camera, true},
                 Case{2, ui::ImagePickerSourceType::PhotoLibrary, true}}) {
    ui::ModalChoice::clearPresentedForTesting();
    openEditing();
    viewer->tableView()->tapRow(ui::IndexPath::forRow(1, 1));
    auto sheet = topSheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->buttonTitles(),
              (std::vector<std::string>{"Take Photo", "Take Photo and Edit", "Choose Existing Photo", "Cancel"}));
    EXPECT_EQ(viewer->pickingImage(), 1);
    sheet->tapButtonAtIndex(c.button);
    EXPECT_FALSE(viewer->presentedViewController());
    advance(0.01);
    runUntilIdle();
    std::shared_ptr<ui::ImagePickerController> picker;
    if (c.source == ui::ImagePickerSourceType::Camera) {
      picker = std::dynamic_pointer_cast<ui::ImagePickerController>(viewer->presentedViewController());
      ASSERT_TRUE(picker) << c.button;
      EXPECT_EQ(picker->modalPresentationStyle(), ui::ModalPresentationStyle::FullScreen);
    } else {
      ASSERT_TRUE(viewer->popoverController());
      EXPECT_TRUE(viewer->popoverController()->isPopoverVisible());
      picker = std::dynamic_pointer_cast<ui::ImagePickerController>(viewer->popoverController()->contentViewController());
      ASSERT_TRUE(picker);
    }
    EXPECT_EQ(picker->sourceType(), c.source);
    EXPECT_EQ(picker->allowsEditing(), c.editing) << c.button;
    picker->cancel();
    runUntilIdle();
    EXPECT_EQ(viewer->pickingImage(), -1);
    EXPECT_FALSE(viewer->presentedViewController());
    if (viewer->popoverController()) {
      EXPECT_FALSE(viewer->popoverController()->isPopoverVisible());
    }
  }
}

TEST_F(CertificationViewerPadTest, ASheetAnswerAfterTheRowWasResetOpensNothing) {
  openEditing();
  viewer->tableView()->tapRow(ui::IndexPath::forRow(0, 1));
  auto sheet = topSheet();
  ASSERT_TRUE(sheet);
  sheet->tapButtonAtIndex(sheet->cancelButtonIndex());
  EXPECT_EQ(viewer->pickingImage(), -1);
  viewer->clickedButtonAtIndex(*sheet, 2);
  advance(0.01);
  runUntilIdle();
  EXPECT_FALSE(viewer->presentedViewController());
  EXPECT_FALSE(viewer->popoverController());
}

}  // namespace
}  // namespace benthar::test
