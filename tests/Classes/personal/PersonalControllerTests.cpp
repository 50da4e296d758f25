#include <gtest/gtest.h>

#include "Classes/personal/PersonalScreenTestSupport.h"
#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/NavigationController.h"
#include "editors/BuddyNameEditorController.h"
#include "personal/CertificationViewer.h"
#include "personal/PersonalContactController.h"
#include "personal/PersonalController.h"
#include "personal/PersonalTexts.h"
#include "support/TestImages.h"

namespace benthar::test {
namespace {

class PersonalControllerTest : public PersonalScreenTest {
protected:
  std::shared_ptr<PersonalController> open() {
    screen = std::make_shared<PersonalController>();
    nav = showInNavigation(screen);
    runUntilIdle();
    return screen;
  }
  std::shared_ptr<ui::ViewController> modalTop() {
    auto presented = nav->presentedViewController();
    if (auto n = std::dynamic_pointer_cast<ui::NavigationController>(presented)) return n->topViewController();
    return presented;
  }
  std::shared_ptr<PersonalController> screen;
  std::shared_ptr<BNNavigationController> nav;
};

TEST_F(PersonalControllerTest, NameLineUsesPartsWithCharactersTrimmedOnlyWhenAsked) {
  struct Case {
    std::optional<std::string> first, last;
    bool trim;
    std::optional<std::string> expected;
  };
  std::vector<Case> cases{
      {" Bob ", std::nullopt, true, "Bob"},
      {" Bob ", std::nullopt, false, " Bob "},
      {"Ann", "Lee", true, "Ann Lee"},
      {"  ", "Lee ", true, "Lee"},
      {"", " \n", false, std::nullopt},
      {std::nullopt, std::nullopt, true, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ownerNameLine(c.first, c.last, c.trim), c.expected) << c.first.value_or("<none>") << "|" << c.trim;
}

TEST_F(PersonalControllerTest, HeaderTrimsOnAppearingButShowsTheStoredNameAfterTheEditor) {
  storeOwner(" Bob ", std::nullopt);
  open();
  EXPECT_EQ(screen->headerViewLabel()->text(), "Bob");
  int posted = 0;
  std::string shownWhenPosted;
  foundation::ScopedObserver o(PersonalInfoNameChangedNotification, nullptr, [&](const foundation::Notification&) {
    ++posted;
    shownWhenPosted = screen->headerViewLabel()->text();
  });
  screen->setEditing(true, false);
  screen->editName();
  runUntilIdle();
  auto editor = std::dynamic_pointer_cast<BuddyNameEditorController>(modalTop());
  ASSERT_TRUE(editor);
  editor->firstNameField()->setText(" Bob ");
  editor->saveClicked();
  runUntilIdle();
  // As stored while the editor closes; trimmed again once the screen reappears.
  EXPECT_EQ(shownWhenPosted, " Bob ");
  EXPECT_EQ(posted, 1);
  EXPECT_FALSE(nav->presentedViewController());
  EXPECT_EQ(PersonalData::sharedPersonalData().newPersonalItem()->firstName(), " Bob ");
}

TEST_F(PersonalControllerTest, BlankNameShowsThePlaceholderInGrayAndEditingKeepsIt) {
  storeOwner("  ", "");
  open();
  EXPECT_EQ(screen->headerViewLabel()->text(), "First Last");
  EXPECT_EQ(screen->headerViewLabel()->textColor(), ui::Color::grayColor());
  screen->setEditing(true, false);
  EXPECT_EQ(screen->headerViewLabel()->text(), "First Last");
  EXPECT_EQ(screen->headerViewLabel()->textColor(), ui::Color::grayColor());
}

TEST_F(PersonalControllerTest, PhotoSheetFollowsTheSourcesAndThePhoto) {
  struct Case {
    bool camera, library, photo;
    std::vector<std::string> buttons;  // empty: no sheet
  };
  std::vector<Case> cases{
      {true, true, true, {"Take Photo", "Choose Existing Photo", "Delete Photo", "Cancel"}},
      {true, true, false, {"Take Photo", "Choose Existing Photo", "Cancel"}},
      {true, false, true, {"Take Photo", "Delete Photo", "Cancel"}},
      {true, false, false, {"Take Photo", "Cancel"}},
      {false, true, true, {"Choose Existing Photo", "Delete Photo", "Cancel"}},
      {false, true, false, {"Choose Existing Photo", "Cancel"}},
      {false, false, true, {"Delete Photo", "Cancel"}},
      {false, false, false, {}},
  };
  for (const auto& c : cases) {
    ui::ModalChoice::clearPresentedForTesting();
    sources(c.camera, c.library);
    open();
    screen->personalItem()->setHasPhoto(c.photo);
    if (c.photo) screen->personalItem()->setPhoto(makeImage(4, 4, [](int, int) { return opaque(1, 2, 3); }));
    screen->setEditing(true, false);
    EXPECT_EQ(screen->headerPhotoButton()->isEnabled(), c.camera || c.library || c.photo);
    screen->editPhoto();
    auto sheet = topSheet();
    if (c.buttons.empty()) {
      EXPECT_FALSE(sheet) << "no sources, no photo";
      EXPECT_EQ(screen->headerPhotoButton()->alpha(), 0);
      continue;
    }
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->buttonTitles(), c.buttons);
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), "Cancel");
  }
}

TEST_F(PersonalControllerTest, PickedPictureIsStoredAndAnEmptyResultKeepsThePhoto) {
  sources(false, true);
  open();
  screen->setEditing(true, false);
  screen->editPhoto();
  ASSERT_TRUE(topSheet());
  topSheet()->tapButtonAtIndex(0);
  runUntilIdle();
  auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(nav->presentedViewController());
  ASSERT_TRUE(picker);
  EXPECT_EQ(picker->sourceType(), ui::ImagePickerSourceType::PhotoLibrary);
  EXPECT_TRUE(picker->allowsEditing());
  picker->pickImage(makeImage(200, 100, [](int, int) { return opaque(9, 9, 9); }));
  runUntilIdle();
  EXPECT_FALSE(nav->presentedViewController());
  auto stored = PersonalData::sharedPersonalData().newPersonalItem();
  ASSERT_TRUE(stored);
  EXPECT_TRUE(stored->hasPhoto());

  screen->editPhoto();
  topSheet()->tapButtonAtIndex(0);
  runUntilIdle();
  picker = std::dynamic_pointer_cast<ui::ImagePickerController>(nav->presentedViewController());
  ASSERT_TRUE(picker);
  picker->pickImage(nullptr);
  runUntilIdle();
  EXPECT_FALSE(nav->presentedViewController());
  EXPECT_TRUE(PersonalData::sharedPersonalData().newPersonalItem()->hasPhoto());
  EXPECT_TRUE(screen->personalItem()->hasPhoto());
  ASSERT_TRUE(screen->personalItem()->photo());
  EXPECT_EQ(screen->personalItem()->photo()->size(), (graphics::Size{430, 215}));
}

TEST_F(PersonalControllerTest, DeletePhotoAsksASecondTimeThenClearsAndWrites) {
  sources(false, false);
  open();
  screen->personalItem()->setPhoto(makeImage(4, 4, [](int, int) { return opaque(1, 2, 3); }));
  screen->personalItem()->setHasPhoto(true);
  ASSERT_TRUE(PersonalData::sharedPersonalData().updatePersonalItem(screen->personalItem()));
  screen->setEditing(true, false);
  screen->editPhoto();
  topSheet()->tapButtonAtIndex(0);
  auto confirm = topSheet();
  ASSERT_TRUE(confirm);
  EXPECT_EQ(confirm->buttonTitles(), (std::vector<std::string>{"Delete Photo", "Cancel"}));
  EXPECT_EQ(confirm->destructiveButtonIndex(), 0);
  confirm->tapButtonAtIndex(0);
  EXPECT_FALSE(screen->personalItem()->hasPhoto());
  EXPECT_FALSE(PersonalData::sharedPersonalData().newPersonalItem()->hasPhoto());
}

TEST_F(PersonalControllerTest, CertificationsInOrderAndTheAddRowInsertedOnce) {
  storeCertification("Rescue", "A", 14730);
  storeCertification("Nitrox", "B");
  storeCertification("Open Water", "C", 13940);
  open();
  auto table = screen->tableView();
  ASSERT_EQ(table->numberOfRowsInSection(1), 3);
  EXPECT_EQ(table->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 1))->textLabel()->text(), "Open Water");
  EXPECT_EQ(table->cellForRowAtIndexPath(ui::IndexPath::forRow(2, 1))->textLabel()->text(), "Nitrox");
  screen->setEditing(true, true);
  screen->setEditing(true, true);
  runUntilIdle();
  EXPECT_EQ(table->numberOfRowsInSection(1), 4);
  EXPECT_EQ(screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(3, 1))->textLabel()->text(), "Add New Certification");
  screen->setEditing(false, false);
  screen->setEditing(false, false);
  EXPECT_EQ(table->numberOfRowsInSection(1), 3);
}

TEST_F(PersonalControllerTest, LongNamesWrapWholeAndShortOnesKeepTheOneLineHeights) {
  struct Case {
    const char *first, *last, *certification, *organization;
    bool tall;
  };
  const Case cases[] = {
      {"Ann", "Lee", "Rescue", "Guild of Divers", false},
      {"Maximiliane-Alexandra", "Oberhuber-Wittelsbach", "Advanced Trimix Closed Circuit Rebreather Diver",
       "International Association of Technical Divers", true},
  };
  const auto certificationRow = ui::IndexPath::forRow(0, 1);
  for (const auto& c : cases) {
    storeOwner(c.first, c.last);
    auto certification = storeCertification(c.certification, c.organization);
    open();
    for (bool editing : {false, true}) {
      SCOPED_TRACE(std::string(c.first) + (editing ? ", editing" : ""));
      screen->setEditing(editing, false);
      window_->layoutIfNeeded();
      auto& table = *screen->tableView();
      const double header = screen->tableHeaderView()->frame().height();
      const double row = table.rectForRowAtIndexPath(certificationRow).height();
      if (c.tall) {
        EXPECT_GT(header, 100);
        EXPECT_GT(row, 44);
      } else {
        EXPECT_EQ(header, 100);
        EXPECT_EQ(row, 44);
        EXPECT_EQ(screen->headerViewLabel()->frame(), ui::Rect(114, 30, table.bounds().width() - 160, 40));
      }
      const ui::Rect label = screen->headerViewLabel()->frame();
      EXPECT_GE(label.y(), 0);
      EXPECT_LE(label.y() + label.height(), header) << "the name stays inside the header";
      for (const auto& finding : ui::checkLayout(*window_))
        if (finding.problem == ui::LayoutProblem::TextCut) ADD_FAILURE() << ui::layoutFindingLine(finding);
    }
    screen->setEditing(false, false);
    ASSERT_TRUE(PersonalData::sharedPersonalData().removeCertificationItem(certification));
  }
}

TEST_F(PersonalControllerTest, DeletingFromThePushedViewerPopsBack) {
  storeCertification("Rescue");
  storeCertification("Nitrox");
  open();
  screen->tableView()->tapRow(ui::IndexPath::forRow(0, 1));
  runUntilIdle();
  auto viewer = std::dynamic_pointer_cast<CertificationViewer>(nav->topViewController());
  ASSERT_TRUE(viewer);
  EXPECT_FALSE(viewer->editMode());
  viewer->setEditing(true, false);
  viewer->deleteCertificationItem();
  runUntilIdle();
  EXPECT_EQ(nav->topViewController(), screen);
  EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 1);
  EXPECT_FALSE(storedCertificationNamed("Nitrox"));
  EXPECT_FALSE(screen->observesCertificationRemovals());
}

TEST_F(PersonalControllerTest, DeletingFromTheModalViewerClosesIt) {
  storeCertification("Rescue");
  open();
  screen->setEditing(true, false);
  screen->tableView()->tapRow(ui::IndexPath::forRow(0, 1));
  runUntilIdle();
  auto viewer = std::dynamic_pointer_cast<CertificationViewer>(modalTop());
  ASSERT_TRUE(viewer);
  EXPECT_TRUE(viewer->editMode());
  viewer->deleteCertificationItem();
  runUntilIdle();
  EXPECT_FALSE(nav->presentedViewController());
  EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 1);  // only the add row
  EXPECT_FALSE(storedCertificationNamed("Rescue"));
}

TEST_F(PersonalControllerTest, DeletingInTheTableRemovesTheRow) {
  storeCertification("Rescue");
  storeCertification("Deep");
  open();
  screen->setEditing(true, false);
  ASSERT_TRUE(screen->tableView()->commitEditingForRow(ui::IndexPath::forRow(0, 1)));
  runUntilIdle();
  EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 2);
  EXPECT_FALSE(storedCertificationNamed("Deep"));
  EXPECT_TRUE(storedCertificationNamed("Rescue"));
}

TEST_F(PersonalControllerTest, AddingThroughTheViewerAndCancelAddsNothing) {
  open();
  screen->setEditing(true, false);
  screen->tableView()->tapRow(ui::IndexPath::forRow(0, 1));
  runUntilIdle();
  auto viewer = std::dynamic_pointer_cast<CertificationViewer>(modalTop());
  ASSERT_TRUE(viewer);
  EXPECT_TRUE(viewer->addMode());
  viewer->cancelClicked();
  runUntilIdle();
  EXPECT_FALSE(nav->presentedViewController());
  EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 1);

  screen->tableView()->tapRow(ui::IndexPath::forRow(0, 1));
  runUntilIdle();
  viewer = std::dynamic_pointer_cast<CertificationViewer>(modalTop());
  ASSERT_TRUE(viewer);
  viewer->certificationItem()->setCertification("Cave");
  viewer->doneClicked();
  runUntilIdle();
  EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 2);
  EXPECT_TRUE(storedCertificationNamed("Cave"));
}

TEST_F(PersonalControllerTest, ReloadWithAViewerOpenReturnsToTheScreen) {
  storeCertification("Rescue");
  open();
  screen->setEditing(true, false);
  screen->setEditing(false, false);
  screen->tableView()->tapRow(ui::IndexPath::forRow(0, 1));
  runUntilIdle();
  ASSERT_NE(nav->topViewController(), screen);
  screen->setEditing(true, false);
  storeCertification("Deep");
  screen->reloadData();
  runUntilIdle();
  EXPECT_EQ(nav->topViewController(), screen);
  EXPECT_FALSE(screen->isEditing());
  EXPECT_FALSE(screen->observesCertificationRemovals());
  EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), 2);
}

TEST_F(PersonalControllerTest, ContactOpensModalInEditModeAndPushedOutside) {
  open();
  screen->tableView()->tapRow(ui::IndexPath::forRow(0, 0));
  runUntilIdle();
  auto pushed = std::dynamic_pointer_cast<PersonalContactController>(nav->topViewController());
  ASSERT_TRUE(pushed);
  EXPECT_FALSE(pushed->isEditing());
  EXPECT_EQ(pushed->personalItem(), screen->personalItem());
  nav->popViewControllerAnimated(false);
  runUntilIdle();
  screen->setEditing(true, false);
  screen->tableView()->tapRow(ui::IndexPath::forRow(0, 0));
  runUntilIdle();
  auto modal = std::dynamic_pointer_cast<PersonalContactController>(modalTop());
  ASSERT_TRUE(modal);
  EXPECT_TRUE(modal->isEditing());
  modal->doneClicked();
  runUntilIdle();
  EXPECT_FALSE(nav->presentedViewController());
}

TEST_F(PersonalControllerTest, StoredPhotoIsPurgedOnMemoryWarningsAndBeforeTheBackground) {
  auto owner = storeOwner("Ann", std::nullopt);
  owner->setPhoto(makeImage(8, 8, [](int, int) { return opaque(5, 5, 5); }));
  owner->setHasPhoto(true);
  ASSERT_TRUE(PersonalData::sharedPersonalData().updatePersonalItem(owner));
  open();
  ASSERT_TRUE(screen->personalItem()->photo());
  EXPECT_TRUE(screen->headerPhotoImageView()->image());
  screen->prepareForBackgroundByReducingMemoryUsage();
  EXPECT_FALSE(screen->personalItem()->photo());
  EXPECT_TRUE(screen->personalItem()->hasPhoto());
  screen->setEditing(true, false);  // needs the photo again
  ASSERT_TRUE(screen->personalItem()->photo());
  screen->didReceiveMemoryWarning();
  EXPECT_FALSE(screen->personalItem()->photo());
}

}  // namespace
}  // namespace benthar::test
