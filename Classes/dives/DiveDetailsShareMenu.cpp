#include "dives/DiveDetailsShareMenu.h"

#include "Platform/dispatch/Queue.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Pasteboard.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "database/DiveItem.h"
#include "database/DiveSiteItem.h"
#include "database/DivesData.h"
#include "dives/BNDivePrintingActivityItemSource.h"
#include "dives/BNDiveSharingActivityItemSource.h"
#include "dives/DiveDetailsDetailViewController.h"
#include "editors/SignatureView.h"
#include "tanks/ProfileView.h"

namespace {

constexpr const char* kTable = "DiveDetailsController";
std::string localized(const char* key) { return foundation::localized(key, kTable); }
constexpr int kOptionsAfterFirst[] = {DiveDetailsShareMenu::kSitePhoto, DiveDetailsShareMenu::kProfileImage,
                                      DiveDetailsShareMenu::kLibraryPhoto, DiveDetailsShareMenu::kCameraPhoto,
                                      DiveDetailsShareMenu::kPrint};
const ui::Size kPaperPage{612, 792};
constexpr const char* kCopyAction = "Copy";

}  // namespace

DiveDetailsShareMenu::DiveDetailsShareMenu(DiveDetailsDetailViewController& page) : page_(page) {}

DiveDetailsShareMenu::~DiveDetailsShareMenu() {
  if (picker_ && picker_->delegate() == this) picker_->setDelegate(nullptr);
  if (auto sheet = sheet_.lock()) sheet->setDelegate(nullptr);
}

// --- The menu ------------------------------------------------------------------------------

int DiveDetailsShareMenu::tagForDive(DiveItem& dive) {
  int tag = kWithoutPhoto;
  if (dive.diveSiteID()) {
    if (!dive.expandedLocationData()) DivesData::sharedLogbook().loadLocationDataForItem(dive);
    if (dive.diveSiteItem() && dive.diveSiteItem()->hasPhoto()) tag |= kSitePhoto;
  }
  if (dive.hasProfile()) tag |= kProfileImage;
  if (ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::PhotoLibrary)) tag |= kLibraryPhoto;
  if (ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera)) tag |= kCameraPhoto;
  if (ui::PrintInteractionController::isPrintingAvailable()) tag |= kPrint;
  return tag;
}

int DiveDetailsShareMenu::optionForButton(int tag, int index) {
  if (index == 0) return kWithoutPhoto;
  int seen = 0;
  for (int option : kOptionsAfterFirst) {
    if (!(tag & option)) continue;
    if (++seen == index) return option;
  }
  return 0;
}

std::shared_ptr<ui::ActionSheet> DiveDetailsShareMenu::showMenu(ui::BarButtonItem& fromButton) {
  if (!page_.dive()) return nullptr;
  const int tag = tagForDive(*page_.dive());
  auto sheet = ui::ActionSheet::make(localized("Share dive details"), this, "", "", {localized("without Photo")});
  if (tag & kSitePhoto) sheet->addButtonWithTitle(localized("with Dive Site Photo"));
  if (tag & kProfileImage) sheet->addButtonWithTitle(localized("with Profile Image"));
  if (tag & kLibraryPhoto) sheet->addButtonWithTitle(localized("with Photo from Library"));
  if (tag & kCameraPhoto) sheet->addButtonWithTitle(localized("with Photo from Camera"));
  if (tag & kPrint) sheet->addButtonWithTitle(foundation::localized("or Print Dive", "Printing"));
  sheet->setTag(tag);
  sheet_ = sheet;
  sheet->showFromBarButtonItem(&fromButton, true);
  return sheet;
}

void DiveDetailsShareMenu::clickedButtonAtIndex(ui::ActionSheet& sheet, int index) {
  if (index == sheet.cancelButtonIndex()) return;
  if ((sheet.tag() & kTankDeletionMask) == kTankDeletionTag) {
    if (index == 0) page_.doTankDeletion();
    return;
  }
  if ((sheet.tag() & 0xFF) == 0) return;
  auto dive = page_.dive();
  if (!dive) return;
  auto& logbook = DivesData::sharedLogbook();
  switch (optionForButton(sheet.tag(), index)) {
    case kWithoutPhoto:
      return shareDiveWithImage(nullptr);
    case kSitePhoto: {
      auto site = dive->diveSiteItem();
      if (site && logbook.loadImageDataForDiveSiteItem(*site)) return shareDiveWithImage(site->photo());
      return shareDiveWithImage(nullptr);
    }
    case kProfileImage: {
      auto graph = std::make_shared<ProfileView>(ui::Rect(0, 0, kProfileImageWidth, kProfileImageHeight));
      graph->setShowNoDecoTime(false);
      if (!dive->profile1Data()) logbook.loadProfileDataForItem(*dive);
      if (!dive->tanksUsed()) logbook.loadTankDataForItem(*dive);
      graph->setDive(dive);
      return shareDiveWithImage(graph->imageFromView());
    }
    case kLibraryPhoto:
      return presentImagePickerWithSourceType(ui::ImagePickerSourceType::PhotoLibrary, true);
    case kCameraPhoto:
      return presentImagePickerWithSourceType(ui::ImagePickerSourceType::Camera, true);
    case kPrint:
      return printDive();
    default:
      return;
  }
}

void DiveDetailsShareMenu::willDismissWithButtonIndex(ui::ActionSheet& sheet, int) {
  if (page_.activeActionSheet_.get() == &sheet) page_.activeActionSheet_.reset();
}

// --- Share sheet, pickers, print panel ------------------------------------------------------

void DiveDetailsShareMenu::presentInPopover(std::shared_ptr<ui::ViewController> content) {
  auto popover = std::make_shared<ui::PopoverController>(content);
  popover->setDelegate(&page_);
  popover->setPopoverContentSize(content->preferredContentSize());
  page_.popoverController_ = popover;
  std::weak_ptr<DiveDetailsDetailViewController> weakPage = std::static_pointer_cast<DiveDetailsDetailViewController>(page_.shared_from_this());
  dispatch::Queue::mainQueue()->after(kPresentationDelay, [weakPage, popover] {
    auto page = weakPage.lock();
    if (!page || page->popoverController() != popover) return;
    popover->presentPopoverFromBarButtonItem(page->actionButton().get(), ui::PopoverArrow::Any, true);
  });
}

void DiveDetailsShareMenu::postActivityViewController(std::shared_ptr<graphics::Image> image) {
  std::vector<std::any> items{
      std::shared_ptr<ui::ActivityItemSource>(std::make_shared<BNDiveSharingActivityItemSource>(page_.dive(), image))};
  if (image) items.emplace_back(image);
  activity_ = std::make_shared<ui::ActivityViewController>(std::move(items));
  activity_->setExcludedActivityTypes({ui::ActivityTypeAssignToContact, ui::ActivityTypePrint});
  std::weak_ptr<DiveDetailsDetailViewController> weakPage = std::static_pointer_cast<DiveDetailsDetailViewController>(page_.shared_from_this());
  activity_->setCompletionHandler([weakPage](const std::string& activityType, bool) {
    if (activityType != ui::ActivityTypePostToFacebook) return;
    if (auto page = weakPage.lock()) page->popoverController_.reset();
  });
  presentInPopover(activity_);
}

void DiveDetailsShareMenu::presentImagePickerWithSourceType(ui::ImagePickerSourceType source, bool enableEditing) {
  if (picker_ && picker_->delegate() == this) picker_->setDelegate(nullptr);
  picker_ = std::make_shared<ui::ImagePickerController>();
  picker_->setSourceType(source);
  picker_->setDelegate(this);
  picker_->setAllowsEditing(enableEditing);
  if (source != ui::ImagePickerSourceType::Camera) return presentInPopover(picker_);
  picker_->setModalPresentationStyle(ui::ModalPresentationStyle::FullScreen);
  std::weak_ptr<DiveDetailsDetailViewController> weakPage = std::static_pointer_cast<DiveDetailsDetailViewController>(page_.shared_from_this());
  std::weak_ptr<ui::ImagePickerController> weakPicker = picker_;
  dispatch::Queue::mainQueue()->after(kPresentationDelay, [weakPage, weakPicker] {
    auto page = weakPage.lock();
    auto picker = weakPicker.lock();
    if (page && picker) page->presentViewController(picker, true);
  });
}

void DiveDetailsShareMenu::didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) {
  auto keep = picker.shared_from_this();
  if (picker.sourceType() == ui::ImagePickerSourceType::Camera) page_.dismissViewControllerAnimated(false);
  else if (page_.popoverController_ && page_.popoverController_->isPopoverVisible()) page_.popoverController_->dismissPopoverAnimated(false);
  shareDiveWithImage(info.editedImage);
}

void DiveDetailsShareMenu::imagePickerControllerDidCancel(ui::ImagePickerController& picker) {
  auto keep = picker.shared_from_this();
  if (picker.sourceType() == ui::ImagePickerSourceType::Camera) page_.dismissViewControllerAnimated(true);
  else if (page_.popoverController_ && page_.popoverController_->isPopoverVisible()) page_.popoverController_->dismissPopoverAnimated(true);
}

void DiveDetailsShareMenu::printDive() {
  auto source = std::make_shared<BNDivePrintingActivityItemSource>(page_.dive());
  auto item = source->itemForActivityType(nullptr, "");
  auto** controller = std::any_cast<ui::PrintInteractionController*>(&item);
  if (!controller || !*controller) return;
  (*controller)->setShowsPageRange(true);
  std::weak_ptr<DiveDetailsDetailViewController> weakPage = std::static_pointer_cast<DiveDetailsDetailViewController>(page_.shared_from_this());
  ui::PrintInteractionController* printer = *controller;
  // The item source lives until the panel is up.
  dispatch::Queue::mainQueue()->after(kPresentationDelay, [weakPage, printer, source] {
    if (auto page = weakPage.lock()) printer->presentFromBarButtonItem(page->actionButton(), true);
  });
}

ui::PrintPaper DiveDetailsShareMenu::choosePaper(ui::PrintInteractionController&, const std::vector<ui::PrintPaper>& papers) {
  return ui::PrintPaper::bestPaperForPageSize(kPaperPage, papers);
}

// --- Signature copy --------------------------------------------------------------------------

void DiveDetailsShareMenu::copyPasteMenuRequested(ui::LongPressGestureRecognizer& recognizer) {
  auto signature = page_.signatureView();
  if (!signature || recognizer.view() != signature) return;
  if (recognizer.state() != ui::GestureRecognizerState::Began) return;
  if (!becomeFirstResponder()) return;
  auto& menu = ui::MenuController::sharedMenuController();
  const ui::Point at = recognizer.locationInView(signature.get());
  menu.setTargetRect(ui::Rect(at.x, at.y, 1, 1), signature);
  menu.setMenuVisible(true, true);
}

bool DiveDetailsShareMenu::canPerformAction(const std::string& action) {
  if (action != kCopyAction) return false;
  auto signature = page_.signatureView();
  return signature && signature->isSignatureValid();
}

void DiveDetailsShareMenu::performAction(const std::string& action) {
  if (action == kCopyAction) copy();
}

void DiveDetailsShareMenu::copy() {
  auto signature = page_.signatureView();
  if (!signature || signature->signature().empty()) return;
  const std::string text = signature->signature();
  ui::Pasteboard::generalPasteboard().setData(foundation::Data(text.begin(), text.end()), kSignaturePasteboardType);
}

// --- Contact card -----------------------------------------------------------------------------

bool DiveDetailsShareMenu::shouldPerformDefaultActionForPerson() const { return !page_.isEditing(); }
