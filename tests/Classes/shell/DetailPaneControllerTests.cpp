// The editing pane's own mechanics, through a small pane of a note with a name, a pair of dates,
// a text and a photo.
#include <gtest/gtest.h>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/TextField.h"
#include "Platform/ui/TextView.h"
#include "shell/DetailPaneController.h"
#include "shell/DropShadowLabel.h"
#include "shell/ImageViewer.h"
#include "shell/PhotoFrameImageView.h"
#include "support/PaneLayout.h"
#include "support/TestImages.h"
#include "Platform/ui/UITestSupport.h"

namespace benthar::test {
namespace {

struct Note {
  std::string name, first, second, text;
  std::shared_ptr<graphics::Image> photo;
};

class NotePane : public DetailPaneController, public virtual ui::TextFieldShouldEndEditing {
public:
  NotePane() : DetailPaneController("NoteView") {}
  std::shared_ptr<Note> note;
  int stores = 0;
  std::shared_ptr<ui::ViewController> editor = std::make_shared<ui::ViewController>();
  std::shared_ptr<DropShadowLabel> nameLabel, first, second;
  std::shared_ptr<ui::TextField> nameField;
  std::shared_ptr<ui::TextView> textView;
  bool camera = false;

  void setNote(std::shared_ptr<Note> n) {
    if (n == note) return;
    leaveEditingForNewRecord();
    note = std::move(n);
    setDetailItem(note);
  }
  bool updateDatabase() override {
    ++stores;
    return true;
  }
  void firstTapped(ui::TapGestureRecognizer& r) {
    if (!tapOpensField(r, first) && !tapOpensField(r, second)) return;
    openFieldEditor({first, second}, [this] { presentViewControllerInPopoverFromRect(editor, frameOfLabels({first, second})); });
  }
  void leaveForNewRecord() { leaveEditingForNewRecord(); }
  bool textFieldShouldEndEditing(ui::TextField& field) override {
    note->name = field.text();
    nameLabel->setText(note->name);
    return true;
  }

protected:
  double loadFields(ui::View& content) override {
    nameLabel = std::make_shared<DropShadowLabel>(ui::Rect{300, 10, 300, 30});
    nameField = std::make_shared<ui::TextField>(ui::Rect{300, 10, 300, 30});
    nameField->setAlpha(0);
    nameField->setDelegate(this);
    first = std::make_shared<DropShadowLabel>(ui::Rect{300, 60, 200, 30});
    second = std::make_shared<DropShadowLabel>(ui::Rect{300, 100, 200, 30});
    first->setPlaceholder(std::string("first"));
    textView = std::make_shared<ui::TextView>(ui::Rect{20, 700, 600, 100});
    textView->setDelegate(this);
    for (const auto& v : std::vector<std::shared_ptr<ui::View>>{nameLabel, nameField, first, second, textView}) content.addSubview(v);
    addTapRecognizer(*first, &NotePane::firstTapped);
    addTapRecognizer(*second, &NotePane::firstTapped);
    photoView()->setFrame(ui::Rect{10, 10, 280, 208});
    return 900;
  }
  bool hasRecord() const override { return note != nullptr; }
  void fillFields() override {
    nameLabel->setText(note->name);
    nameField->setText(note->name);
    first->setText(note->first);
    second->setText(note->second);
    setTextViewText(textView, note->text);
    showPhoto();
  }
  std::vector<std::shared_ptr<DropShadowLabel>> fieldLabels() const override { return {first, second}; }
  std::vector<TextInput> textInputs() override { return {{textView, textView->frame()}, {nameField, nameField->frame()}}; }
  std::vector<std::pair<std::shared_ptr<ui::View>, std::shared_ptr<ui::View>>> crossFadedPairs() const override {
    return {{nameLabel, nameField}};
  }
  bool leavesEditingForCamera() const override { return camera; }
  std::string photoViewerTitle() const override { return "Note Photo"; }
  bool recordHasPhoto() const override { return note && note->photo; }
  std::shared_ptr<graphics::Image> recordPhoto() override { return note ? note->photo : nullptr; }
  void setRecordPhoto(std::shared_ptr<graphics::Image> photo) override { note->photo = std::move(photo); }
};

class StepList : public BNDetailViewControllerDelegate::StepBackFromItem,
                 public BNDetailViewControllerDelegate::StepForwardFromItem,
                 public BNDetailViewControllerDelegate::StartEditingItem {
public:
  std::vector<std::string> heard;
  void stepBackFromItem(ui::ViewController&, const BNDetailItem&) override { heard.push_back("back"); }
  void stepForwardFromItem(ui::ViewController&, const BNDetailItem&) override { heard.push_back("forward"); }
  void startEditingItem(ui::ViewController&, const BNDetailItem&) override { heard.push_back("edit"); }
};

class DetailPaneControllerTest : public UITest {
protected:
  void SetUp() override {
    UITest::SetUp();
    ui::Device::currentDevice().setUserInterfaceIdiom(ui::UserInterfaceIdiom::Pad);
    ui::ImagePickerController::resetAvailabilityForTesting();
    pane_ = std::make_shared<NotePane>();
  }
  void TearDown() override {
    ui::ImagePickerController::resetAvailabilityForTesting();
    pane_.reset();
    UITest::TearDown();
  }
  // The pane on screen showing a note.
  std::shared_ptr<Note> shown(bool startEditing = false) {
    auto note = std::make_shared<Note>(Note{"Log", "", "June", "", nullptr});
    pane_->setNote(note);
    pane_->setStartEditing(startEditing);
    show(pane_);
    window_->layoutIfNeeded();
    return note;
  }
  // The toolbar's titles after the step control and the space.
  std::string bar() {
    std::string out;
    for (const auto& item : pane_->toolbar()->items()) {
      if (item->isSpace() || item->customView()) continue;
      out += (out.empty() ? "" : " ") + item->displayTitle() + (item->isEnabled() ? "" : "-");
    }
    return out;
  }
  void tap(ui::View& view) {
    for (const auto& r : ui::TapGestureRecognizer::recognizersOfView(view)) r->fire();
  }
  std::shared_ptr<NotePane> pane_;
};

TEST_F(DetailPaneControllerTest, TheToolbarSwapsItsButtonsWithTheRecordAndTheEditingState) {
  show(pane_);
  EXPECT_EQ(bar(), "+ Trash- Edit-") << "placeholders while nothing is shown";
  EXPECT_TRUE(pane_->scrollView()->isHidden());
  EXPECT_FALSE(pane_->noRecordView()->isHidden());

  auto note = std::make_shared<Note>(Note{"Log", "", "", "", nullptr});
  pane_->setNote(note);
  pane_->setStartEditing(true);
  pane_->viewWillAppear(false);
  EXPECT_EQ(bar(), "+ Trash Done") << "a new record opens in editing";
  EXPECT_TRUE(pane_->paneEditing());
  EXPECT_FALSE(pane_->startEditing()) << "the reload consumed the flag";
  EXPECT_EQ(pane_->nameField->alpha(), 1);
  EXPECT_EQ(pane_->nameLabel->alpha(), 0);
  EXPECT_TRUE(pane_->first->editing());

  StepList list;
  pane_->setDetailViewControllerDelegate(&list);
  const int stores = pane_->stores;
  ASSERT_TRUE(pane_->doneButton()->tap());
  EXPECT_EQ(list.heard, std::vector<std::string>{"edit"}) << "the list hears it before the state flips";
  EXPECT_FALSE(pane_->paneEditing());
  EXPECT_EQ(bar(), "+ Trash Edit");
  EXPECT_EQ(pane_->stores, stores + 1);
  EXPECT_EQ(pane_->nameLabel->alpha(), 1);

  // A record that goes away while the pane edits still leaves the placeholders.
  pane_->setPaneEditing(true);
  pane_->note.reset();
  pane_->setDetailItem(nullptr);
  pane_->viewWillAppear(false);
  EXPECT_EQ(bar(), "+ Trash- Edit-");
  pane_->setDetailViewControllerDelegate(nullptr);
}

TEST_F(DetailPaneControllerTest, LeavingEditingStoresEveryTimeAndTheHooksKeepTheirModes) {
  shown();
  pane_->stores = 0;
  pane_->setPaneEditing(false);
  EXPECT_EQ(pane_->stores, 1) << "also when the pane was not editing";
  pane_->saveCurrentState();
  EXPECT_EQ(pane_->stores, 1) << "nothing to save outside editing";
  pane_->setPaneEditing(true);
  EXPECT_EQ(pane_->stores, 1);
  pane_->saveCurrentState();
  EXPECT_EQ(pane_->stores, 2);
  EXPECT_TRUE(pane_->paneEditing()) << "saving the state stays in editing";
  pane_->prepareToReloadData();
  EXPECT_EQ(pane_->stores, 3);
  EXPECT_FALSE(pane_->paneEditing());
  // A new record stores the old one first.
  pane_->setPaneEditing(true);
  pane_->setNote(std::make_shared<Note>());
  EXPECT_EQ(pane_->stores, 4);
  EXPECT_FALSE(pane_->paneEditing());
}

TEST_F(DetailPaneControllerTest, StepsFollowTheFlagsAlsoWhenTheyCameBeforeTheView) {
  pane_->setIsFirstItem(true);
  StepList list;
  pane_->setDetailViewControllerDelegate(&list);
  shown();
  auto& control = *pane_->forwardBackControl();
  EXPECT_FALSE(control.isEnabledForSegmentAtIndex(0));
  EXPECT_TRUE(control.isEnabledForSegmentAtIndex(1));
  control.tapSegment(1);
  pane_->setIsFirstItem(false);
  pane_->setIsLastItem(true);
  EXPECT_TRUE(control.isEnabledForSegmentAtIndex(0));
  EXPECT_FALSE(control.isEnabledForSegmentAtIndex(1));
  control.tapSegment(0);
  EXPECT_EQ(list.heard, (std::vector<std::string>{"forward", "back"}));
  pane_->setDetailViewControllerDelegate(nullptr);
}

TEST_F(DetailPaneControllerTest, AFieldOpensItsEditorInAPopoverAMomentAfterATapWhileEditing) {
  shown();
  tap(*pane_->first);
  dispatch::RunLoop::main().advance(1);
  EXPECT_TRUE(ui::PopoverController::visiblePopovers().empty()) << "a tap outside editing opens nothing";
  EXPECT_FALSE(pane_->first->selected());

  pane_->setPaneEditing(true);
  tap(*pane_->second);
  EXPECT_TRUE(pane_->first->selected());
  EXPECT_TRUE(pane_->second->selected()) << "both labels of the pair";
  dispatch::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(ui::PopoverController::visiblePopovers().empty()) << "not before the delay";
  dispatch::RunLoop::main().advance(DetailPaneController::kEditorDelay);
  auto popover = pane_->popoverController();
  ASSERT_TRUE(popover && popover->isPopoverVisible());
  auto nav = std::dynamic_pointer_cast<ui::NavigationController>(popover->contentViewController());
  ASSERT_NE(nav, nullptr);
  EXPECT_EQ(nav->viewControllers().front(), pane_->editor);
  EXPECT_EQ(popover->popoverContentSize(), DetailPaneController::kFallbackPopoverSize) << "no preferred size";
  EXPECT_EQ(popover->anchorRect(), pane_->first->convertRect(ui::Rect{0, 0, 200, 70}, nullptr)) << "the two labels' frames joined";

  // A tap outside deselects and keeps the value.
  pane_->second->setText("June");
  ASSERT_TRUE(popover->tapOutside());
  EXPECT_FALSE(pane_->first->selected());
  EXPECT_FALSE(pane_->second->selected());
  EXPECT_TRUE(pane_->currentlySelectedLabel().empty());
  EXPECT_EQ(pane_->note->second, "June");
  EXPECT_EQ(pane_->second->text(), "June");

  // Sizes the editors ask for, and when the fallback stands in.
  const std::pair<ui::Size, ui::Size> sizes[] = {
      {{400, 300}, {400, 300}}, {{320, 1}, {320, 1}}, {{319, 300}, {320, 480}}, {{500, 0}, {320, 480}}};
  for (const auto& [preferred, used] : sizes) {
    pane_->editor->setPreferredContentSize(preferred);
    pane_->presentViewControllerInPopoverFromRect(pane_->editor, ui::Rect{300, 60, 200, 30});
    EXPECT_EQ(pane_->popoverController()->popoverContentSize(), used) << preferred.width << " x " << preferred.height;
    pane_->commonCancelAction();
    EXPECT_FALSE(pane_->popoverController()->isPopoverVisible());
  }
}

TEST_F(DetailPaneControllerTest, ARotationClosesTheOpenPopoverAndUnmarksItsFields) {
  shown();
  pane_->setPaneEditing(true);
  tap(*pane_->second);
  dispatch::RunLoop::main().advance(DetailPaneController::kEditorDelay);
  ASSERT_TRUE(pane_->popoverController() && pane_->popoverController()->isPopoverVisible());
  ASSERT_TRUE(pane_->second->selected());
  ui::Application::sharedApplication().rotateTo(ui::InterfaceOrientation::LandscapeLeft);
  EXPECT_FALSE(pane_->popoverController()->isPopoverVisible());
  EXPECT_FALSE(pane_->first->selected());
  EXPECT_FALSE(pane_->second->selected());
}

TEST_F(DetailPaneControllerTest, ScrolledFieldsStayUnderTheToolbarAndTheStatusBar) {
  shown();
  auto& scroll = *pane_->scrollView();
  const double bars = pane_->toolbar()->convertRect(pane_->toolbar()->bounds(), nullptr).maxY();
  const auto before = screenRowsAbove(*window_, bars);
  // Scrolled down, the photo, the name and the dates pass behind the bars.
  scroll.setContentOffset(ui::Point{0, 600});
  EXPECT_TRUE(screenRowsAbove(*window_, bars) == before) << "fields drawn over the bars";
}

TEST_F(DetailPaneControllerTest, TheKeyboardInsetComesAndGoesOnlyWhileEditing) {
  shown();
  EXPECT_FALSE(pane_->nameField->tap()) << "text inputs take focus only while editing";
  pane_->setPaneEditing(true);
  ASSERT_TRUE(pane_->nameField->tap());
  const double keyboard = ui::Keyboard::frame().height();
  ASSERT_GT(keyboard, 0);
  EXPECT_EQ(pane_->scrollView()->contentInset().bottom, keyboard);
  pane_->nameField->typeText(" book");
  pane_->setPaneEditing(false);
  EXPECT_EQ(pane_->note->name, "Log book") << "the focused field hands its text over when editing ends";
  EXPECT_EQ(pane_->scrollView()->contentInset().bottom, 0);
  EXPECT_FALSE(ui::Keyboard::isVisible());

  // The text view low in the pane comes up above the keyboard.
  pane_->setPaneEditing(true);
  ASSERT_TRUE(pane_->textView->tap());
  const ui::ScrollView& scroll = *pane_->scrollView();
  EXPECT_GT(scroll.contentOffset().y, 0);
  const ui::Rect keyboardInPane = pane_->scrollView()->convertRect(pane_->textView->frame(), nullptr);
  EXPECT_LE(keyboardInPane.maxY(), ui::Keyboard::frame().minY()) << "the text view ends above the keyboard";
  pane_->setPaneEditing(false);
}

TEST_F(DetailPaneControllerTest, AFilledTextViewScrollsToItsTopAMomentAfterAReload) {
  auto note = shown();
  note->text = std::string(40, 'x') + "\n" + std::string(400, 'y');
  pane_->viewWillAppear(false);
  pane_->textView->setContentOffset(ui::Point{0, 60});
  dispatch::RunLoop::main().advance(DetailPaneController::kScrollTextViewDelay);
  EXPECT_EQ(pane_->textView->contentOffset().y, 0);
}

TEST(DetailPanePhoto, ThePhotoViewFitsTheBoxKeepingTheImagesProportions) {
  const ui::Size box = DetailPaneController::kPhotoBox;
  auto fitted = DetailPaneController::fittedPhotoSize(box, {800, 600});
  EXPECT_NEAR(fitted.width, 277.3, 0.05);
  EXPECT_EQ(fitted.height, 208);
  EXPECT_EQ(DetailPaneController::fittedPhotoSize(box, {600, 300}), (ui::Size{280, 140}));
  EXPECT_EQ(DetailPaneController::fittedPhotoSize(box, {280, 208}), box);
}

TEST(DetailPanePhoto, TheSheetFollowsTheSourcesAndThePhoto) {
  using P = DetailPaneController::PhotoChoice;
  struct Case {
    bool camera, library, photo;
    int tag;
    std::vector<P> choices;
  };
  const Case cases[] = {
      {true, true, true, 1, {P::TakePhoto, P::TakePhotoAndEdit, P::ChooseExistingPhoto, P::DeletePhoto}},
      {true, true, false, 2, {P::TakePhoto, P::TakePhotoAndEdit, P::ChooseExistingPhoto}},
      {true, false, true, 3, {P::TakePhoto, P::TakePhotoAndEdit, P::DeletePhoto}},
      {true, false, false, 4, {P::TakePhoto, P::TakePhotoAndEdit}},
      {false, true, true, 5, {P::ChooseExistingPhoto, P::DeletePhoto}},
      {false, true, false, 6, {P::ChooseExistingPhoto}},
      {false, false, true, 7, {P::DeletePhoto}},
      {false, false, false, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tag);
    const int tag = DetailPaneController::photoSheetTag(c.camera, c.library, c.photo);
    EXPECT_EQ(tag, c.tag);
    EXPECT_EQ(DetailPaneController::photoSheetChoices(tag), c.choices);
  }
  EXPECT_EQ(DetailPaneController::photoSheetChoices(8), std::vector<P>{P::DeletePhoto});
}

// The photo is named for VoiceOver and in the screen text, with a picture and with the blank one.
TEST_F(DetailPaneControllerTest, ThePhotoHasAName) {
  auto note = shown();
  const std::string name = foundation::localized("Photo", "Accessibility");
  EXPECT_EQ(pane_->photoView()->accessibilityLabel(), name);
  EXPECT_NE(ui::screenText(*window_).find("(" + name + ")"), std::string::npos) << ui::screenText(*window_);
  note->photo = makeImage(600, 300, [](int, int) { return opaque(0, 0, 255); });
  pane_->showPhoto();
  window_->layoutIfNeeded();
  EXPECT_NE(ui::screenText(*window_).find("(" + name + ")"), std::string::npos) << ui::screenText(*window_);
}

TEST_F(DetailPaneControllerTest, DeletingThePhotoAsksAgainAMomentLater) {
  ui::ImagePickerController::setCameraAvailable(false);
  ui::ImagePickerController::setPhotoLibraryAvailable(false);
  auto note = shown();
  tap(*pane_->photoView());
  EXPECT_EQ(ui::ModalChoice::topmost(), nullptr) << "nothing to offer, nothing to view";
  note->photo = makeImage(600, 300, [](int, int) { return opaque(0, 0, 255); });
  // Outside editing a tap shows the photo in the viewer.
  tap(*pane_->photoView());
  ASSERT_TRUE(pane_->popoverController() && pane_->popoverController()->isPopoverVisible());
  auto nav = std::dynamic_pointer_cast<ui::NavigationController>(pane_->popoverController()->contentViewController());
  ASSERT_NE(nav, nullptr);
  auto viewer = std::dynamic_pointer_cast<ImageViewer>(nav->viewControllers().front());
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->title(), "Note Photo");
  EXPECT_EQ(viewer->image(), note->photo);
  pane_->commonCancelAction();
  pane_->setPaneEditing(true);
  ui::ModalChoice::clearPresentedForTesting();
  tap(*pane_->photoView());
  auto sheet = pane_->photoSheet();
  ASSERT_TRUE(sheet && sheet->isVisible());
  EXPECT_EQ(sheet->tag(), 7);
  EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
  ASSERT_TRUE(sheet->tapButtonAtIndex(0));
  dispatch::RunLoop::main().runUntilIdle();
  EXPECT_EQ(pane_->photoSheet(), sheet) << "the confirmation waits";
  dispatch::RunLoop::main().advance(DetailPaneController::kPresentationDelay);
  auto confirm = pane_->photoSheet();
  ASSERT_TRUE(confirm && confirm->isVisible());
  EXPECT_EQ(confirm->tag(), 8);
  EXPECT_EQ(confirm->buttonTitleAtIndex(0), "Delete Photo");
  EXPECT_NE(note->photo, nullptr);
  ASSERT_TRUE(confirm->tapButtonAtIndex(0));
  EXPECT_EQ(note->photo, nullptr);
  EXPECT_EQ(pane_->photoView()->frame().size, DetailPaneController::kPhotoBox);
  ui::ModalChoice::clearPresentedForTesting();
}

TEST_F(DetailPaneControllerTest, TheCameraKeepsEditingAndAPickWithoutAPictureKeepsThePhoto) {
  ui::ImagePickerController::setCameraAvailable(true);
  auto note = shown();
  auto old = makeImage(600, 300, [](int, int) { return opaque(0, 255, 0); });
  note->photo = old;
  pane_->setPaneEditing(true);
  const int stores = pane_->stores;
  pane_->presentImagePickerWithSourceType(ui::ImagePickerSourceType::Camera, true);
  EXPECT_TRUE(pane_->takingPhotoInModalView());
  EXPECT_EQ(pane_->presentedViewController(), nullptr);
  dispatch::RunLoop::main().advance(DetailPaneController::kPresentationDelay);
  ASSERT_EQ(pane_->presentedViewController(), pane_->imagePicker());
  EXPECT_TRUE(pane_->paneEditing()) << "the camera covering the pane leaves it editing";
  EXPECT_EQ(pane_->stores, stores);
  // A change of record while the camera is up keeps editing too.
  pane_->leaveForNewRecord();
  EXPECT_TRUE(pane_->paneEditing());

  ASSERT_TRUE(pane_->imagePicker()->pickImage(nullptr));
  EXPECT_EQ(note->photo, old) << "no usable picture, the photo stays";
  EXPECT_EQ(pane_->presentedViewController(), nullptr);
  dispatch::RunLoop::main().runUntilIdle();
  EXPECT_FALSE(pane_->takingPhotoInModalView()) << "cleared once the pane is back";

  // From the library, in a popover, a picture cropped and scaled to fit 430 x 320.
  pane_->presentImagePickerWithSourceType(ui::ImagePickerSourceType::PhotoLibrary, true);
  dispatch::RunLoop::main().advance(DetailPaneController::kPresentationDelay);
  ASSERT_TRUE(pane_->popoverController()->isPopoverVisible());
  ASSERT_TRUE(pane_->imagePicker()->pickImage(makeImage(800, 600, [](int, int) { return opaque(255, 0, 0); }), graphics::Rect{0, 0, 800, 600}));
  ASSERT_NE(note->photo, old);
  EXPECT_EQ(note->photo->size(), (graphics::Size{427, 320}));
  EXPECT_FALSE(pane_->popoverController()->isPopoverVisible());
  EXPECT_EQ(pane_->photoView()->frame().size, DetailPaneController::fittedPhotoSize(DetailPaneController::kPhotoBox, {427, 320}));
}

}  // namespace
}  // namespace benthar::test
