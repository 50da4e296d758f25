#include "shell/DetailPaneController.h"

#include <algorithm>

#include "Platform/dispatch/Queue.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/ImageNamed.h"
#include "shell/PickedPicture.h"
#include "shell/BNNavigationController.h"
#include "shell/ControllerActions.h"
#include "shell/DropShadowLabel.h"
#include "shell/ImageViewer.h"
#include "shell/PhotoFrameImageView.h"

namespace {

const char* const kPlaceholderPhoto = "no_photo_large.png";
const char* const kEditorSelector = "postFieldEditor";
const char* const kScrollSelector = "scrollTextViewToTop";

std::string choiceTitle(DetailPaneController::PhotoChoice choice) {
  using Choice = DetailPaneController::PhotoChoice;
  switch (choice) {
    case Choice::TakePhoto: return foundation::localized("Take Photo", "Personal");
    case Choice::TakePhotoAndEdit: return foundation::localized("Take Photo and Edit", "Localizable-iPad");
    case Choice::ChooseExistingPhoto: return foundation::localized("Choose Existing Photo", "Personal");
    case Choice::DeletePhoto: return foundation::localized("Delete Photo", "Personal");
  }
  return "";
}

}  // namespace

// --- Geometry and sheets ---

ui::Size DetailPaneController::fittedPhotoSize(ui::Size box, ui::Size image) {
  if (image.width <= 0 || image.height <= 0 || box.height <= 0) return box;
  if (box.width / box.height <= image.width / image.height) return ui::Size{box.width, image.height * box.width / image.width};
  return ui::Size{image.width * box.height / image.height, box.height};
}

int DetailPaneController::photoSheetTag(bool camera, bool library, bool hasPhoto) {
  if (camera && library) return hasPhoto ? kCameraLibraryPhotoSheet : kCameraLibrarySheet;
  if (camera) return hasPhoto ? kCameraPhotoSheet : kCameraSheet;
  if (library) return hasPhoto ? kLibraryPhotoSheet : kLibrarySheet;
  return hasPhoto ? kPhotoOnlySheet : 0;
}

std::vector<DetailPaneController::PhotoChoice> DetailPaneController::photoSheetChoices(int tag) {
  using Choice = PhotoChoice;
  switch (tag) {
    case kCameraLibraryPhotoSheet: return {Choice::TakePhoto, Choice::TakePhotoAndEdit, Choice::ChooseExistingPhoto, Choice::DeletePhoto};
    case kCameraLibrarySheet: return {Choice::TakePhoto, Choice::TakePhotoAndEdit, Choice::ChooseExistingPhoto};
    case kCameraPhotoSheet: return {Choice::TakePhoto, Choice::TakePhotoAndEdit, Choice::DeletePhoto};
    case kCameraSheet: return {Choice::TakePhoto, Choice::TakePhotoAndEdit};
    case kLibraryPhotoSheet: return {Choice::ChooseExistingPhoto, Choice::DeletePhoto};
    case kLibrarySheet: return {Choice::ChooseExistingPhoto};
    case kPhotoOnlySheet:
    case kDeleteConfirmationSheet: return {Choice::DeletePhoto};
    default: return {};
  }
}

// --- Life cycle ---

DetailPaneController::DetailPaneController(std::string nibName) : BNDetailViewController(std::move(nibName)) {}

DetailPaneController::~DetailPaneController() {
  dispatch::RunLoop::main().cancelPreviousPerformRequests(this);
  if (popoverController_) {
    if (popoverController_->delegate() == this) popoverController_->setDelegate(nullptr);
    if (popoverController_->isPopoverVisible()) popoverController_->dismissPopoverAnimated(false);
  }
  if (picker_ && picker_->delegate() == this) picker_->setDelegate(nullptr);
  if (photoSheet_ && photoSheet_->delegate() == this) photoSheet_->setDelegate(nullptr);
  if (forwardBackControl_) forwardBackControl_->removeTarget(nullptr);
}

void DetailPaneController::loadView() {
  BNDetailViewController::loadView();
  auto root = view();
  detailDescriptionLabel()->setHidden(true);
  const ui::Rect b = root->bounds();
  const ui::Rect below{0, ui::kToolbarHeight, b.width(), std::max(0.0, b.height() - ui::kToolbarHeight)};
  scrollView_ = std::make_shared<BNVerticalScrollView>(below);
  // What scrolls out of the page is cut off at its edges, not drawn over the toolbar.
  scrollView_->setClipsToBounds(true);
  scrollView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  contentView_ = std::make_shared<ui::View>(ui::Rect{0, 0, below.width(), below.height()});
  contentView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  scrollView_->addSubview(contentView_);
  root->addSubview(scrollView_);

  noRecordView_ = std::make_shared<ui::View>(below);
  noRecordView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  noRecordView_->setBackgroundColor(ui::Color::whiteColor());
  auto message = std::make_shared<ui::Label>(ui::Rect{20, below.height() / 2 - 20, below.width() - 40, 40});
  message->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin |
                               ui::Autoresizing::FlexibleBottomMargin);
  message->setTextAlignment(ui::TextAlignment::Center);
  message->setTextColor(ui::Color::grayColor());
  message->setText(noRecordText());
  noRecordView_->addSubview(message);
  noRecordView_->setHidden(true);
  root->addSubview(noRecordView_);

  photoView_ = std::make_shared<PhotoFrameImageView>(ui::Rect{0, 0, photoBox().width, photoBox().height});
  photoView_->setAccessibilityLabel(foundation::localized("Photo", "Accessibility"));
  contentView_->addSubview(photoView_);
  const double height = loadFields(*contentView_);
  contentView_->setFrame(ui::Rect{0, 0, below.width(), height});
  scrollView_->setContentSize(ui::Size{below.width(), height});
}

void DetailPaneController::viewDidLoad() {
  BNDetailViewController::viewDidLoad();
  auto self = sharedSelf<DetailPaneController>(this);
  editButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Edit, barAction(self, &DetailPaneController::editButtonPressed));
  doneButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, barAction(self, &DetailPaneController::editButtonPressed));
  noEditButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Edit);
  noEditButton_->setEnabled(false);
  deleteButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Trash, barAction(self, &DetailPaneController::deleteButtonPressed));
  noDeleteButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Trash);
  noDeleteButton_->setEnabled(false);
  addButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Add, barAction(self, &DetailPaneController::addButtonPressed));

  forwardBackControl_ = std::make_shared<ui::SegmentedControl>(
      std::vector<std::string>{foundation::localized("Previous", "Localizable-iPad"), foundation::localized("Next", "Localizable-iPad")});
  forwardBackControl_->setMomentary(true);
  forwardBackControl_->setFrame(ui::Rect{0, 0, 170, 30});
  forwardBackControl_->addTarget(controlAction(self, &DetailPaneController::forwardBackControlSelected), ui::ControlEvent::ValueChanged);
  // Flags that came before the view.
  forwardBackControl_->setEnabled(!isFirstItem_, 0);
  forwardBackControl_->setEnabled(!isLastItem_, 1);
  forwardBackItem_ = ui::BarButtonItem::withCustomView(forwardBackControl_);

  toolbar()->setItems({forwardBackItem_, ui::BarButtonItem::flexibleSpace(), addButton_, noDeleteButton_, noEditButton_}, false);
  addTapRecognizer(*photoView_, &DetailPaneController::photoTapped);
}

void DetailPaneController::viewWillAppear(bool animated) {
  BNDetailViewController::viewWillAppear(animated);
  reloadDetails();
  std::weak_ptr<DetailPaneController> weak = sharedSelf<DetailPaneController>(this);
  localeObserver_ = foundation::ScopedObserver(foundation::CurrentLocaleDidChangeNotification, nullptr, [weak](const foundation::Notification&) {
    if (auto pane = weak.lock()) pane->localeChanged();
  });
}

void DetailPaneController::viewDidAppear(bool animated) {
  BNDetailViewController::viewDidAppear(animated);
  if (takingPhotoInModalView_) {
    scrollView_->scrollRectToVisible(photoFrame(), false);
    takingPhotoInModalView_ = false;
  }
}

void DetailPaneController::viewWillDisappear(bool animated) {
  BNDetailViewController::viewWillDisappear(animated);
  if (!takingPhotoInModalView_ || leavesEditingForCamera()) setPaneEditing(false);
  localeObserver_.reset();
}

void DetailPaneController::viewDidLayoutSubviews() {
  BNDetailViewController::viewDidLayoutSubviews();
  // The content starts under the toolbar, wherever the status bar put it.
  const ui::Rect below = areaBelowToolbar();
  scrollView_->setFrame(below);
  noRecordView_->setFrame(below);
  // A turn gives the labels another width to wrap in.
  fitLabelsToTexts();
}

void DetailPaneController::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) {
  BNDetailViewController::willAnimateRotationToInterfaceOrientation(to, duration);
  if (popoverController_ && popoverController_->isPopoverVisible()) {
    popoverController_->dismissPopoverAnimated(true);
    // Closed without its editor's answer, it ends as a tap outside ends.
    popoverControllerDidDismissPopover(*popoverController_);
  }
}

// --- State ---

void DetailPaneController::setIsFirstItem(bool first) {
  isFirstItem_ = first;
  if (forwardBackControl_) forwardBackControl_->setEnabled(!first, 0);
}

void DetailPaneController::setIsLastItem(bool last) {
  isLastItem_ = last;
  if (forwardBackControl_) forwardBackControl_->setEnabled(!last, 1);
}

void DetailPaneController::swapToolbarButton(const std::shared_ptr<ui::BarButtonItem>& button,
                                             const std::shared_ptr<ui::BarButtonItem>& replacement) {
  if (!isViewLoaded() || !button || !replacement) return;
  ui::BarButtonItems items = toolbar()->items();
  auto at = std::find(items.begin(), items.end(), button);
  if (at == items.end()) return;
  *at = replacement;
  toolbar()->setItems(std::move(items), true);
}

void DetailPaneController::reloadDetails() {
  if (!isViewLoaded()) return;
  if (!hasRecord()) {
    scrollView_->setHidden(true);
    noRecordView_->setHidden(false);
    swapToolbarButton(deleteButton_, noDeleteButton_);
    const auto& items = toolbar()->items();
    if (std::find(items.begin(), items.end(), editButton_) != items.end()) swapToolbarButton(editButton_, noEditButton_);
    else swapToolbarButton(doneButton_, noEditButton_);
    return;
  }
  noRecordView_->setHidden(true);
  scrollView_->setHidden(false);
  swapToolbarButton(noDeleteButton_, deleteButton_);
  swapToolbarButton(noEditButton_, editButton_);
  fillFields();
  fitLabelsToTexts();
  if (startEditing_) {
    if (!editing_) {
      swapToolbarButton(editButton_, doneButton_);
      setPaneEditing(true);
    }
    startEditing_ = false;
  }
}

void DetailPaneController::setPaneEditing(bool editing) {
  if (editing != editing_ && isViewLoaded()) {
    if (editing) swapToolbarButton(editButton_, doneButton_);
    else swapToolbarButton(doneButton_, editButton_);
  }
  editing_ = editing;
  for (const auto& label : fieldLabels())
    if (label) label->setEditing(editing);
  editingDidChange(editing);
  // Placeholders and clear buttons come and go with editing.
  fitLabelsToTexts();
  const auto pairs = crossFadedPairs();
  if (editing) {
    ui::View::animateWithDuration(kCrossFadeDuration, [&pairs] {
      for (const auto& [label, field] : pairs) {
        if (label) label->setAlpha(0);
        if (field) field->setAlpha(1);
      }
    });
    observeKeyboardWillShow();
    return;
  }
  // The focused input hands its text to the record through its delegate.
  if (isViewLoaded()) {
    for (const auto& input : textInputs()) {
      if (input.input && input.input->isFirstResponder()) {
        input.input->resignFirstResponder();
        break;
      }
    }
  }
  ui::View::animateWithDuration(kCrossFadeDuration, [&pairs] {
    for (const auto& [label, field] : pairs) {
      if (label) label->setAlpha(1);
      if (field) field->setAlpha(0);
    }
  });
  keyboardShowObserver_.reset();
  keyboardHideObserver_.reset();
  updateDatabase();
}

void DetailPaneController::leaveEditingForNewRecord() {
  if (!takingPhotoInModalView_) setPaneEditing(false);
}

void DetailPaneController::takeRecordChangedElsewhere(const std::function<void()>& replace) {
  dismissPopover(true);
  if (editing_) setPaneEditing(false);
  replace();
  reloadDetails();
}

// --- Toolbar requests ---

void DetailPaneController::editButtonPressed() {
  startEditingItem();
  setPaneEditing(!editing_);
}

void DetailPaneController::addButtonPressed() {
  if (addButton_) addItem(*addButton_);
}

void DetailPaneController::deleteButtonPressed() {
  if (deleteButton_) deleteItem(*deleteButton_);
}

void DetailPaneController::forwardBackControlSelected() {
  if (!forwardBackControl_) return;
  if (forwardBackControl_->selectedSegmentIndex() == 0) stepBackFromItem();
  else stepForwardFromItem();
}

// --- Field editors ---

bool DetailPaneController::tapOpensField(const ui::TapGestureRecognizer& recognizer, const std::shared_ptr<DropShadowLabel>& label,
                                         bool opensInViewMode) const {
  return label && recognizer.view() == label && (editing_ || opensInViewMode);
}

void DetailPaneController::openFieldEditor(std::vector<std::shared_ptr<DropShadowLabel>> labels, std::function<void()> post) {
  for (const auto& label : labels) label->setSelected(true);
  currentlySelectedLabel_ = std::move(labels);
  std::weak_ptr<DetailPaneController> weak = sharedSelf<DetailPaneController>(this);
  dispatch::RunLoop::main().performAfterDelay(this, kEditorSelector, kEditorDelay, [weak, post = std::move(post)] {
    if (weak.lock()) post();
  });
}

ui::Rect DetailPaneController::frameOfLabels(const std::vector<std::shared_ptr<DropShadowLabel>>& labels) const {
  ui::Rect rect;
  bool first = true;
  for (const auto& label : labels) {
    const ui::Rect f = contentView_ ? label->convertRect(label->bounds(), contentView_.get()) : label->frame();
    if (first) {
      rect = f;
      first = false;
      continue;
    }
    const double x = std::min(rect.minX(), f.minX()), y = std::min(rect.minY(), f.minY());
    rect = ui::Rect{x, y, std::max(rect.maxX(), f.maxX()) - x, std::max(rect.maxY(), f.maxY()) - y};
  }
  return rect;
}

void DetailPaneController::presentViewControllerInPopoverFromRect(const std::shared_ptr<ui::ViewController>& controller, ui::Rect rect,
                                                                  ui::PopoverArrowDirection arrows) {
  dismissPopover(false);
  auto nav = std::make_shared<BNNavigationController>(controller);
  popoverController_ = std::make_shared<ui::PopoverController>(nav);
  popoverController_->setDelegate(this);
  const ui::Size preferred = controller->preferredContentSize();
  const bool usable = preferred.width >= kMinimumPopoverWidth && preferred.height > 0;
  popoverController_->setPopoverContentSize(usable ? preferred : kFallbackPopoverSize);
  popoverController_->presentPopoverFromRect(rect, contentView().get(), arrows, true);
}

void DetailPaneController::deselectLabels() {
  for (const auto& label : currentlySelectedLabel_) label->setSelected(false);
  currentlySelectedLabel_.clear();
}

void DetailPaneController::commonCancelAction() {
  if (popoverController_ && popoverController_->isPopoverVisible()) popoverController_->dismissPopoverAnimated(true);
  deselectLabels();
  // A saving editor has just changed its field's text.
  fitLabelsToTexts();
}

void DetailPaneController::popoverControllerDidDismissPopover(ui::PopoverController&) { deselectLabels(); }

void DetailPaneController::dismissPopover(bool animated) {
  if (popoverController_ && popoverController_->isPopoverVisible()) popoverController_->dismissPopoverAnimated(animated);
}

// --- Keyboard and text ---

void DetailPaneController::observeKeyboardWillShow() {
  std::weak_ptr<DetailPaneController> weak = sharedSelf<DetailPaneController>(this);
  keyboardShowObserver_ = foundation::ScopedObserver(ui::KeyboardWillShowNotification, nullptr, [weak](const foundation::Notification& n) {
    if (auto pane = weak.lock()) pane->keyboardWillShow(n);
  });
}

ui::Rect DetailPaneController::keyboardFrameInView(const foundation::Notification& notification) {
  // The keyboard's frame is in window coordinates; the pane's view sits somewhere in the window.
  const ui::Rect frame = ui::Keyboard::endFrame(notification);
  const ui::Point origin = view()->convertPoint(ui::Point{0, 0}, nullptr);
  return ui::Rect{frame.x() - origin.x, frame.y() - origin.y, frame.width(), frame.height()};
}

void DetailPaneController::keyboardWillShow(const foundation::Notification& notification) {
  if (!isViewLoaded()) return;
  const ui::Rect keyboard = keyboardFrameInView(notification);
  std::weak_ptr<DetailPaneController> weak = sharedSelf<DetailPaneController>(this);
  ui::View::animateWithDuration(ui::Keyboard::animationDuration(notification), [&] {
    keyboardHideObserver_ = foundation::ScopedObserver(ui::KeyboardWillHideNotification, nullptr, [weak](const foundation::Notification& n) {
      if (auto pane = weak.lock()) pane->keyboardWillHide(n);
    });
    ui::EdgeInsets inset = scrollView_->contentInset();
    inset.bottom += keyboard.height();
    scrollView_->setContentInset(inset);
    keyboardWillShowAdjustments(keyboard);
    // The keyboard is announced while the input takes over as first responder.
    for (const auto& input : textInputs()) {
      if (input.input && (input.input->isFirstResponder() || ui::Responder::incomingFirstResponder() == input.input.get())) {
        scrollView_->scrollRectToVisible(input.reveal, true);
        break;
      }
    }
  });
}

void DetailPaneController::keyboardWillHide(const foundation::Notification& notification) {
  if (!isViewLoaded()) return;
  const ui::Rect keyboard = keyboardFrameInView(notification);
  ui::View::animateWithDuration(ui::Keyboard::animationDuration(notification), [&] {
    keyboardHideObserver_.reset();
    keyboardWillHideAdjustments(keyboard);
    ui::EdgeInsets inset = scrollView_->contentInset();
    inset.bottom = std::max(0.0, inset.bottom - keyboard.height());
    scrollView_->setContentInset(inset);
  });
}

void DetailPaneController::setTextViewText(const std::shared_ptr<ui::TextView>& textView, const std::string& text) {
  textView->setText(text);
  if (text.empty()) return;
  std::weak_ptr<ui::TextView> weakView = textView;
  std::weak_ptr<DetailPaneController> weak = sharedSelf<DetailPaneController>(this);
  dispatch::RunLoop::main().performAfterDelay(this, std::string(kScrollSelector) + std::to_string(reinterpret_cast<uintptr_t>(textView.get())),
                                              kScrollTextViewDelay, [weak, weakView] {
                                                auto pane = weak.lock();
                                                auto view = weakView.lock();
                                                if (pane && view) pane->scrollTextViewToTop(*view);
                                              });
}

void DetailPaneController::scrollTextViewToTop(ui::TextView& textView) {
  if (!textView.text().empty()) textView.scrollRectToVisible(ui::Rect{0, 0, 5, 5}, false);
}

// --- Photo ---

ui::Rect DetailPaneController::photoFrame() const { return photoView_ ? photoView_->frame() : ui::Rect{}; }

void DetailPaneController::afterPresentationDelay(std::function<void()> task) {
  std::weak_ptr<DetailPaneController> weak = sharedSelf<DetailPaneController>(this);
  dispatch::Queue::mainQueue()->after(kPresentationDelay, [weak, task = std::move(task)] {
    if (weak.lock()) task();
  });
}

void DetailPaneController::fitLabelsToTexts() {
  if (!isViewLoaded() || !contentView_) return;
  const auto labels = growingLabels();
  if (labels.empty()) return;
  growingLabels_.fit(*contentView_, labels);
  scrollView_->setContentSize(ui::Size{scrollView_->contentSize().width, contentView_->frame().height()});
}

void DetailPaneController::showPhoto() {
  if (!photoView_) return;
  std::shared_ptr<graphics::Image> image = recordHasPhoto() ? recordPhoto() : nullptr;
  if (!image) image = ui::imageNamed(kPlaceholderPhoto);
  photoView_->setImage(image);
  const ui::Size size = image ? ui::Size{image->size().width, image->size().height} : photoBox();
  const ui::Size fitted = fittedPhotoSize(photoBox(), size);
  const ui::Rect f = photoView_->frame();
  photoView_->setFrame(ui::Rect{f.x(), f.y(), fitted.width, fitted.height});
  photoView_->layoutIfNeeded();
}

void DetailPaneController::photoTapped(ui::TapGestureRecognizer& recognizer) {
  if (!photoView_ || recognizer.view() != photoView_ || !hasRecord()) return;
  if (!editing_) {
    if (!recordHasPhoto()) return;
    auto photo = recordPhoto();
    if (!photo) return;
    auto viewer = std::make_shared<ImageViewer>("ImageViewer");
    viewer->setTitle(photoViewerTitle());
    viewer->setImage(photo);
    presentViewControllerInPopoverFromRect(viewer, photoFrame(), ui::PopoverArrow::Any);
    return;
  }
  using Source = ui::ImagePickerSourceType;
  const bool camera = ui::ImagePickerController::isSourceTypeAvailable(Source::Camera);
  const bool library = ui::ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary);
  const int tag = photoSheetTag(camera, library, recordHasPhoto());
  if (tag == kLibrarySheet && opensLibraryAtOnce()) {
    presentImagePickerWithSourceType(Source::PhotoLibrary, true);
    return;
  }
  if (tag != 0) showPhotoSheet(tag);
}

void DetailPaneController::showPhotoSheet(int tag) {
  std::vector<std::string> titles;
  for (auto choice : photoSheetChoices(tag)) titles.push_back(choiceTitle(choice));
  // Deleting is red only where it stands alone; the sheet has no cancel button, a tap outside
  // cancels it.
  const bool red = tag == kPhotoOnlySheet || tag == kDeleteConfirmationSheet;
  if (photoSheet_ && photoSheet_->delegate() == this) photoSheet_->setDelegate(nullptr);
  photoSheet_ = red ? ui::ActionSheet::make("", this, "", titles.front()) : ui::ActionSheet::make("", this, "", "", titles);
  photoSheet_->setTag(tag);
  photoSheet_->showFromRect(photoFrame(), contentView_.get(), true);
}

void DetailPaneController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  const auto choices = photoSheetChoices(sheet.tag());
  if (buttonIndex < 0 || static_cast<size_t>(buttonIndex) >= choices.size()) return;
  using Source = ui::ImagePickerSourceType;
  switch (choices[static_cast<size_t>(buttonIndex)]) {
    case PhotoChoice::TakePhoto: presentImagePickerWithSourceType(Source::Camera, false); return;
    case PhotoChoice::TakePhotoAndEdit: presentImagePickerWithSourceType(Source::Camera, true); return;
    case PhotoChoice::ChooseExistingPhoto: presentImagePickerWithSourceType(Source::PhotoLibrary, true); return;
    case PhotoChoice::DeletePhoto:
      if (sheet.tag() != kDeleteConfirmationSheet) {
        afterPresentationDelay([this] { showPhotoSheet(kDeleteConfirmationSheet); });
        return;
      }
      setRecordPhoto(nullptr);
      showPhoto();
      return;
  }
}

void DetailPaneController::presentImagePickerWithSourceType(ui::ImagePickerSourceType source, bool enableEditing) {
  if (picker_ && picker_->delegate() == this) picker_->setDelegate(nullptr);
  auto picker = std::make_shared<ui::ImagePickerController>();
  picker->setSourceType(source);
  picker->setDelegate(this);
  picker->setAllowsEditing(enableEditing);
  picker_ = picker;
  if (source == ui::ImagePickerSourceType::Camera) {
    takingPhotoInModalView_ = true;
    picker->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    afterPresentationDelay([this, picker] { presentViewController(picker, true); });
    return;
  }
  dismissPopover(false);
  popoverController_ = std::make_shared<ui::PopoverController>(picker);
  popoverController_->setDelegate(this);
  popoverController_->setPopoverContentSize(picker->preferredContentSize());
  auto popover = popoverController_;
  afterPresentationDelay([this, popover] { popover->presentPopoverFromRect(photoFrame(), contentView_.get(), ui::PopoverArrow::Any, true); });
}

void DetailPaneController::closePicker(ui::ImagePickerController& picker) {
  picker.setDelegate(nullptr);
  if (picker.sourceType() == ui::ImagePickerSourceType::Camera) {
    if (presentedViewController()) dismissViewControllerAnimated(true);
  } else if (popoverController_ && popoverController_->isPopoverVisible()) {
    popoverController_->dismissPopoverAnimated(true);
  }
}

void DetailPaneController::dismissCamera() {
  if (!takingPhotoInModalView_) return;
  takingPhotoInModalView_ = false;
  if (picker_ && picker_->delegate() == this) picker_->setDelegate(nullptr);
  if (presentedViewController()) dismissViewControllerAnimated(true);
}

void DetailPaneController::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) {
  // A pick that gives no usable picture keeps the photo there was; only deleting removes it.
  if (auto photo = pickedPicture(info); photo && hasRecord()) setRecordPhoto(photo);
  showPhoto();
  closePicker(picker);
}

void DetailPaneController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) { closePicker(picker); }
