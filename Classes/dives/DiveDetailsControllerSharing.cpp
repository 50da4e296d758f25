// Sharing and printing a dive from the iPhone details: the sheet of options, the picture for
// each, the share sheet and the print sheet.
#include <bit>

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/ActivityViewController.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/PrintInteractionController.h"
#include "Platform/ui/TabBarController.h"
#include "database/DiveItem.h"
#include "database/DiveSiteItem.h"
#include "database/DivesData.h"
#include "dives/BNDivePrintingActivityItemSource.h"
#include "dives/BNDiveSharingActivityItemSource.h"
#include "dives/DiveDetailsController.h"
#include "shell/ControllerActions.h"
#include "tanks/ProfileView.h"

namespace {
constexpr const char* kTable = "DiveDetailsController";
std::string localized(const char* key) { return foundation::localized(key, kTable); }
constexpr int kOptionBits[] = {DiveDetailsController::kShareSitePhoto, DiveDetailsController::kShareProfileImage,
                               DiveDetailsController::kShareLibraryPhoto, DiveDetailsController::kShareCameraPhoto,
                               DiveDetailsController::kSharePrint};
}  // namespace

int DiveDetailsController::shareOptionForButton(int tag, int index) {
  if (index == 0) return 0;
  int seen = 0;
  for (int bit : kOptionBits) {
    if (!(tag & bit)) continue;
    if (++seen == index) return bit;
  }
  return -1;
}

void DiveDetailsController::shareDiveDetails() {
  if (!dive_) return;
  auto sheet = ui::ActionSheet::make(localized("Share dive details"), this, "", "", {localized("without Photo")});
  int tag = 0;
  if (dive_->diveSiteID()) {
    if (!dive_->expandedLocationData()) logbook_->loadLocationDataForItem(*dive_);
    if (dive_->diveSiteItem() && dive_->diveSiteItem()->hasPhoto()) {
      sheet->addButtonWithTitle(localized("with Dive Site Photo"));
      tag |= kShareSitePhoto;
    }
  }
  if (dive_->hasProfile()) {
    sheet->addButtonWithTitle(localized("with Profile Image"));
    tag |= kShareProfileImage;
  }
  if (ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::PhotoLibrary)) {
    sheet->addButtonWithTitle(localized("with Photo from Library"));
    tag |= kShareLibraryPhoto;
  }
  if (ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerSourceType::Camera)) {
    sheet->addButtonWithTitle(localized("with Photo from Camera"));
    tag |= kShareCameraPhoto;
  }
  if (ui::PrintInteractionController::isPrintingAvailable()) {
    sheet->addButtonWithTitle(foundation::localized("or Print Dive", "Printing"));
    tag |= kSharePrint;
  }
  sheet->setCancelButtonIndex(sheet->addButtonWithTitle(foundation::localized("Cancel")));
  sheet->setTag(tag);
  if (shareSheet_) shareSheet_->setDelegate(nullptr);
  shareSheet_ = sheet;
  auto* tabs = tabBarController();
  if (tabs && !(tabs->selectedViewController() && tabs->selectedViewController()->presentedViewController()))
    sheet->showFromTabBar(tabs->tabBar() ? tabs->tabBar().get() : tabs->view().get());
  else
    sheet->showInView(view().get());
}

void DiveDetailsController::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) {
  if (buttonIndex == sheet.cancelButtonIndex() || !dive_) return;
  switch (shareOptionForButton(sheet.tag(), buttonIndex)) {
    case 0:
      return shareDiveWithImage(nullptr);
    case kShareSitePhoto: {
      auto site = dive_->diveSiteItem();
      if (site && logbook_->loadImageDataForDiveSiteItem(*site)) return shareDiveWithImage(site->photo());
      return shareDiveWithImage(nullptr);
    }
    case kShareProfileImage: {
      auto graph = std::make_shared<ProfileView>(ui::Rect{0, 0, 480, 271});
      graph->setShowNoDecoTime(false);
      if (!dive_->profile1Data()) logbook_->loadProfileDataForItem(*dive_);
      if (!dive_->tanksUsed()) logbook_->loadTankDataForItem(*dive_);
      graph->setDive(dive_);
      return shareDiveWithImage(graph->imageFromView());
    }
    case kShareLibraryPhoto:
    case kShareCameraPhoto: {
      auto picker = std::make_shared<ui::ImagePickerController>();
      picker->setSourceType(shareOptionForButton(sheet.tag(), buttonIndex) == kShareCameraPhoto ? ui::ImagePickerSourceType::Camera
                                                                                                 : ui::ImagePickerSourceType::PhotoLibrary);
      picker->setAllowsEditing(true);
      picker->setDelegate(this);
      picker_ = picker;
      if (auto* nav = navigationController()) nav->presentViewController(picker, true);
      return;
    }
    case kSharePrint:
      return printDive();
    default:
      return;
  }
}

void DiveDetailsController::didFinishPickingMediaWithInfo(ui::ImagePickerController&,
                                                          const ui::ImagePickerMediaInfo& info) {
  // Only the cropped picture is shared; without one the dive goes out without a picture rather
  // than with the uncropped original.
  imagePickerDidFinish(info.editedImage);
}

void DiveDetailsController::imagePickerControllerDidCancel(ui::ImagePickerController&) { imagePickerDidCancel(); }

void DiveDetailsController::imagePickerDidFinish(std::shared_ptr<graphics::Image> editedImage) {
  if (auto* nav = navigationController()) nav->dismissViewControllerAnimated(false);
  shareDiveWithImage(std::move(editedImage));
}

void DiveDetailsController::imagePickerDidCancel() {
  if (auto* nav = navigationController()) nav->dismissViewControllerAnimated(true);
}

void DiveDetailsController::shareDiveWithImage(std::shared_ptr<graphics::Image> image) { postActivityViewController(std::move(image)); }

void DiveDetailsController::postActivityViewController(std::shared_ptr<graphics::Image> image) {
  std::vector<std::any> items{std::shared_ptr<ui::ActivityItemSource>(std::make_shared<BNDiveSharingActivityItemSource>(dive_, image))};
  if (image) items.emplace_back(image);
  auto sheet = std::make_shared<ui::ActivityViewController>(std::move(items));
  sheet->setExcludedActivityTypes({ui::ActivityTypeAssignToContact, ui::ActivityTypePrint});
  presentViewController(sheet, true);
}

void DiveDetailsController::printDive() {
  BNDivePrintingActivityItemSource source(dive_);
  auto item = source.itemForActivityType(nullptr, "");
  auto** controller = std::any_cast<ui::PrintInteractionController*>(&item);
  if (!controller || !*controller) return;
  (*controller)->setShowsPageRange(true);
  (*controller)->presentAnimated(true);
}
