#include "buddies/BNUnknownPersonViewController.h"

#include "Platform/ui/Bars.h"
#include "shell/ControllerActions.h"

void BNUnknownPersonViewController::viewDidLoad() {
  contacts::UnknownPersonViewController::viewDidLoad();
  auto self = sharedSelf<BNUnknownPersonViewController>(this);
  navigationItem()->setLeftBarButtonItem(
      ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, barAction(self, &BNUnknownPersonViewController::cancelButtonPressed)));
}

void BNUnknownPersonViewController::setEditing(bool editing, bool animated) {
  const bool was = isEditing();
  contacts::UnknownPersonViewController::setEditing(editing, animated);
  if (was && !editing) action_.send();
}
