#include "locations/GPSLocationEditorController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Bars.h"

GPSLocationEditorController::GPSLocationEditorController(std::string nibName) : ui::ViewController(std::move(nibName)) {
  setPreferredContentSize(ui::Size{780, 720});
}

void GPSLocationEditorController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setTitle(foundation::localized("Coordinates"));
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, ui::BarButtonItem::Action(weak, [weak](ui::BarButtonItem&) {
    if (auto self = std::static_pointer_cast<GPSLocationEditorController>(weak.lock())) self->cancelClicked();
  })));
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Save, ui::BarButtonItem::Action(weak, [weak](ui::BarButtonItem&) {
    if (auto self = std::static_pointer_cast<GPSLocationEditorController>(weak.lock())) self->saveClicked();
  })));
}

void GPSLocationEditorController::saveClicked() {
  if (updatedGpsLocation_) sendAction();
  else sendCancelAction();
}
