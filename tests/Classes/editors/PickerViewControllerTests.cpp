#include "editors/PickerViewController.h"

#include <gtest/gtest.h>

#include "Classes/editors/EditorTestSupport.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/Device.h"
#include "shell/BNTableViewCell.h"

using namespace benthar::test;

namespace {

class PickerViewControllerTest : public EditorTest {};

TEST_F(PickerViewControllerTest, ValueCellFollowsTheCellStringAtOnce) {
  auto editor = std::make_shared<PickerViewController>();
  show(std::make_shared<ui::NavigationController>(editor));
  runUntilIdle();
  EXPECT_EQ(editor->thePickerView()->numberOfComponents(), 1);
  EXPECT_EQ(editor->tableView()->numberOfRowsInSection(0), 1);
  auto cell = std::dynamic_pointer_cast<BNTableViewCell>(editor->tableView()->cellForRowAtIndexPath(ui::IndexPath{0, 0}));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->reuseIdentifier(), "PickerViewCell");
  EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None);
  EXPECT_EQ(cell->mainTextColor(), ui::Color::fromRGB255(50, 79, 133));
  EXPECT_EQ(cell->mainText(), "");

  editor->setCellString("12.5 m");
  editor->setCellAccessibilityString("12.5 metres");
  EXPECT_EQ(cell->mainText(), "12.5 m");
  EXPECT_EQ(cell->accessibilityLabel(), "12.5 metres");
  editor->setCellString(std::nullopt);
  EXPECT_EQ(cell->mainText(), "");

  // The base's own Save and Cancel send nothing and do not fail.
  ASSERT_NE(editor->navigationItem()->leftBarButtonItem(), nullptr);
  EXPECT_EQ(editor->navigationItem()->leftBarButtonItem()->systemItem(), ui::BarButtonSystemItem::Cancel);
  EXPECT_EQ(editor->navigationItem()->rightBarButtonItem()->systemItem(), ui::BarButtonSystemItem::Save);
  tapSave(*editor);
  tapCancel(*editor);
}

TEST_F(PickerViewControllerTest, WheelsKeepToTheBottomInEitherOrientation) {
  auto editor = std::make_shared<PickerViewController>();
  show(std::make_shared<ui::NavigationController>(editor));
  runUntilIdle();
  auto check = [&](double pickerHeight) {
    ui::Rect bounds = editor->view()->bounds();
    ui::Rect picker = editor->thePickerView()->frame();
    EXPECT_DOUBLE_EQ(picker.height(), pickerHeight);
    EXPECT_DOUBLE_EQ(picker.maxY(), bounds.height());
    EXPECT_DOUBLE_EQ(editor->tableView()->frame().maxY(), picker.y());
  };
  check(ui::PickerView::kHeight);
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::LandscapeLeft));
  runUntilIdle();
  check(PickerViewController::kLandscapePhonePickerHeight);
  ASSERT_TRUE(ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::Portrait));
  runUntilIdle();
  check(ui::PickerView::kHeight);
}

}  // namespace
