// The pad dive page's Action menu: sharing, printing, a photo and copying the signature, all
// in DiveDetailsShareMenu.
#include "dives/DiveDetailsDetailViewController.h"

#include "Platform/ui/TapGestureRecognizer.h"
#include "dives/DiveDetailsShareMenu.h"

DiveDetailsShareMenu& DiveDetailsDetailViewController::shareMenu() {
  if (!shareMenu_) shareMenu_ = std::make_shared<DiveDetailsShareMenu>(*this);
  return *shareMenu_;
}

void DiveDetailsDetailViewController::showActionSheet(ui::BarButtonItem& fromButton) {
  if (auto sheet = shareMenu().showMenu(fromButton)) activeActionSheet_ = sheet;
}

void DiveDetailsDetailViewController::copyPasteMenuRequested(ui::LongPressGestureRecognizer& recognizer) {
  shareMenu().copyPasteMenuRequested(recognizer);
}
