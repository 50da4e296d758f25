#include <gtest/gtest.h>

#include "Classes/personal/PersonalScreenTestSupport.h"
#include "Platform/ui/NavigationController.h"
#include "editors/NameEditorController.h"
#include "personal/CertificationViewer.h"
#include "support/TestImages.h"

namespace benthar::test {
namespace {

struct ViewerCaller {
  int calls = 0;
  std::shared_ptr<CertificationItem> lastItem;
  void done(CertificationViewer& v) {
    ++calls;
    lastItem = v.certificationItem();
  }
};

class CertificationViewerTest : public PersonalScreenTest {
protected:
  std::shared_ptr<CertificationViewer> openViewer(std::shared_ptr<CertificationItem> item, bool add, bool edit) {
    viewer = std::make_shared<CertificationViewer>(ui::TableViewStyle::Grouped);
    viewer->setCertificationItem(std::move(item));
    viewer->setTarget(caller, &ViewerCaller::done);
    viewer->setAddMode(add);
    viewer->setEditMode(edit);
    nav = showInNavigation(viewer);
    runUntilIdle();
    return viewer;
  }
  std::shared_ptr<ui::BarButtonItem> right() { return viewer->navigationItem()->rightBarButtonItem(); }
  std::shared_ptr<ViewerCaller> caller = std::make_shared<ViewerCaller>();
  std::shared_ptr<CertificationViewer> viewer;
  std::shared_ptr<BNNavigationController> nav;
};

TEST_F(CertificationViewerTest, OnlyABackPictureInViewModeThenBothRowsInEditMode) {
  auto c = storeCertification("Rescue");
  c->setImage2(makeImage(40, 30, [](int, int) { return opaque(0, 0, 200); }));
  c->setHasImage2(true);
  ASSERT_TRUE(PersonalData::sharedPersonalData().updateCertificationItem(c));
  openViewer(c, false, false);
  auto table = viewer->tableView();
  EXPECT_EQ(viewer->title(), "Certification Info");
  ASSERT_EQ(table->numberOfRowsInSection(1), 1);
  EXPECT_EQ(viewer->currentImageRowList(), std::vector<int>{1});
  EXPECT_EQ(viewer->deleteButton()->alpha(), 0);
  EXPECT_FALSE(viewer->deleteButton()->isEnabled());

  viewer->setEditing(true, false);
  EXPECT_EQ(table->numberOfRowsInSection(1), 2);
  EXPECT_EQ(viewer->currentImageRowList(), (std::vector<int>{0, 1}));
  EXPECT_TRUE(viewer->deleteButton()->isEnabled());
  EXPECT_EQ(viewer->editingStyleForRowAtIndexPath(*table, ui::IndexPath::forRow(0, 1)), ui::TableViewCellEditingStyle::Insert);
  EXPECT_EQ(viewer->editingStyleForRowAtIndexPath(*table, ui::IndexPath::forRow(1, 1)), ui::TableViewCellEditingStyle::Delete);

  viewer->setEditing(false, false);
  EXPECT_EQ(table->numberOfRowsInSection(1), 1);
}

TEST_F(CertificationViewerTest, AddModeSavesOnlyANamedCertificationAndCancelDropsIt) {
  auto fresh = std::make_shared<CertificationItem>();
  openViewer(fresh, true, true);
  EXPECT_EQ(viewer->title(), "Add Certification");
  EXPECT_FALSE(viewer->deleteButton());
  ASSERT_TRUE(right());
  EXPECT_FALSE(right()->isEnabled());
  EXPECT_EQ(viewer->tableView()->numberOfRowsInSection(1), 2);
  viewer->cancelClicked();
  EXPECT_EQ(caller->calls, 1);
  EXPECT_FALSE(caller->lastItem);
  EXPECT_FALSE(viewer->certificationItem());
  auto stored = PersonalData::sharedPersonalData().certificationItems();
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->empty());
  EXPECT_LT(fresh->primaryKey(), 0);
}

TEST_F(CertificationViewerTest, ClearingStylesAndTheAgencyWrittenOnDone) {
  auto c = storeCertification("Rescue", "Agency X", 14000);
  openViewer(c, false, true);
  EXPECT_EQ(viewer->title(), "Edit Certification");
  auto table = viewer->tableView();
  using S = ui::TableViewCellEditingStyle;
  struct Case {
    int row;
    S style;
  };
  for (Case k : {Case{0, S::None}, Case{1, S::Delete}, Case{2, S::Delete}, Case{3, S::Insert}, Case{4, S::Insert}})
    EXPECT_EQ(viewer->editingStyleForRowAtIndexPath(*table, ui::IndexPath::forRow(k.row, 0)), k.style) << k.row;
  ASSERT_TRUE(table->commitEditingForRow(ui::IndexPath::forRow(1, 0)));
  EXPECT_EQ(c->organization(), "");
  // Nothing is written before Done.
  EXPECT_EQ(storedCertificationNamed("Rescue")->organization(), "Agency X");
  viewer->doneClicked();
  EXPECT_EQ(caller->calls, 1);
  EXPECT_EQ(storedCertificationNamed("Rescue")->organization(), "");
}

TEST_F(CertificationViewerTest, PickedCardPictureIsBoundedKeptOnAnEmptyPickAndNotWrittenUntilDone) {
  sources(false, true);
  auto c = storeCertification("Rescue");
  openViewer(c, false, true);
  viewer->tableView()->tapRow(ui::IndexPath::forRow(0, 1));
  runUntilIdle();
  auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(nav->presentedViewController());
  ASSERT_TRUE(picker);
  EXPECT_FALSE(picker->allowsEditing());
  EXPECT_EQ(viewer->pickingImage(), 0);
  picker->pickImage(makeImage(860, 640, [](int, int) { return opaque(1, 1, 1); }));
  runUntilIdle();
  EXPECT_FALSE(nav->presentedViewController());
  EXPECT_EQ(viewer->pickingImage(), -1);
  ASSERT_TRUE(c->image1());
  EXPECT_EQ(c->image1()->size(), (graphics::Size{430, 320}));
  EXPECT_FALSE(storedCertificationNamed("Rescue")->hasImage1());

  auto kept = c->image1();
  viewer->tableView()->tapRow(ui::IndexPath::forRow(0, 1));
  runUntilIdle();
  picker = std::dynamic_pointer_cast<ui::ImagePickerController>(nav->presentedViewController());
  ASSERT_TRUE(picker);
  picker->pickImage(nullptr);
  runUntilIdle();
  EXPECT_FALSE(nav->presentedViewController());
  EXPECT_EQ(viewer->pickingImage(), -1);
  EXPECT_EQ(c->image1(), kept);
  EXPECT_TRUE(c->hasImage1());

  viewer->doneClicked();
  EXPECT_TRUE(storedCertificationNamed("Rescue")->hasImage1());
}

TEST_F(CertificationViewerTest, ViewModeChangeThroughAnEditorSendsTheActionOnEachDisappearing) {
  auto c = storeCertification("Rescue");
  openViewer(c, false, false);
  viewer->viewWillDisappear(false);
  EXPECT_EQ(caller->calls, 0);
  viewer->setEditing(true, false);
  ASSERT_TRUE(viewer->tableView()->tapRow(ui::IndexPath::forRow(1, 0)));
  runUntilIdle();
  auto presented = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
  ASSERT_TRUE(presented);
  auto editor = std::dynamic_pointer_cast<NameEditorController>(presented->topViewController());
  ASSERT_TRUE(editor);
  EXPECT_TRUE(editor->allowEmptyName());
  editor->setUpdatedName("Agency Y");
  viewer->updateOrganization(*editor);
  runUntilIdle();
  EXPECT_FALSE(nav->presentedViewController());
  EXPECT_TRUE(viewer->certificationItemChanged());
  viewer->viewWillDisappear(false);
  viewer->viewWillDisappear(false);
  EXPECT_EQ(caller->calls, 2);
  // Leaving edit mode writes.
  viewer->setEditing(false, false);
  EXPECT_EQ(storedCertificationNamed("Rescue")->organization(), "Agency Y");
}

TEST_F(CertificationViewerTest, RemovalFromTheStackWritesOnlyWhileEditingWithoutATarget) {
  struct Case {
    bool target, editing;
    std::string stored;
  };
  for (Case k : {Case{false, true, "B"}, Case{true, true, "A"}, Case{false, false, "A"}}) {
    auto c = storeCertification("Cert", "A");
    viewer = std::make_shared<CertificationViewer>(ui::TableViewStyle::Grouped);
    viewer->setCertificationItem(c);
    if (k.target) viewer->setTarget(caller, &ViewerCaller::done);
    nav = showInNavigation(viewer);
    runUntilIdle();
    if (k.editing) viewer->ui::TableViewController::setEditing(true, false);
    c->setOrganization(std::string("B"));
    viewer->willBeRemovedFromNavigationController();
    EXPECT_EQ(PersonalData::sharedPersonalData().certificationItems()->back()->organization(), k.stored)
        << k.target << k.editing;
  }
}

TEST_F(CertificationViewerTest, ABlankNameKeepsEditModeFromEnding) {
  auto c = storeCertification("Rescue");
  openViewer(c, false, false);
  viewer->setEditing(true, false);
  NameEditorController editor;
  editor.setUpdatedName("  ");
  viewer->updateCertificationName(editor);
  EXPECT_FALSE(right()->isEnabled());
  editor.setUpdatedName(" Deep ");
  viewer->updateCertificationName(editor);
  EXPECT_TRUE(right()->isEnabled());
}

}  // namespace
}  // namespace benthar::test
