#include "browsing/LocationDetailViewController.h"

#include <algorithm>

#include "Platform/dispatch/Queue.h"
#include "Platform/dispatch/RunLoop.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Locale.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/NavigationController.h"
#include "browsing/LocationListController.h"
#include "database/LocationItem.h"
#include "shell/PickedPicture.h"
#include "shell/BNVerticalScrollView.h"
#include "shell/DropShadowLabel.h"
#include "shell/ImageViewer.h"
#include "shell/PhotoFrameImageView.h"

namespace {
constexpr double kMargin = 20;
constexpr double kRowHeight = 44;
constexpr double kTitleWidth = 150;
constexpr double kFieldWidth = 320;
constexpr double kNotesHeight = 160;
constexpr double kMinimumFieldFontSize = 12;
}  // namespace

LocationDetailViewController::LocationDetailViewController(Texts texts, std::string nibName)
    : BNDetailViewController(std::move(nibName)), texts_(std::move(texts)) {}

LocationDetailViewController::~LocationDetailViewController() {
  if (popoverController_) {
    popoverController_->setDelegate(nullptr);
    if (popoverController_->isPopoverVisible()) popoverController_->dismissPopoverAnimated(false);
  }
  if (picker_ && picker_->delegate() == this) picker_->setDelegate(nullptr);
  if (photoSheet_ && photoSheet_->delegate() == this) photoSheet_->setDelegate(nullptr);
  if (editNameField_) editNameField_->setDelegate(nullptr);
  if (commentsView_) commentsView_->setDelegate(nullptr);
  if (forwardBackControl_) forwardBackControl_->removeTarget(nullptr);
  dispatch::RunLoop::main().cancelPreviousPerformRequests(this);
}

// --- View ---

void LocationDetailViewController::loadView() {
  BNDetailViewController::loadView();
  auto root = view();
  detailDescriptionLabel()->setHidden(true);
  const ui::Rect b = root->bounds();
  const double top = ui::kToolbarHeight;
  scrollView_ = std::make_shared<BNVerticalScrollView>(ui::Rect{0, top, b.width(), b.height() - top});
  // What scrolls out of the page is cut off at its edges, not drawn over the toolbar.
  scrollView_->setClipsToBounds(true);
  scrollView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  root->addSubview(scrollView_);
  contentView_ = std::make_shared<ui::View>(ui::Rect{0, 0, b.width(), b.height() - top});
  contentView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  scrollView_->addSubview(contentView_);

  noItemView_ = std::make_shared<ui::View>(ui::Rect{0, top, b.width(), b.height() - top});
  noItemView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  noItemView_->setBackgroundColor(ui::Color::whiteColor());
  auto noItemLabel = std::make_shared<ui::Label>(ui::Rect{kMargin, 200, b.width() - 2 * kMargin, 40});
  noItemLabel->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  noItemLabel->setTextAlignment(ui::TextAlignment::Center);
  noItemLabel->setTextColor(ui::Color::grayColor());
  noItemLabel->setText(foundation::localized(texts_.noItemText, "Localizable-iPad"));
  noItemView_->addSubview(noItemLabel);
  noItemView_->setHidden(true);
  root->addSubview(noItemView_);

  double y = kMargin;
  nameLabel_ = std::make_shared<ui::Label>(ui::Rect{kMargin, y, b.width() - 2 * kMargin, 36});
  nameLabel_->setFont(ui::Font::boldSystemFontOfSize(24));
  nameLabel_->setNumberOfLines(0);
  nameLabel_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  contentView_->addSubview(nameLabel_);
  editNameField_ = std::make_shared<ui::TextField>(ui::Rect{kMargin, y, b.width() - 2 * kMargin, 36});
  editNameField_->setFont(ui::Font::boldSystemFontOfSize(24));
  editNameField_->setBorderStyle(ui::TextBorderStyle::RoundedRect);
  // A long name shows whole in a smaller font on the field's one line.
  editNameField_->setAdjustsFontSizeToFitWidth(true);
  editNameField_->setMinimumFontSize(kMinimumFieldFontSize);
  editNameField_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  editNameField_->setAlpha(0);
  editNameField_->setDelegate(this);
  contentView_->addSubview(editNameField_);
  y += 56;

  fields_ = makeFields();
  for (auto& field : fields_) {
    auto title = std::make_shared<ui::Label>(ui::Rect{kMargin, y, kTitleWidth, kRowHeight - 8});
    title->setText(foundation::localized(field.title));
    title->setTextColor(ui::Color::darkGrayColor());
    title->setTextAlignment(ui::TextAlignment::Right);
    contentView_->addSubview(title);
    field.label->setFrame(ui::Rect{kMargin + kTitleWidth + 10, y, kFieldWidth, kRowHeight - 8});
    field.label->setNumberOfLines(0);
    field.label->setFieldName(title->text());
    contentView_->addSubview(field.label);
    y += kRowHeight;
  }
  addViewsBelowFields(*contentView_, y);

  y += 10;
  photoView_ = std::make_shared<PhotoFrameImageView>(ui::Rect{kMargin, y, kPhotoFrameWidth, kPhotoFrameHeight});
  photoView_->setAccessibilityLabel(foundation::localized("Photo", "Accessibility"));
  contentView_->addSubview(photoView_);
  y += kPhotoFrameHeight + 20;

  commentsLabel_ = std::make_shared<ui::Label>(ui::Rect{kMargin, y, 200, 24});
  commentsLabel_->setText(foundation::localized("Notes"));
  commentsLabel_->setFont(ui::Font::boldSystemFontOfSize(17));
  contentView_->addSubview(commentsLabel_);
  y += 30;
  commentsFrameView_ = std::make_shared<ui::View>(ui::Rect{kMargin, y, b.width() - 2 * kMargin, kNotesHeight});
  commentsFrameView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
  commentsFrameView_->layer().borderWidth = 1;
  commentsFrameView_->layer().borderColor = ui::Color::lightGrayColor();
  contentView_->addSubview(commentsFrameView_);
  commentsView_ = std::make_shared<ui::TextView>(commentsFrameView_->bounds());
  commentsView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  commentsView_->setEditable(true);
  commentsView_->setDelegate(this);
  commentsFrameView_->addSubview(commentsView_);
  y += kNotesHeight + kNotesBottomGap;
  contentView_->setFrame(ui::Rect{0, 0, b.width(), y});
  scrollView_->setContentSize(ui::Size{b.width(), y});
}

void LocationDetailViewController::viewDidLoad() {
  BNDetailViewController::viewDidLoad();
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  auto act = [weak](void (LocationDetailViewController::*f)()) {
    return ui::BarButtonItem::Action(weak, [weak, f](ui::BarButtonItem&) {
      if (auto self = std::dynamic_pointer_cast<LocationDetailViewController>(weak.lock())) ((*self).*f)();
    });
  };
  forwardBackControl_ = std::make_shared<ui::SegmentedControl>(
      std::vector<std::string>{foundation::localized("Previous", "Localizable-iPad"), foundation::localized("Next", "Localizable-iPad")});
  forwardBackControl_->setMomentary(true);
  forwardBackControl_->setFrame(ui::Rect{0, 0, 160, 30});
  forwardBackControl_->addTarget(ui::Control::Action(weak, [weak](ui::Control&) {
                                   if (auto self = std::dynamic_pointer_cast<LocationDetailViewController>(weak.lock())) self->forwardBackControlSelected();
                                 }),
                                 ui::ControlEvent::ValueChanged);
  forwardBackItem_ = ui::BarButtonItem::withCustomView(forwardBackControl_);
  editButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Edit, act(&LocationDetailViewController::editButtonPressed));
  doneButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, act(&LocationDetailViewController::editButtonPressed));
  deleteButton_ = ui::BarButtonItem::withTitle(foundation::localized("Delete", "Localizable-iPad"), ui::BarButtonItemStyle::Bordered,
                                               act(&LocationDetailViewController::deleteButtonPressed));
  addButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Add, act(&LocationDetailViewController::addButtonPressed));
  noEditButton_ = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Edit);
  noEditButton_->setEnabled(false);
  noDeleteButton_ = ui::BarButtonItem::withTitle(foundation::localized("Delete", "Localizable-iPad"), ui::BarButtonItemStyle::Bordered);
  noDeleteButton_->setEnabled(false);
  toolbar()->setItems({forwardBackItem_, ui::BarButtonItem::flexibleSpace(), addButton_, noDeleteButton_, noEditButton_}, false);
  updateStepSegments();

  for (auto& field : fields_) {
    DropShadowLabel* label = field.label.get();
    label->setUserInteractionEnabled(true);
    ui::TapGestureRecognizer::addToView(*label, std::make_shared<ui::TapGestureRecognizer>(ui::TapGestureRecognizer::Action(
                                                    weak, [weak, label](ui::TapGestureRecognizer& r) {
                                                      auto self = std::dynamic_pointer_cast<LocationDetailViewController>(weak.lock());
                                                      if (self && r.view().get() == label) self->fieldTapped(*label);
                                                    })));
  }
  photoView_->setUserInteractionEnabled(true);
  ui::TapGestureRecognizer::addToView(*photoView_, std::make_shared<ui::TapGestureRecognizer>(ui::TapGestureRecognizer::Action(
                                                       weak, [weak](ui::TapGestureRecognizer&) {
                                                         if (auto self = std::dynamic_pointer_cast<LocationDetailViewController>(weak.lock()))
                                                           self->photoTapped();
                                                       })));
  observeChanges();
  reloadDetails();
}

void LocationDetailViewController::viewDidLayoutSubviews() {
  BNDetailViewController::viewDidLayoutSubviews();
  // The page starts under the toolbar, wherever the status bar put it.
  const double top = toolbar()->frame().maxY();
  const ui::Rect b = view()->bounds();
  scrollView_->setFrame(ui::Rect{0, top, b.width(), std::max(0.0, b.height() - top)});
  noItemView_->setFrame(ui::Rect{0, top, b.width(), std::max(0.0, b.height() - top)});
  // A turn of the device gives the name another width.
  fitFieldsToTexts();
}

void LocationDetailViewController::fitFieldsToTexts() {
  if (!isViewLoaded() || !contentView_) return;
  std::vector<std::shared_ptr<ui::Label>> labels{nameLabel_};
  for (const auto& field : fields_) labels.push_back(field.label);
  growingLabels_.fit(*contentView_, labels);
  scrollView_->setContentSize(ui::Size{scrollView_->contentSize().width, contentView_->frame().height()});
}

void LocationDetailViewController::viewWillAppear(bool animated) {
  BNDetailViewController::viewWillAppear(animated);
  reloadDetails();
  localeObserver_ = foundation::ScopedObserver(foundation::CurrentLocaleDidChangeNotification, nullptr,
                                               [this](const foundation::Notification&) { reloadDetails(); });
}

void LocationDetailViewController::viewDidAppear(bool animated) {
  BNDetailViewController::viewDidAppear(animated);
  if (takingPhotoInModalView_) scrollView_->scrollRectToVisible(photoView_->frame(), false);
  takingPhotoInModalView_ = false;
}

void LocationDetailViewController::viewWillDisappear(bool animated) {
  BNDetailViewController::viewWillDisappear(animated);
  // The full-screen camera leaves edit mode on.
  if (!takingPhotoInModalView_) setEditingMode(false);
  localeObserver_.reset();
}

void LocationDetailViewController::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation to, double duration) {
  BNDetailViewController::willAnimateRotationToInterfaceOrientation(to, duration);
  if (popoverController_ && popoverController_->isPopoverVisible()) {
    popoverController_->dismissPopoverAnimated(true);
    // Closed without its editor's answer, it ends as a tap outside ends.
    popoverControllerDidDismissPopover(*popoverController_);
  }
}

// --- Record ---

void LocationDetailViewController::setRecordChecked(bool same, const std::function<void()>& keep) {
  if (same) return;
  if (!takingPhotoInModalView_) setEditingMode(false);
  keep();
}

void LocationDetailViewController::setIsFirstItem(bool first) {
  isFirstItem_ = first;
  updateStepSegments();
}

void LocationDetailViewController::setIsLastItem(bool last) {
  isLastItem_ = last;
  updateStepSegments();
}

void LocationDetailViewController::updateStepSegments() {
  if (!forwardBackControl_) return;
  forwardBackControl_->setEnabled(!isFirstItem_, 0);
  forwardBackControl_->setEnabled(!isLastItem_, 1);
}

bool LocationDetailViewController::toolbarHolds(const std::shared_ptr<ui::BarButtonItem>& item) {
  const auto& items = toolbar()->items();
  return std::find(items.begin(), items.end(), item) != items.end();
}

void LocationDetailViewController::replaceItem(const std::shared_ptr<ui::BarButtonItem>& from, const std::shared_ptr<ui::BarButtonItem>& to) {
  if (!toolbar()) return;
  ui::BarButtonItems items = toolbar()->items();
  auto it = std::find(items.begin(), items.end(), from);
  if (it == items.end()) return;
  *it = to;
  toolbar()->setItems(std::move(items), true);
}

void LocationDetailViewController::reloadDetails() {
  if (!isViewLoaded()) return;
  LocationItem* item = location();
  if (!item) {
    scrollView_->setHidden(true);
    noItemView_->setHidden(false);
    replaceItem(deleteButton_, noDeleteButton_);
    if (toolbarHolds(editButton_)) replaceItem(editButton_, noEditButton_);
    else replaceItem(doneButton_, noEditButton_);
    return;
  }
  scrollView_->setHidden(false);
  noItemView_->setHidden(true);
  replaceItem(noDeleteButton_, deleteButton_);
  replaceItem(noEditButton_, editing_ ? doneButton_ : editButton_);
  if (item->primaryKey() >= 0 && !item->expandedDataLoaded()) loadDetails();
  nameLabel_->setText(item->name().value_or(""));
  editNameField_->setText(item->name().value_or(""));
  reloadFields();
  fitFieldsToTexts();
  commentsView_->setText(item->comments().value_or(""));
  if (!item->comments().value_or("").empty()) {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    dispatch::RunLoop::main().performAfterDelay(this, "scrollTextViewToTop:", kNotesScrollDelay, [weak, this] {
      if (weak.lock() && !commentsView_->text().empty()) commentsView_->scrollRectToVisible(ui::Rect{0, 0, 5, 5}, false);
    });
  }
  if (item->hasPhoto() && !item->photo()) loadImage();
  showPhoto();
  if (startEditing_) {
    if (!editing_) {
      replaceItem(editButton_, doneButton_);
      setEditingMode(true);
    }
    startEditing_ = false;
  }
}

void LocationDetailViewController::showPhoto() {
  LocationItem* item = location();
  photoView_->setImage(item && item->photo() ? item->photo() : ui::imageNamed("no_photo_large.png"));
  fitPhotoFrame();
  view()->layoutIfNeeded();
}

ui::Size LocationDetailViewController::fittedPhotoFrame(ui::Size image, ui::Size largest) {
  if (image.width <= 0 || image.height <= 0 || largest.height <= 0) return largest;
  if (largest.width / largest.height > image.width / image.height) return ui::Size{image.width * largest.height / image.height, largest.height};
  return ui::Size{largest.width, image.height * largest.width / image.width};
}

void LocationDetailViewController::fitPhotoFrame() {
  auto image = photoView_->image();
  photoFrameSize_ = fittedPhotoFrame(image ? image->size() : ui::Size{kPhotoFrameWidth, kPhotoFrameHeight},
                                     ui::Size{kPhotoFrameWidth, kPhotoFrameHeight});
  ui::Rect f = photoView_->frame();
  photoView_->setFrame(ui::Rect{f.x(), f.y(), photoFrameSize_.width, photoFrameSize_.height});
}

// --- Edit mode ---

void LocationDetailViewController::setEditingMode(bool editing) {
  if (!isViewLoaded()) {
    editing_ = editing;
    return;
  }
  if (editing != editing_) replaceItem(editing ? editButton_ : doneButton_, editing ? doneButton_ : editButton_);
  editing_ = editing;
  for (auto& field : fields_) field.label->setEditing(editing);
  reloadFields();
  fitFieldsToTexts();
  if (editing) {
    ui::View::recordAnimation(texts_.editCrossFade, kCrossFadeDuration);
    nameLabel_->setAlpha(0);
    editNameField_->setAlpha(1);
    keyboardShowObserver_ = foundation::ScopedObserver(ui::KeyboardWillShowNotification, nullptr,
                                                       [this](const foundation::Notification& n) { keyboardWillShow(n); });
    return;
  }
  if (commentsView_->isFirstResponder()) commentsView_->resignFirstResponder();
  else if (editNameField_->isFirstResponder()) editNameField_->resignFirstResponder();
  ui::View::recordAnimation(texts_.endEditCrossFade, kCrossFadeDuration);
  nameLabel_->setAlpha(1);
  editNameField_->setAlpha(0);
  keyboardShowObserver_.reset();
  keyboardHideObserver_.reset();
  updateDatabase();
}

bool LocationDetailViewController::updateDatabase() {
  if (!location()) return true;
  changedObserver_.reset();
  const bool stored = storeRecord();
  observeChanges();
  if (!stored) keepAlert(showLocationStoreFailure(texts_.storeFailedTitle));
  return stored;
}

void LocationDetailViewController::observeChanges() {
  changedObserver_ = foundation::ScopedObserver(texts_.changedNotification, nullptr,
                                                [this](const foundation::Notification& n) { recordChanged(n); });
}

void LocationDetailViewController::recordChanged(const foundation::Notification& n) {
  if (!location() || !isShownRecord(n)) return;
  if (takingPhotoInModalView_) {
    takingPhotoInModalView_ = false;
    dismissViewControllerAnimated(true);
  }
  if (popoverController_ && popoverController_->isPopoverVisible()) popoverController_->dismissPopoverAnimated(true);
  if (editing_) setEditingMode(false);
  takeRecord(n);
  reloadDetails();
}

void LocationDetailViewController::textFieldDidEndEditing(ui::TextField& field) {
  if (&field != editNameField_.get() || !location()) return;
  location()->setName(field.text());
  nameLabel_->setText(location()->name().value_or(""));
  fitFieldsToTexts();
}

void LocationDetailViewController::textViewDidEndEditing(ui::TextView& textView) {
  if (&textView != commentsView_.get() || !location()) return;
  location()->setComments(textView.text());
}

void LocationDetailViewController::keyboardWillShow(const foundation::Notification& n) {
  const ui::Rect keyboard = view()->convertRect(ui::Keyboard::endFrame(n), nullptr);
  keyboardHideObserver_ = foundation::ScopedObserver(ui::KeyboardWillHideNotification, nullptr,
                                                     [this](const foundation::Notification& h) { keyboardWillHide(h); });
  ui::View::animateWithDuration(ui::Keyboard::animationDuration(n), [&] {
    keyboardWillShowAdjustments(keyboard);
    keyboardInset_ = keyboard.height();
    ui::EdgeInsets inset = scrollView_->contentInset();
    inset.bottom += keyboardInset_;
    scrollView_->setContentInset(inset);
    if (commentsView_->isFirstResponder()) scrollView_->scrollRectToVisible(commentsFrameView_->frame(), true);
    else if (editNameField_->isFirstResponder()) scrollView_->scrollRectToVisible(editNameField_->frame(), true);
  });
}

void LocationDetailViewController::keyboardWillHide(const foundation::Notification& n) {
  const ui::Rect keyboard = view()->convertRect(ui::Keyboard::endFrame(n), nullptr);
  keyboardHideObserver_.reset();
  ui::View::animateWithDuration(ui::Keyboard::animationDuration(n), [&] {
    keyboardWillHideAdjustments(keyboard);
    ui::EdgeInsets inset = scrollView_->contentInset();
    inset.bottom = std::max(0.0, inset.bottom - keyboardInset_);
    scrollView_->setContentInset(inset);
    keyboardInset_ = 0;
  });
}

void LocationDetailViewController::fitNotesFrameAboveKeyboard(ui::Rect keyboard) {
  const double room = view()->bounds().height() - keyboard.height() - toolbar()->frame().height();
  const ui::Rect f = commentsFrameView_->frame();
  if (f.height() > room) commentsFrameView_->setFrame(ui::Rect{f.x(), f.y(), f.width(), std::max(0.0, room)});
}

void LocationDetailViewController::restoreNotesFrame() {
  const ui::Rect f = commentsFrameView_->frame();
  const double bottom = contentView_->frame().height() - kNotesBottomGap;
  if (f.maxY() < bottom) commentsFrameView_->setFrame(ui::Rect{f.x(), f.y(), f.width(), bottom - f.y()});
}

// --- Toolbar ---

void LocationDetailViewController::forwardBackControlSelected() {
  const int segment = forwardBackControl_->selectedSegmentIndex();
  if (segment == 0) stepBackFromItem();
  else stepForwardFromItem();
}

void LocationDetailViewController::editButtonPressed() {
  startEditingItem();
  setEditingMode(!editing_);
}

void LocationDetailViewController::deleteButtonPressed() { deleteItem(*deleteButton_); }

void LocationDetailViewController::addButtonPressed() { addItem(*addButton_); }

// --- Field editors ---

ui::Rect LocationDetailViewController::rectInContent(const ui::View& v) { return v.convertRect(v.bounds(), contentView_.get()); }

const LocationDetailViewController::Field* LocationDetailViewController::fieldOf(const DropShadowLabel& label) const {
  for (const auto& field : fields_)
    if (field.label.get() == &label) return &field;
  return nullptr;
}

void LocationDetailViewController::fieldTapped(DropShadowLabel& label) {
  if (!editing_ || !location()) return;
  const Field* field = fieldOf(label);
  if (!field || !field->openEditor) return;
  label.setSelected(true);
  currentlySelectedLabel_ = &label;
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  auto open = field->openEditor;
  dispatch::RunLoop::main().performAfterDelay(this, "postEditor", kEditorDelay, [weak, open] {
    if (weak.lock()) open();
  });
}

void LocationDetailViewController::presentViewControllerInPopover(const std::shared_ptr<ui::ViewController>& controller, ui::Rect rect,
                                                                  ui::PopoverArrowDirection arrows) {
  auto nav = std::make_shared<ui::NavigationController>(controller);
  if (popoverController_) popoverController_->setDelegate(nullptr);
  popoverController_ = std::make_shared<ui::PopoverController>(nav);
  popoverController_->setDelegate(this);
  const ui::Size preferred = controller->preferredContentSize();
  popoverController_->setPopoverContentSize(preferred.width >= kSmallestPopoverWidth && preferred.height > 0 ? preferred
                                                                                                             : ui::Size{320, 480});
  popoverController_->presentPopoverFromRect(rect, contentView_.get(), arrows, true);
}

void LocationDetailViewController::commonCancelAction() {
  if (popoverController_ && popoverController_->isPopoverVisible()) popoverController_->dismissPopoverAnimated(true);
  if (currentlySelectedLabel_) {
    currentlySelectedLabel_->setSelected(false);
    currentlySelectedLabel_ = nullptr;
  }
}

void LocationDetailViewController::popoverControllerDidDismissPopover(ui::PopoverController&) {
  if (currentlySelectedLabel_) {
    currentlySelectedLabel_->setSelected(false);
    currentlySelectedLabel_ = nullptr;
  }
}

// --- Photo ---

void LocationDetailViewController::photoTapped() {
  LocationItem* item = location();
  if (!item) return;
  if (editing_) {
    showPhotoSheet();
    return;
  }
  if (!item->hasPhoto() && !item->photo()) return;
  if (!item->photo()) loadImage();
  auto viewer = std::make_shared<ImageViewer>("ImageViewer");
  viewer->setTitle(foundation::localized(texts_.photoTitle));
  viewer->setImage(item->photo());
  presentViewControllerInPopover(viewer, rectInContent(*photoView_));
}

void LocationDetailViewController::showPhotoSheet() {
  using Source = ui::ImagePickerSourceType;
  const bool camera = ui::ImagePickerController::isSourceTypeAvailable(Source::Camera);
  const bool library = ui::ImagePickerController::isSourceTypeAvailable(Source::PhotoLibrary);
  const bool photo = location()->hasPhoto() || location()->photo();
  std::vector<std::string> buttons;
  if (camera) {
    buttons.push_back(foundation::localized("Take Photo", "Personal"));
    buttons.push_back(foundation::localized("Take Photo and Edit", "Localizable-iPad"));
  }
  if (library) buttons.push_back(foundation::localized("Choose Existing Photo", "Personal"));
  if (!camera && library && !photo) {
    presentImagePickerWithSourceType(Source::PhotoLibrary, true);
    return;
  }
  if (!camera && !library && !photo) return;
  std::string destructive;
  if (photo) {
    // Alone in the sheet, the photo's removal is its destructive button.
    if (buttons.empty()) destructive = foundation::localized("Delete Photo", "Personal");
    else buttons.push_back(foundation::localized("Delete Photo", "Personal"));
  }
  photoSheet_ = ui::ActionSheet::make("", this, "", destructive, buttons);
  photoSheet_->setTag(0);
  photoSheet_->showFromRect(rectInContent(*photoView_), contentView_.get(), true);
}

void LocationDetailViewController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  const std::string title = sheet.buttonTitleAtIndex(buttonIndex);
  if (title.empty()) return;
  if (sheet.tag() == 1) {
    if (buttonIndex == sheet.destructiveButtonIndex()) deletePhoto();
    return;
  }
  if (title == foundation::localized("Take Photo", "Personal")) {
    presentImagePickerWithSourceType(ui::ImagePickerSourceType::Camera, false);
  } else if (title == foundation::localized("Take Photo and Edit", "Localizable-iPad")) {
    presentImagePickerWithSourceType(ui::ImagePickerSourceType::Camera, true);
  } else if (title == foundation::localized("Choose Existing Photo", "Personal")) {
    presentImagePickerWithSourceType(ui::ImagePickerSourceType::PhotoLibrary, true);
  } else if (title == foundation::localized("Delete Photo", "Personal")) {
    std::weak_ptr<ui::ViewController> weak = weak_from_this();
    dispatch::Queue::mainQueue()->after(kPresentationDelay, [weak, this] {
      if (!weak.lock()) return;
      photoSheet_ = ui::ActionSheet::make("", this, "", foundation::localized("Delete Photo", "Personal"));
      photoSheet_->setTag(1);
      photoSheet_->showFromRect(rectInContent(*photoView_), contentView_.get(), true);
    });
  }
}

void LocationDetailViewController::deletePhoto() {
  LocationItem* item = location();
  if (!item) return;
  item->setPhoto(nullptr);
  item->setPhotoURL(std::nullopt);
  item->setHasPhoto(false);
  showPhoto();
}

void LocationDetailViewController::presentImagePickerWithSourceType(ui::ImagePickerSourceType source, bool enableEditing) {
  picker_ = std::make_shared<ui::ImagePickerController>();
  picker_->setSourceType(source);
  picker_->setDelegate(this);
  picker_->setAllowsEditing(enableEditing);
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  auto picker = picker_;
  if (source == ui::ImagePickerSourceType::Camera) {
    takingPhotoInModalView_ = true;
    picker->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
    dispatch::Queue::mainQueue()->after(kPresentationDelay, [weak, this, picker] {
      if (weak.lock()) presentViewController(picker, true);
    });
    return;
  }
  if (popoverController_) popoverController_->setDelegate(nullptr);
  popoverController_ = std::make_shared<ui::PopoverController>(picker);
  popoverController_->setDelegate(this);
  popoverController_->setPopoverContentSize(picker->preferredContentSize());
  auto popover = popoverController_;
  dispatch::Queue::mainQueue()->after(kPresentationDelay, [weak, this, popover] {
    if (weak.lock()) popover->presentPopoverFromRect(rectInContent(*photoView_), contentView_.get(), ui::PopoverArrow::Any, true);
  });
}

void LocationDetailViewController::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) {
  // A pick without a usable image keeps the photo: only "Delete Photo" removes it.
  if (auto photo = pickedPicture(info); photo && location()) {
    location()->setPhoto(photo);
    location()->setPhotoURL(std::nullopt);
    location()->setHasPhoto(true);
    showPhoto();
  }
  picker.setDelegate(nullptr);
  if (picker.sourceType() == ui::ImagePickerSourceType::Camera) dismissViewControllerAnimated(true);
  else if (popoverController_ && popoverController_->isPopoverVisible()) popoverController_->dismissPopoverAnimated(true);
}

void LocationDetailViewController::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
  picker.setDelegate(nullptr);
  if (picker.sourceType() == ui::ImagePickerSourceType::Camera) dismissViewControllerAnimated(true);
  else if (popoverController_ && popoverController_->isPopoverVisible()) popoverController_->dismissPopoverAnimated(true);
}
