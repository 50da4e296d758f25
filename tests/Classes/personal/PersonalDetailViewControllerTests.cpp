#include <gtest/gtest.h>

#include "Classes/personal/PersonalScreenTestSupport.h"
#include "Platform/foundation/UserDefaults.h"
#include "Platform/ui/Application.h"
#include "Platform/ui/FontStackMetrics.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/SplitViewController.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "Platform/ui/TextView.h"
#include "editors/NameEditorController.h"
#include "personal/CertificationViewer.h"
#include "personal/PersonalDetailViewController.h"
#include "shell/DropShadowLabel.h"
#include "shell/ImageViewer.h"
#include "shell/PhotoFrameImageView.h"
#include "support/PaneLayout.h"
#include "support/TestImages.h"

namespace benthar::test {
namespace {

using Pane = PersonalDetailViewController;

class PersonalPaneTest : public PersonalScreenTest {
protected:
  void SetUp() override {
    PersonalScreenTest::SetUp();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    sources(false, false);
  }
  void TearDown() override {
    // A pane left in edit mode writes as it goes, so it goes before the logbook closes.
    pane.reset();
    window_.reset();
    PersonalScreenTest::TearDown();
  }
  std::shared_ptr<Pane> showPane() {
    pane = std::make_shared<Pane>();
    show(pane);
    window_->layoutIfNeeded();
    runUntilIdle();
    return pane;
  }
  // Takes the pane off screen as the master list does when it shows another detail.
  void replacePane() {
    window_->setRootViewController(std::make_shared<ui::ViewController>());
    runUntilIdle();
  }
  static void tap(const std::shared_ptr<ui::View>& v) {
    auto recognizers = ui::TapGestureRecognizer::recognizersOfView(*v);
    ASSERT_FALSE(recognizers.empty());
    recognizers.front()->fire();
  }
  std::vector<std::string> rowNames() {
    std::vector<std::string> names;
    for (const auto& c : pane->certificationsList()) names.push_back(c->certification().value_or("?"));
    return names;
  }
  int rowOf(const std::string& name) {
    auto names = rowNames();
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
  }
  static void removeAllCertifications() {
    if (auto list = PersonalData::sharedPersonalData().certificationItems())
      for (const auto& c : *list) PersonalData::sharedPersonalData().removeCertificationItem(c);
  }
  std::optional<int> selectedRow() {
    auto path = pane->certificationsTableView()->indexPathForSelectedRow();
    if (!path) return std::nullopt;
    return path->row;
  }
  std::shared_ptr<ui::ViewController> popoverContent() {
    const auto& popover = pane->popoverController();
    if (!popover || !popover->isPopoverVisible()) return nullptr;
    auto nav = std::dynamic_pointer_cast<ui::NavigationController>(popover->contentViewController());
    return nav ? nav->topViewController() : popover->contentViewController();
  }
  // Three certifications in display order: Open Water, Rescue, Advanced.
  void storeThree() {
    storeCertification("Rescue", "", 14730);
    storeCertification("Advanced");
    storeCertification("Open Water", "", 13940);
  }
  std::shared_ptr<Pane> pane;
};

TEST_F(PersonalPaneTest, TheRememberedPositionPicksTheSelection) {
  storeThree();
  struct Case {
    std::optional<int64_t> stored;
    std::string selected;
  };
  for (const Case& c : {Case{std::nullopt, "Open Water"}, Case{Pane::kNoSelection, "Open Water"}, Case{3, "Open Water"},
                        Case{-1, "Open Water"}, Case{1, "Rescue"}, Case{2, "Advanced"}}) {
    auto& defaults = foundation::UserDefaults::standard();
    if (c.stored) defaults.setInteger(Pane::kInitialCertificationKey, *c.stored);
    else defaults.removeObjectForKey(Pane::kInitialCertificationKey);
    showPane();
    ASSERT_TRUE(pane->selectedCertificationItem());
    EXPECT_EQ(pane->selectedCertificationItem()->certification(), c.selected) << c.stored.value_or(-99);
    EXPECT_EQ(pane->certName()->text(), c.selected);
    EXPECT_EQ(selectedRow(), rowOf(c.selected));
    // Leaving the screen remembers the position.
    replacePane();
    EXPECT_EQ(defaults.integerForKey(Pane::kInitialCertificationKey), rowOf(c.selected));
  }
  // After the logbook was replaced, the first one is shown whatever was remembered.
  foundation::UserDefaults::standard().setInteger(Pane::kInitialCertificationKey, 2);
  showPane();
  EXPECT_EQ(pane->selectedCertificationItem()->certification(), "Advanced");
  pane->prepareToReloadData();
  pane->reloadData();
  EXPECT_EQ(pane->selectedCertificationItem()->certification(), "Open Water");
  pane->saveCurrentState();
  EXPECT_EQ(foundation::UserDefaults::standard().integerForKey(Pane::kInitialCertificationKey), 0);
}

TEST_F(PersonalPaneTest, AnEmptyLogbookShowsThePlaceholdersAndTheFooter) {
  showPane();
  EXPECT_EQ(pane->personalNameLabel()->text(), "First Last");
  EXPECT_EQ(pane->personalNameLabel()->textColor(), ui::Color::grayColor());
  EXPECT_FALSE(pane->selectedCertificationItem());
  for (const auto& label : {pane->certName(), pane->certAgency(), pane->certDate()}) EXPECT_EQ(label->text(), "");
  EXPECT_EQ(pane->certificationsTableView()->titleForFooterInSection(0), "Tap \"+\" to add a new Certification");
  // The page starts below the toolbar under the status bar, kept there by layout.
  EXPECT_DOUBLE_EQ(pane->topToAnchorConstant(), 10 + 20);
  EXPECT_DOUBLE_EQ(pane->contentView()->frame().y(), pane->topToAnchorConstant());
  // Field and image taps do nothing without a selection.
  pane->setEditing(true, false);
  tap(pane->certName());
  tap(pane->certFrontImage());
  EXPECT_FALSE(pane->popoverController());
  EXPECT_EQ(pane->certificationsTableView()->numberOfRowsInSection(0), 1) << "only the add row";
  pane->setEditing(false, false);
  EXPECT_TRUE(PersonalData::sharedPersonalData().newPersonalItem()) << "the first write inserts the owner row";
  foundation::UserDefaults::standard().removeObjectForKey(Pane::kInitialCertificationKey);
  pane->saveCurrentState();
  EXPECT_EQ(foundation::UserDefaults::standard().integerForKey(Pane::kInitialCertificationKey), Pane::kNoSelection);
}

TEST_F(PersonalPaneTest, NameLineTrimsAndCountsBlanksAsMissing) {
  storeOwner(std::string("  \t"), std::string(" Reef "));
  showPane();
  EXPECT_EQ(pane->personalNameLabel()->text(), "Reef");
  EXPECT_EQ(pane->personalNameLabel()->textColor(), ui::Color::blackColor());
}

TEST_F(PersonalPaneTest, EditAndDoneSwapInTheToolbarAndTheAddRowComesOnce) {
  storeThree();
  showPane();
  auto items = [&] { return pane->toolbar()->items(); };
  auto has = [&](const std::shared_ptr<ui::BarButtonItem>& b) {
    auto list = items();
    return std::find(list.begin(), list.end(), b) != list.end();
  };
  EXPECT_TRUE(has(pane->editButton()));
  EXPECT_FALSE(has(pane->doneButton()));
  pane->editButtonPressed();
  EXPECT_TRUE(pane->isEditing());
  EXPECT_TRUE(has(pane->doneButton()));
  EXPECT_FALSE(has(pane->editButton()));
  EXPECT_TRUE(pane->observesKeyboard());
  EXPECT_TRUE(pane->certName()->editing());
  EXPECT_TRUE(pane->personalNameLabel()->editing());
  EXPECT_EQ(pane->certificationsTableView()->numberOfRowsInSection(0), 4);
  EXPECT_EQ(selectedRow(), 0) << "the selection's row stays selected after the batch";
  pane->setEditing(true, false);
  EXPECT_EQ(pane->certificationsTableView()->numberOfRowsInSection(0), 4) << "no second add row";
  pane->editButtonPressed();
  EXPECT_FALSE(pane->isEditing());
  EXPECT_TRUE(has(pane->editButton()));
  EXPECT_FALSE(pane->certName()->editing());
  EXPECT_FALSE(pane->observesKeyboard());
  EXPECT_EQ(pane->certificationsTableView()->numberOfRowsInSection(0), 3);
}

TEST_F(PersonalPaneTest, LeavingEditModeTwiceWritesPendingChangesEachTime) {
  storeThree();
  showPane();
  pane->setEditing(true, false);
  ASSERT_TRUE(pane->notesView()->tap());
  pane->notesView()->typeText("Wreck diver");
  tap(pane->certAgency());
  auto editor = std::dynamic_pointer_cast<NameEditorController>(popoverContent());
  ASSERT_TRUE(editor);
  editor->setUpdatedName(std::string("PADI"));
  pane->updateCertificationAgency(*editor);
  EXPECT_TRUE(pane->selectedCertificationItemChanged());
  EXPECT_FALSE(pane->popoverController()->isPopoverVisible());
  EXPECT_EQ(pane->certAgency()->text(), "PADI");
  pane->setEditing(false, false);
  EXPECT_FALSE(pane->notesView()->isFirstResponder());
  EXPECT_EQ(PersonalData::sharedPersonalData().newPersonalItem()->comments(), "Wreck diver");
  EXPECT_EQ(storedCertificationNamed("Open Water")->organization(), "PADI");
  // Off already: the pending change made since is still written.
  pane->selectedCertificationItem()->setNumber(std::string("42"));
  pane->setEditing(false, false);
  EXPECT_EQ(storedCertificationNamed("Open Water")->number(), "42");
  EXPECT_FALSE(pane->observesKeyboard());
}

TEST_F(PersonalPaneTest, OutsideEditModeTheNotesAndFieldsStayShut) {
  storeThree();
  showPane();
  EXPECT_FALSE(pane->notesView()->tap());
  tap(pane->certName());
  EXPECT_FALSE(pane->popoverController());
  // The name label and the contact and medical areas still open their editors.
  tap(pane->contactInformationView());
  ASSERT_TRUE(popoverContent());
  EXPECT_EQ(pane->popoverController()->popoverContentSize(), (ui::Size{320, 400}));
  tap(pane->personalNameLabel());
  EXPECT_TRUE(pane->presentedViewController());
  EXPECT_EQ(pane->presentedViewController()->modalPresentationStyle(), ui::ModalPresentationStyle::FormSheet);
}

TEST_F(PersonalPaneTest, SelectingAnotherCertificationInEditModeWritesTheFormerOne) {
  storeThree();
  showPane();
  pane->setEditing(true, false);
  pane->selectedCertificationItem()->setInstructor(std::string("Kim"));
  pane->selectedCertificationItem()->setDirty(true);
  tap(pane->certInstructor());
  auto editor = std::dynamic_pointer_cast<NameEditorController>(popoverContent());
  ASSERT_TRUE(editor);
  editor->setUpdatedName(std::string("Kim"));
  pane->updateCertificationInstructor(*editor);
  pane->certificationsTableView()->tapRow(ui::IndexPath::forRow(1, 0));
  EXPECT_EQ(pane->selectedCertificationItem()->certification(), "Rescue");
  EXPECT_EQ(pane->certName()->text(), "Rescue");
  EXPECT_FALSE(pane->selectedCertificationItemChanged());
  EXPECT_EQ(storedCertificationNamed("Open Water")->instructor(), "Kim");
}

TEST_F(PersonalPaneTest, DeletionRulesForTheSelection) {
  struct Case {
    int selectedRow;
    int deletedRow;
    std::optional<std::string> after;
  };
  for (const Case& c : {Case{2, 2, "Rescue"}, Case{0, 0, "Rescue"}, Case{0, 2, "Open Water"}, Case{1, 0, "Rescue"}}) {
    removeAllCertifications();
    storeThree();
    foundation::UserDefaults::standard().setInteger(Pane::kInitialCertificationKey, c.selectedRow);
    showPane();
    pane->setEditing(true, false);
    ASSERT_TRUE(pane->certificationsTableView()->commitEditingForRow(ui::IndexPath::forRow(c.deletedRow, 0)));
    ASSERT_EQ(pane->certificationsList().size(), 2u);
    ASSERT_TRUE(pane->selectedCertificationItem());
    EXPECT_EQ(pane->selectedCertificationItem()->certification(), c.after) << c.selectedRow << " " << c.deletedRow;
    EXPECT_EQ(pane->certName()->text(), c.after.value_or(""));
    EXPECT_EQ(selectedRow(), rowOf(*c.after));
    EXPECT_EQ(PersonalData::sharedPersonalData().certificationItems()->size(), 2u);
  }
}

TEST_F(PersonalPaneTest, DeletingTheOnlyCertificationLeavesNoSelectionAndPlainLabels) {
  storeCertification("Rescue");
  showPane();
  pane->setEditing(true, false);
  EXPECT_TRUE(pane->certName()->editing());
  ASSERT_TRUE(pane->certificationsTableView()->commitEditingForRow(ui::IndexPath::forRow(0, 0)));
  EXPECT_FALSE(pane->selectedCertificationItem());
  EXPECT_EQ(pane->certName()->text(), "");
  EXPECT_FALSE(pane->certName()->editing());
  EXPECT_TRUE(pane->isEditing());
  EXPECT_EQ(pane->certificationsTableView()->numberOfRowsInSection(0), 1);
  EXPECT_EQ(pane->certFrontImage()->image(), ui::imageNamed("certification-placeholder.png"));
}

TEST_F(PersonalPaneTest, AddingThroughTheFormSheetAndCancellingIt) {
  storeThree();
  showPane();
  pane->certificationsTableView()->tapRow(ui::IndexPath::forRow(1, 0));
  pane->addButtonPressed();
  auto nav = std::dynamic_pointer_cast<ui::NavigationController>(pane->presentedViewController());
  ASSERT_TRUE(nav);
  EXPECT_EQ(nav->modalPresentationStyle(), ui::ModalPresentationStyle::FormSheet);
  auto viewer = std::dynamic_pointer_cast<CertificationViewer>(nav->topViewController());
  ASSERT_TRUE(viewer);
  EXPECT_TRUE(viewer->addMode());
  viewer->cancelClicked();
  runUntilIdle();
  EXPECT_FALSE(pane->presentedViewController());
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"Open Water", "Rescue", "Advanced"}));
  EXPECT_EQ(selectedRow(), 1);
  // Saved: the list is sorted again and the new one selected.
  pane->addButtonPressed();
  nav = std::dynamic_pointer_cast<ui::NavigationController>(pane->presentedViewController());
  viewer = std::dynamic_pointer_cast<CertificationViewer>(nav->topViewController());
  viewer->certificationItem()->setCertification(std::string("Cave"));
  viewer->doneClicked();
  runUntilIdle();
  EXPECT_FALSE(pane->presentedViewController());
  EXPECT_EQ(rowNames(), (std::vector<std::string>{"Open Water", "Rescue", "Advanced", "Cave"}));
  EXPECT_EQ(pane->selectedCertificationItem()->certification(), "Cave");
  EXPECT_EQ(selectedRow(), 3);
  EXPECT_EQ(pane->certName()->text(), "Cave");
}

TEST_F(PersonalPaneTest, PopoversTakeTheirSizeOneAtATimeAndCloseOnRotation) {
  storeThree();
  showPane();
  pane->setEditing(true, false);
  tap(pane->certName());
  auto first = pane->popoverController();
  ASSERT_TRUE(first && first->isPopoverVisible());
  EXPECT_EQ(first->popoverContentSize(), (ui::Size{320, 220}));
  tap(pane->certDate());
  EXPECT_FALSE(first->isPopoverVisible()) << "a new popover replaces the shown one";
  EXPECT_EQ(pane->popoverController()->popoverContentSize(), (ui::Size{320, 460}));
  EXPECT_EQ(ui::PopoverController::visiblePopovers().size(), 1u);
  struct Case {
    ui::Size preferred;
    ui::Size expected;
  };
  for (Case c : {Case{{300, 200}, {320, 480}}, Case{{320, 0}, {320, 480}}, Case{{430, 320}, {430, 320}}}) {
    auto vc = std::make_shared<ui::ViewController>();
    vc->setPreferredContentSize(c.preferred);
    pane->presentViewControllerInPopover(vc, ui::Rect(10, 10, 10, 10), ui::PopoverArrow::Any);
    EXPECT_EQ(pane->popoverController()->popoverContentSize(), c.expected);
  }
  pane->willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft, 0.3);
  EXPECT_FALSE(pane->popoverController()->isPopoverVisible());
}

TEST_F(PersonalPaneTest, CardsAreFittedIntoTheCardBox) {
  auto c = storeCertification("Rescue");
  c->setImage1(makeImage(200, 100, [](int, int) { return opaque(10, 200, 10); }));
  c->setHasImage1(true);
  c->setImage2(makeImage(100, 200, [](int, int) { return opaque(10, 10, 200); }));
  c->setHasImage2(true);
  ASSERT_TRUE(PersonalData::sharedPersonalData().updateCertificationItem(c));
  showPane();
  ui::Size box = Pane::cardBox();
  EXPECT_EQ(box, Pane::kDefaultCardBox);
  ui::Rect front = pane->certFrontImage()->frame(), back = pane->certBackImage()->frame();
  ui::Size frontPicture = pane->certFrontImage()->image()->size();
  EXPECT_DOUBLE_EQ(front.width(), box.width);
  EXPECT_NEAR(front.height(), frontPicture.height * box.width / frontPicture.width, 1e-9);
  EXPECT_DOUBLE_EQ(back.height(), box.height);
  EXPECT_LT(back.width(), box.width);
  // Deleting the back picture shows the placeholder, fitted from the same origin.
  pane->setEditing(true, false);
  sources(false, false);
  tap(pane->certBackImage());
  auto sheet = topSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->tag(), Pane::kBackCard + 7);
  sheet->tapButtonAtIndex(0);
  advance(0.01);
  runUntilIdle();
  auto confirm = topSheet();
  ASSERT_TRUE(confirm);
  EXPECT_EQ(confirm->tag(), Pane::kBackCard + 8);
  confirm->tapButtonAtIndex(confirm->destructiveButtonIndex());
  EXPECT_FALSE(pane->selectedCertificationItem()->hasImage2());
  EXPECT_TRUE(pane->selectedCertificationItemChanged());
  EXPECT_EQ(pane->certBackImage()->frame().origin, back.origin);
  EXPECT_EQ(pane->certBackImage()->image(), ui::imageNamed("certification-placeholder.png"));
}

TEST_F(PersonalPaneTest, KeyboardInsetsFollowTheKeyboardInEditMode) {
  showPane();
  pane->setEditing(true, false);
  ASSERT_TRUE(pane->notesView()->tap());
  EXPECT_DOUBLE_EQ(pane->scrollView()->contentInset().bottom, ui::Keyboard::kPadHeight);
  pane->notesView()->resignFirstResponder();
  EXPECT_DOUBLE_EQ(pane->scrollView()->contentInset().bottom, 0);
  pane->setEditing(false, false);
  EXPECT_FALSE(pane->observesKeyboard());
}

// The mended fault: a pane that goes off screen or away in edit mode used to lose the notes and
// the selected certification's changes.
TEST_F(PersonalPaneTest, DisappearingInEditModeWritesPendingChanges) {
  storeThree();
  showPane();
  pane->setEditing(true, false);
  ASSERT_TRUE(pane->notesView()->tap());
  pane->notesView()->typeText("Night dives");
  pane->selectedCertificationItem()->setNumber(std::string("7"));
  tap(pane->certNumber());
  auto editor = std::dynamic_pointer_cast<NameEditorController>(popoverContent());
  ASSERT_TRUE(editor);
  editor->setUpdatedName(std::string("7"));
  pane->updateCertificationNumber(*editor);
  replacePane();
  EXPECT_FALSE(pane->isEditing());
  EXPECT_EQ(PersonalData::sharedPersonalData().newPersonalItem()->comments(), "Night dives");
  EXPECT_EQ(storedCertificationNamed("Open Water")->number(), "7");
}

TEST_F(PersonalPaneTest, BehindTheCameraThePaneKeepsEditing) {
  storeThree();
  sources(true, false);
  showPane();
  pane->setEditing(true, false);
  tap(pane->certFrontImage());
  auto sheet = topSheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->buttonTitles(), (std::vector<std::string>{"Take Photo", "Take Photo and Edit"}));
  sheet->tapButtonAtIndex(0);
  advance(0.01);
  runUntilIdle();
  auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(pane->presentedViewController());
  ASSERT_TRUE(picker);
  EXPECT_FALSE(picker->allowsEditing()) << "a card's Take Photo does not edit";
  EXPECT_TRUE(pane->isEditing()) << "the full-screen camera does not end edit mode";
  EXPECT_EQ(pane->imagePickerTarget(), Pane::kFrontCard);
  picker->pickImage(makeImage(860, 640, [](int, int) { return opaque(0, 0, 0); }));
  runUntilIdle();
  EXPECT_FALSE(pane->presentedViewController());
  EXPECT_EQ(pane->imagePickerTarget(), Pane::kNoTarget);
  EXPECT_TRUE(pane->isEditing());
  EXPECT_TRUE(pane->selectedCertificationItem()->hasImage1());
  EXPECT_EQ(pane->selectedCertificationItem()->image1()->size(), (ui::Size{430, 320}));
  EXPECT_TRUE(pane->selectedCertificationItemChanged());
  EXPECT_FALSE(storedCertificationNamed("Open Water")->hasImage1()) << "written only when edit mode ends";
  pane->setEditing(false, false);
  EXPECT_TRUE(storedCertificationNamed("Open Water")->hasImage1());
}

TEST_F(PersonalPaneTest, DestroyedInEditModeWritesPendingChanges) {
  storeThree();
  auto off = std::make_shared<Pane>();
  off->setEditing(true, false);
  EXPECT_FALSE(off->isViewLoaded()) << "a mode change does not load the page";
  EXPECT_EQ(off->toolbar()->items().back(), off->doneButton());
  ASSERT_TRUE(off->selectedCertificationItem() || !off->certificationsList().empty());
  auto editor = std::make_shared<NameEditorController>("NameEditor");
  editor->setUpdatedName(std::string("Lee"));
  off->updateCertificationInstructor(*editor);
  ASSERT_TRUE(off->notesView()->tap());
  off->notesView()->typeText("Kept");
  off.reset();
  EXPECT_EQ(storedCertificationNamed("Open Water")->instructor(), "Lee");
  EXPECT_EQ(PersonalData::sharedPersonalData().newPersonalItem()->comments(), "Kept");
}

// Which sheet each combination of sources and picture gives, as variant tags and buttons.
// In edit mode an owner without a photo sees the photo button's title on the white circle, and a
// long certification name shows whole in the pane's narrow list.
TEST_F(PersonalPaneTest, EditModeShowsTheAddPhotoTitleAndWholeCertificationNames) {
  ui::FontStackMetrics::install();
  storeCertification("Advanced Open Water Diver");
  sources(false, true);
  showPane();
  pane->setEditing(true, false);
  window_->layoutIfNeeded();
  const auto& button = *pane->personalPhotoImageButton();
  ASSERT_FALSE(button.isHidden());
  ASSERT_FALSE(button.currentTitle().empty());
  const auto color = button.titleColorForState(button.state());
  ASSERT_TRUE(color);
  EXPECT_NE(*color, ui::Color::whiteColor()) << "white on the white circle";
  for (const auto& finding : ui::checkLayout(*window_))
    if (finding.problem == ui::LayoutProblem::TextCut && finding.view.find("Advanced") != std::string::npos)
      ADD_FAILURE() << ui::layoutFindingLine(finding);
}

// A long owner's name and a certification of long texts take the lines they need, in the
// fields and in the list's row, in both orientations and in edit mode: every line shows and
// what lies below moves down. A short certification keeps the rows' heights.
TEST_F(PersonalPaneTest, LongNamesAndCertificationsShowWholeInTheFieldsAndTheList) {
  ui::FontStackMetrics::install();
  storeOwner(std::string("Maximiliane-Alexandra"), std::string("Oberhuber-Wittelsbach"));
  auto c = storeCertification("Advanced Trimix Closed Circuit Rebreather Diver", "International Association of Technical Divers");
  c->setNumber(std::string("TDX-2024-00123456789"));
  c->setInstructor(std::string("Bartholomew Christopherson-Eriksen"));
  c->setInstructorNumber(std::string("INSTR-998877665544"));
  ASSERT_TRUE(PersonalData::sharedPersonalData().updateCertificationItem(c));
  pane = std::make_shared<Pane>();
  auto split = std::make_shared<ui::SplitViewController>();
  split->setViewControllers({std::make_shared<ui::ViewController>(), pane});
  show(split);
  runUntilIdle();
  ASSERT_EQ(pane->certName()->text(), "Advanced Trimix Closed Circuit Rebreather Diver");
  auto& app = ui::Application::sharedApplication();
  for (auto orientation : {ui::InterfaceOrientation::Portrait, ui::InterfaceOrientation::LandscapeLeft}) {
    app.rotateTo(orientation);
    for (bool editing : {false, true}) {
      pane->setEditing(editing, false);
      runUntilIdle();
      const std::string where = std::string(orientation == ui::InterfaceOrientation::Portrait ? "portrait" : "landscape") +
                                (editing ? ", editing" : "");
      EXPECT_EQ(cutsAndOverlaps(*window_, where), std::vector<std::string>{});
      EXPECT_EQ(overlappingSubviews(*pane->contentView()), std::vector<std::string>{}) << where;
      EXPECT_GT(pane->certificationsTableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), 44) << where;
      EXPECT_GT(pane->certName()->frame().height(), 36) << where;
      EXPECT_GE(pane->certFrontImage()->frame().y(), pane->certInstructorNumber()->frame().maxY()) << where;
    }
  }
  pane->setEditing(false, false);
  auto& shown = *pane->certificationsList().front();
  shown.setCertification(std::string("Nitrox"));
  shown.setOrganization(std::string("IATD"));
  shown.setInstructor(std::string("Lee"));
  pane->reloadPersonalDetails();
  pane->certificationsTableView()->reloadData();
  runUntilIdle();
  EXPECT_EQ(pane->certificationsTableView()->rectForRowAtIndexPath(ui::IndexPath::forRow(0, 0)).height(), 44);
  EXPECT_EQ(pane->certName()->frame().height(), 36);
  EXPECT_EQ(pane->certInstructorNumber()->frame().y(), 200 + 5 * 44);
  EXPECT_EQ(pane->personalPhotoEditLabel()->frame().y(), 88) << "it lies on the photo";
}

TEST_F(PersonalPaneTest, PhotoSourceSheetsByAvailability) {
  storeThree();
  struct Case {
    bool camera, library, picture;
    int variant;  // 0: no sheet
    std::vector<std::string> ownerButtons, cardButtons;
  };
  const std::string take = "Take Photo", edit = "Take Photo and Edit", choose = "Choose Existing Photo", del = "Delete Photo";
  const std::vector<Case> cases = {
      {true, true, true, 1, {take, choose, del}, {take, edit, choose, del}},
      {true, true, false, 2, {take, choose}, {take, edit, choose}},
      {true, false, true, 3, {take, del}, {take, edit, del}},
      {true, false, false, 4, {}, {take, edit}},
      {false, true, true, 5, {choose, del}, {choose, del}},
      {false, true, false, 0, {}, {}},
      {false, false, true, 7, {del}, {del}},
      {false, false, false, 0, {}, {}},
  };
  for (const Case& c : cases) {
    sources(c.camera, c.library);
    ui::ModalChoice::clearPresentedForTesting();
    showPane();
    auto& owner = *pane->personalItem();
    owner.setHasPhoto(c.picture);
    owner.setPhoto(c.picture ? makeImage(40, 40, [](int, int) { return opaque(1, 2, 3); }) : nullptr);
    pane->selectedCertificationItem()->setHasImage1(c.picture);
    pane->selectedCertificationItem()->setImage1(owner.photo());
    pane->setEditing(true, false);
    std::string label = std::to_string(c.camera) + std::to_string(c.library) + std::to_string(c.picture);
    pane->personalPhotoTapped(*pane->personalPhotoImageButton());
    auto sheet = topSheet();
    if (c.variant == 0 || c.variant == 4) {
      EXPECT_FALSE(sheet) << label;
    } else {
      ASSERT_TRUE(sheet) << label;
      EXPECT_EQ(sheet->tag(), Pane::kOwnerPhoto + c.variant) << label;
      EXPECT_EQ(sheet->buttonTitles(), c.ownerButtons) << label;
      sheet->dismissWithClickedButtonIndex(-1, false);
    }
    advance(0.01);
    runUntilIdle();
    if (auto presented = pane->presentedViewController()) {
      auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(presented);
      ASSERT_TRUE(picker);
      EXPECT_TRUE(c.camera && !c.library && !c.picture) << label;
      EXPECT_TRUE(picker->allowsEditing()) << "the owner's camera edits";
      picker->cancel();
    } else if (pane->popoverController() && pane->popoverController()->isPopoverVisible()) {
      EXPECT_TRUE(!c.camera && c.library && !c.picture) << label;
      EXPECT_EQ(pane->imagePickerTarget(), Pane::kOwnerPhoto);
      std::dynamic_pointer_cast<ui::ImagePickerController>(pane->popoverController()->contentViewController())->cancel();
    }
    runUntilIdle();
    ui::ModalChoice::clearPresentedForTesting();
    tap(pane->certFrontImage());
    sheet = topSheet();
    if (c.variant == 0) {
      EXPECT_FALSE(sheet) << label;
    } else {
      ASSERT_TRUE(sheet) << label;
      EXPECT_EQ(sheet->tag(), Pane::kFrontCard + c.variant) << label;
      EXPECT_EQ(sheet->buttonTitles(), c.cardButtons) << label;
      EXPECT_EQ(sheet->destructiveButtonIndex(), c.variant == 7 ? 0 : -1) << label;
      sheet->dismissWithClickedButtonIndex(-1, false);
    }
    advance(0.01);
    runUntilIdle();
    if (!c.camera && c.library && !c.picture) {
      ASSERT_TRUE(pane->popoverController() && pane->popoverController()->isPopoverVisible()) << label;
      auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(pane->popoverController()->contentViewController());
      ASSERT_TRUE(picker);
      EXPECT_TRUE(picker->allowsEditing());
      EXPECT_EQ(pane->imagePickerTarget(), Pane::kFrontCard);
      picker->cancel();
    }
    runUntilIdle();
    pane->setEditing(false, false);
  }
}

TEST_F(PersonalPaneTest, SheetButtonsOfACardAndTheOwnerPhoto) {
  storeThree();
  sources(true, true);
  showPane();
  pane->setEditing(true, false);
  struct Case {
    int target, variant, button;
    std::optional<ui::ImagePickerSourceType> source;
    bool editing;
  };
  using S = ui::ImagePickerSourceType;
  for (Case c : {Case{Pane::kFrontCard, 2, 0, S::Camera, false}, Case{Pane::kFrontCard, 2, 1, S::Camera, true},
                 Case{Pane::kBackCard, 2, 2, S::PhotoLibrary, true}, Case{Pane::kOwnerPhoto, 2, 0, S::Camera, true},
                 Case{Pane::kOwnerPhoto, 2, 1, S::PhotoLibrary, true}, Case{Pane::kOwnerPhoto, 2, 2, std::nullopt, false},
                 Case{Pane::kFrontCard, 6, 0, std::nullopt, false}}) {
    auto sheet = ui::ActionSheet::make("", pane.get(), "", "", {"a", "b", "c"});
    sheet->setTag(c.target + c.variant);
    pane->clickedButtonAtIndex(*sheet, c.button);
    advance(0.01);
    runUntilIdle();
    std::shared_ptr<ui::ImagePickerController> picker =
        std::dynamic_pointer_cast<ui::ImagePickerController>(pane->presentedViewController());
    if (!picker && pane->popoverController() && pane->popoverController()->isPopoverVisible())
      picker = std::dynamic_pointer_cast<ui::ImagePickerController>(pane->popoverController()->contentViewController());
    if (!c.source) {
      EXPECT_FALSE(picker) << c.target << "/" << c.button;
      continue;
    }
    ASSERT_TRUE(picker) << c.target << "/" << c.button;
    EXPECT_EQ(picker->sourceType(), *c.source);
    EXPECT_EQ(picker->allowsEditing(), c.editing) << c.target << "/" << c.button;
    EXPECT_EQ(pane->imagePickerTarget(), c.target);
    // The picked picture of the owner's photo is written at once.
    if (c.target == Pane::kOwnerPhoto) picker->pickImage(makeImage(200, 100, [](int, int) { return opaque(5, 5, 5); }));
    else picker->cancel();
    runUntilIdle();
    EXPECT_EQ(pane->imagePickerTarget(), Pane::kNoTarget);
    if (c.target == Pane::kOwnerPhoto) {
      auto stored = PersonalData::sharedPersonalData().newPersonalItem();
      EXPECT_TRUE(stored->hasPhoto());
      EXPECT_EQ(pane->personalItem()->photo()->size(), (ui::Size{430, 215}));
    }
  }
}

TEST_F(PersonalPaneTest, AnEmptyPickKeepsTheOwnerPhotoAndTheCard) {
  storeThree();
  sources(true, true);
  showPane();
  pane->setEditing(true, false);
  auto pick = [&](int target, std::shared_ptr<graphics::Image> image) {
    auto sheet = ui::ActionSheet::make("", pane.get(), "", "", {"a", "b", "c"});
    sheet->setTag(target + 2);
    pane->clickedButtonAtIndex(*sheet, 0);
    advance(0.01);
    runUntilIdle();
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(pane->presentedViewController());
    ASSERT_TRUE(picker) << target;
    picker->pickImage(std::move(image));
    runUntilIdle();
    EXPECT_FALSE(pane->presentedViewController()) << target;
    EXPECT_EQ(pane->imagePickerTarget(), Pane::kNoTarget) << target;
  };
  for (int target : {Pane::kOwnerPhoto, Pane::kFrontCard}) {
    pick(target, makeImage(200, 100, [](int, int) { return opaque(5, 5, 5); }));
    pick(target, nullptr);
  }
  EXPECT_TRUE(PersonalData::sharedPersonalData().newPersonalItem()->hasPhoto());
  ASSERT_TRUE(pane->personalItem()->photo());
  EXPECT_EQ(pane->personalItem()->photo()->size(), (ui::Size{430, 215}));
  ASSERT_TRUE(pane->selectedCertificationItem()->image1());
  EXPECT_TRUE(pane->selectedCertificationItem()->hasImage1());
  pane->setEditing(false, false);
  EXPECT_TRUE(storedCertificationNamed("Open Water")->hasImage1());
}

TEST_F(PersonalPaneTest, OutsideEditModeACardWithAPictureOpensItsViewer) {
  auto c = storeCertification("Rescue");
  c->setImage1(makeImage(200, 100, [](int, int) { return opaque(10, 200, 10); }));
  c->setHasImage1(true);
  ASSERT_TRUE(PersonalData::sharedPersonalData().updateCertificationItem(c));
  showPane();
  pane->selectedCertificationItem()->purgeImages();
  tap(pane->certBackImage());
  EXPECT_FALSE(pane->popoverController()) << "the back has no picture";
  tap(pane->certFrontImage());
  auto viewer = std::dynamic_pointer_cast<ImageViewer>(popoverContent());
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->title(), "Front");
  EXPECT_TRUE(viewer->image()) << "loaded first";
  EXPECT_EQ(pane->popoverController()->popoverContentSize(), (ui::Size{430, 320}));
}

TEST_F(PersonalPaneTest, TheOwnersPhotoIsDeletedOnlyByTheSecondSheetAndWrittenAtOnce) {
  auto owner = storeOwner(std::string("Ann"), std::nullopt);
  owner->setPhoto(makeImage(40, 40, [](int, int) { return opaque(1, 2, 3); }));
  owner->setHasPhoto(true);
  ASSERT_TRUE(PersonalData::sharedPersonalData().updatePersonalItem(owner));
  sources(true, true);
  showPane();
  pane->setEditing(true, false);
  EXPECT_FALSE(pane->personalPhotoEditLabel()->isHidden()) << "a photo shows the edit label";
  pane->personalPhotoTapped(*pane->personalPhotoImageButton());
  auto first = topSheet();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->tag(), Pane::kOwnerPhoto + 1);
  EXPECT_EQ(first->destructiveButtonIndex(), -1);
  first->tapButtonAtIndex(2);
  EXPECT_TRUE(PersonalData::sharedPersonalData().newPersonalItem()->hasPhoto()) << "not before the second sheet";
  advance(0.01);
  runUntilIdle();
  auto second = topSheet();
  ASSERT_TRUE(second);
  EXPECT_EQ(second->tag(), Pane::kOwnerPhoto + 8);
  EXPECT_EQ(second->buttonTitles(), (std::vector<std::string>{"Delete Photo"}));
  second->tapButtonAtIndex(second->destructiveButtonIndex());
  EXPECT_FALSE(PersonalData::sharedPersonalData().newPersonalItem()->hasPhoto());
  EXPECT_TRUE(pane->personalPhotoEditLabel()->isHidden());
  EXPECT_EQ(pane->personalPhotoImageButton()->currentTitle(), "add photo");
}

}  // namespace
}  // namespace benthar::test
