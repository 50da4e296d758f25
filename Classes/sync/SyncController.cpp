#include "sync/SyncController.h"

#include "Platform/foundation/Bundle.h"

SyncController::SyncController(std::string nibName)
    : ui::TableViewController(ui::TableViewStyle::Grouped, std::move(nibName)) {
  setTitle(foundation::localized("Synchronize", "SyncController"));
}

void SyncController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  // Shown as a sheet (iPad) it closes itself through its done button.
  if (!doneAction()) return;
  std::weak_ptr<ui::ViewController> weak = weak_from_this();
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Done, ui::BarButtonItem::Action([weak](ui::BarButtonItem&) {
        if (auto self = std::dynamic_pointer_cast<SyncController>(weak.lock())) self->doneClicked();
      })));
}

void SyncController::doneClicked() { performDoneAction(*this); }
