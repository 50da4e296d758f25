// DiveDetailsShareMenu: the pad dive page's Action menu and what hangs on it — sharing the dive
// as text alone or with the site's photo, a picture of the profile, a photo from the library or
// the camera; printing it; copying the signature from its long-press menu — and the page's
// answer for the operator's contact card. The page owns one and hands it the Action button's
// taps and the signature's long press.
#pragma once

#include <memory>
#include <string>

#include "Platform/print/PrintInteractionController.h"
#include "Platform/ui/ActivityViewController.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/ImagePickerController.h"
#include "Platform/ui/MenuController.h"
#include "Platform/ui/Responder.h"

class DiveDetailsDetailViewController;
class DiveItem;
class BNDivePrintingActivityItemSource;

namespace ui {
class LongPressGestureRecognizer;
class PopoverController;
}  // namespace ui

class DiveDetailsShareMenu : public std::enable_shared_from_this<DiveDetailsShareMenu>,
                             public ui::Responder,
                             public ui::EditMenuActions,
                             public ui::ActionSheetClickedButton,
                             public ui::ActionSheetWillDismiss,
                             public ui::ImagePickerControllerDelegate,
                             public ui::PrintInteractionControllerChoosePaper {
public:
  // The options, in the menu's order; the menu's tag is the sum of those present.
  static constexpr int kWithoutPhoto = 1;
  static constexpr int kSitePhoto = 2;
  static constexpr int kProfileImage = 4;
  static constexpr int kLibraryPhoto = 8;
  static constexpr int kCameraPhoto = 16;
  static constexpr int kPrint = 32;
  // Bits 8 to 11 of a sheet's tag: 0x1 marks the tank deletion's confirmation.
  static constexpr int kTankDeletionMask = 0xF00;
  static constexpr int kTankDeletionTag = 0x100;
  // Share sheets, pickers and the print panel appear this long after they are built.
  static constexpr double kPresentationDelay = 0.01;
  // The profile picture that goes with a share.
  static constexpr double kProfileImageWidth = 480;
  static constexpr double kProfileImageHeight = 271;
  static constexpr const char* kSignaturePasteboardType = "com.orvanite.benthar.signatureType";

  explicit DiveDetailsShareMenu(DiveDetailsDetailViewController& page);
  ~DiveDetailsShareMenu() override;

  // The options the dive offers on this device (loading its location group when needed).
  static int tagForDive(DiveItem& dive);
  // The option a button of a menu with `tag` stands for; 0 for none.
  static int optionForButton(int tag, int index);
  // Builds and shows the menu from the button; answers it.
  std::shared_ptr<ui::ActionSheet> showMenu(ui::BarButtonItem& fromButton);

  void clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex) override;
  void willDismissWithButtonIndex(ui::ActionSheet& sheet, int buttonIndex) override;

  void shareDiveWithImage(std::shared_ptr<graphics::Image> image) { postActivityViewController(std::move(image)); }
  void postActivityViewController(std::shared_ptr<graphics::Image> image);
  void printDive();
  void presentImagePickerWithSourceType(ui::ImagePickerSourceType source, bool enableEditing);
  void didFinishPickingMediaWithInfo(ui::ImagePickerController& picker, const ui::ImagePickerMediaInfo& info) override;
  void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
  // The paper that best holds a 612 × 792-point page.
  ui::PrintPaper choosePaper(ui::PrintInteractionController& controller, const std::vector<ui::PrintPaper>& papers) override;

  // The signature's long press: the edit menu at the touch, when the signature view sent it.
  void copyPasteMenuRequested(ui::LongPressGestureRecognizer& recognizer);
  bool canBecomeFirstResponder() const override { return true; }
  bool canPerformAction(const std::string& action) override;
  void performAction(const std::string& action) override;
  void copy();

  // The operator's contact card may call or write only out of edit mode.
  bool shouldPerformDefaultActionForPerson() const;

  // What was put up last.
  const std::shared_ptr<ui::ActivityViewController>& activityViewController() const { return activity_; }
  const std::shared_ptr<ui::ImagePickerController>& imagePicker() const { return picker_; }

private:
  void presentInPopover(std::shared_ptr<ui::ViewController> content);

  DiveDetailsDetailViewController& page_;
  std::shared_ptr<ui::ActivityViewController> activity_;
  std::shared_ptr<ui::ImagePickerController> picker_;
  std::weak_ptr<ui::ActionSheet> sheet_;
};
