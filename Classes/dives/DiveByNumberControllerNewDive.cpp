// The road that adds a dive: the sheet, the template picker, the number/date/time editor, the
// depth/time editor, the store, and the details opened in edit mode.
#include "dives/DiveByNumberController.h"

#include "Platform/dispatch/Queue.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/SplitViewController.h"
#include "Platform/ui/TabBarController.h"
#include "database/DiveItem.h"
#include "database/DivesData.h"
#include "dives/DepthTimeController.h"
#include "dives/DiveDetailsController.h"
#include "dives/DivePickerController.h"
#include "dives/NumberDateTimeController.h"
#include "shell/BNNavigationController.h"
#include "shell/BNRootViewControllerProtocol.h"
#include "shell/ControllerActions.h"

namespace {

constexpr const char* kTable = "NewDive";
constexpr double kPopoverDelay = 0.01;
constexpr double kFirstEditorDelay = 0.1;

std::string newDiveText(const char* key) { return foundation::localized(key, kTable); }

}  // namespace

ui::NavigationController* DiveByNumberController::listNavigationController() const {
  if (auto* nav = navigationController()) return nav;
  return rootViewController_ ? rootViewController_->rootListViewController().navigationController() : nullptr;
}

std::shared_ptr<DiveItem> DiveByNumberController::newDive(const std::shared_ptr<DiveItem>& templateDive) {
  if (!logbook_) logbook_ = &DivesData::sharedLogbook();
  std::shared_ptr<DiveItem> dive;
  if (templateDive) dive = logbook_->newDiveItemFromTemplate(templateDive);
  if (!dive) dive = logbook_->newDiveItemFromTemplate(nullptr);
  return dive;
}

void DiveByNumberController::addNewDiveFromBarButtonItem(ui::BarButtonItem* item) {
  if (activeActionSheet_) return;
  const bool pad = isPad();
  auto sheet = ui::ActionSheet::make(newDiveText("Add a new dive using:"), this, foundation::localized("Cancel"), "",
                                     {newDiveText("an empty dive"),
                                      newDiveText(pad ? "last dive as template" : "last dive as a template"),
                                      newDiveText(pad ? "choose template dive" : "or choose a template dive")});
  sheet->setDestructiveButtonIndex(-1);
  activeActionSheet_ = sheet;
  if (pad) {
    sheet->showFromBarButtonItem(item, true);
    return;
  }
  auto* tabs = tabBarController();
  if (!tabs || (tabs->selectedViewController() && tabs->selectedViewController()->presentedViewController())) {
    sheet->showInView(view().get());
  } else if (tabs->tabBar()) {
    sheet->showFromTabBar(tabs->tabBar().get());
  } else {
    sheet->showFromTabBar(tabs->view().get());
  }
}

void DiveByNumberController::willDismissWithButtonIndex(ui::ActionSheet& sheet, int) {
  if (activeActionSheet_.get() == &sheet) activeActionSheet_.reset();
}

void DiveByNumberController::clickedButtonAtIndex(ui::ActionSheet&, int buttonIndex) {
  switch (buttonIndex) {
    case 0:
      startFirstEditor(newDive(nullptr), false);
      return;
    case 1:
      startFirstEditor(newDive(dives().empty() ? nullptr : dives().back()), false);
      return;
    case 2:
      break;
    default:
      return;
  }
  auto picker = std::make_shared<DivePickerController>(ui::TableViewStyle::Plain);
  picker->setDives(&dives());
  int start = -1;
  if (isViewLoaded()) {
    auto visible = tableView()->indexPathsForVisibleRows();
    if (!visible.empty()) start = indexForIndexPath(*std::min_element(visible.begin(), visible.end()));
  }
  picker->setStartingPosition(start);
  std::weak_ptr<DiveByNumberController> weak = sharedSelf<DiveByNumberController>(this);
  picker->setAction([weak](int index) {
    if (auto list = weak.lock()) list->addDiveFromTemplate(index);
  });
  picker->setCancelAction([weak](DivePickerController&) {
    if (auto list = weak.lock()) list->cancelDivePicker();
  });
  if (!isPad()) {
    if (auto* nav = navigationController()) nav->presentViewController(std::make_shared<BNNavigationController>(picker), true);
    return;
  }
  // A popover in either orientation, so the master pane keeps the list under it.
  if (popoverController_) popoverController_->setDelegate(nullptr);
  popoverController_ = std::make_shared<ui::PopoverController>(std::make_shared<BNNavigationController>(picker));
  popoverController_->setDelegate(this);
  dispatch::Queue::mainQueue()->after(kPopoverDelay, [weak] {
    auto list = weak.lock();
    if (!list || !list->popoverController_) return;
    ui::SplitViewController* split = list->splitViewController();
    if (!split && list->rootViewController_) split = list->rootViewController_->rootListViewController().splitViewController();
    if (!split) return;
    list->popoverController_->presentPopoverFromRect({10, 35, 28, 28}, split->view().get(), ui::PopoverArrow::Up, true);
  });
}

void DiveByNumberController::cancelDivePicker() {
  if (isPad()) {
    if (popoverController_ && popoverController_->isPopoverVisible()) popoverController_->dismissPopoverAnimated(true);
    popoverController_.reset();
    return;
  }
  if (auto* nav = navigationController()) nav->dismissViewControllerAnimated(true);
}

void DiveByNumberController::popoverControllerDidDismissPopover(ui::PopoverController& popover) {
  if (popoverController_.get() == &popover) popoverController_.reset();
}

void DiveByNumberController::addDiveFromTemplate(int index) {
  std::shared_ptr<DiveItem> templateDive = validIndex(index) ? dives()[static_cast<size_t>(index)] : nullptr;
  startFirstEditor(newDive(templateDive), true);
}

void DiveByNumberController::startFirstEditor(const std::shared_ptr<DiveItem>& dive, bool fromPicker) {
  auto editor = std::make_shared<NumberDateTimeController>("NumberDateTime");
  editor->setDive(dive);
  auto self = sharedSelf<DiveByNumberController>(this);
  std::weak_ptr<DiveByNumberController> weak = self;
  editor->setAction(NumberDateTimeController::Action(weak, [weak](NumberDateTimeController& e) {
    if (auto list = weak.lock()) list->getDepthTimeForNewDive(e);
  }));
  editor->setCancelAction(NumberDateTimeController::Action(weak, [weak](NumberDateTimeController& e) {
    if (auto list = weak.lock()) list->cancelAddNewDive(e);
  }));
  editor->setEditing(true, false);
  auto* nav = listNavigationController();
  if (!isPad()) {
    if (!nav) return;
    if (fromPicker) {
      nav->pushViewController(editor, false);
      nav->dismissViewControllerAnimated(true);
    } else {
      nav->pushViewController(editor, true);
    }
    return;
  }
  auto sheet = std::make_shared<BNNavigationController>(editor);
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
  if (fromPicker) {
    if (popoverController_ && popoverController_->isPopoverVisible()) popoverController_->dismissPopoverAnimated(true);
    popoverController_.reset();
    ui::ViewController* presenter = navigationController()  ? static_cast<ui::ViewController*>(this)
                                    : rootViewController_ ? &rootViewController_->rootListViewController()
                                                          : nullptr;
    if (presenter && presenter->presentedViewController()) sheet->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
    if (nav) nav->presentViewController(sheet, true);
    return;
  }
  sheet->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
  dispatch::Queue::mainQueue()->after(kFirstEditorDelay, [weak, sheet] {
    auto list = weak.lock();
    if (!list) return;
    if (auto* presenter = list->listNavigationController()) presenter->presentViewController(sheet, true);
  });
}

void DiveByNumberController::getDepthTimeForNewDive(NumberDateTimeController& first) {
  first.clearTarget();
  auto editor = std::make_shared<DepthTimeController>("DepthTime");
  editor->setDive(first.dive());
  auto self = sharedSelf<DiveByNumberController>(this);
  std::weak_ptr<DiveByNumberController> weak = self;
  editor->setAction(DepthTimeController::Action(weak, [weak](DepthTimeController& e) {
    if (auto list = weak.lock()) list->addNewDiveToDatabase(e);
  }));
  editor->setCancelAction(DepthTimeController::Action(weak, [weak](DepthTimeController& e) {
    if (auto list = weak.lock()) list->cancelAddNewDive(e);
  }));
  editor->setEditing(true, false);
  auto* nav = listNavigationController();
  if (!nav) return;
  if (isPad()) {
    nav->dismissViewControllerAnimated(false);
    auto sheet = std::make_shared<BNNavigationController>(editor);
    sheet->setModalPresentationStyle(ui::ModalPresentationStyle::FormSheet);
    sheet->setModalTransitionStyle(ui::ModalTransitionStyle::CrossDissolve);
    nav->presentViewController(sheet, true);
  } else {
    nav->pushViewController(editor, true);
  }
}

void DiveByNumberController::addNewDiveToDatabase(DepthTimeController& second) {
  second.clearTarget();
  auto dive = second.dive();
  auto* nav = listNavigationController();
  if (!logbook_) logbook_ = &DivesData::sharedLogbook();
  if (!dive || !logbook_->updateDiveItemValues(dive)) {
    ui::AlertView::make(foundation::localized("Failed to add new dive."),
                        foundation::localized("Your new dive could not be added. Please try restarting the application and "
                                              "tring again. It that does not work please contact support."),
                        nullptr, foundation::localized("Okay"))
        ->show();
    // The road ends here: the first editor, whose target is gone, would store the dive itself.
    if (nav) {
      if (isPad()) nav->dismissViewControllerAnimated(true);
      else nav->popToViewController(this, true);
    }
    return;
  }
  if (!logbook_->updateDiveItemTanks(*dive)) {
    ui::AlertView::make(foundation::localized("Failed to add tanks."),
                        foundation::localized("The dive was added, but its further tanks could not be stored."), nullptr,
                        foundation::localized("Okay"))
        ->show();
  }
  if (isViewLoaded()) tableView()->reloadData();
  int index = -1;
  for (size_t i = 0; i < dives().size(); ++i)
    if (dives()[i] == dive) index = static_cast<int>(i);
  if (isPad()) {
    if (nav) nav->dismissViewControllerAnimated(true);
    originalDisplayedDive_ = index;
    showDiveAtIndex(index, true, true);
    if (validIndex(currentDisplayedDive_) && isViewLoaded())
      tableView()->selectRowAtIndexPath(indexPathForIndex(currentDisplayedDive_), false, ui::TableViewScrollPosition::None);
    return;
  }
  second.setTitle(foundation::localized("Dives"));
  originalDisplayedDive_ = index;
  showDiveAtIndex(index, true, true);
  if (!nav) return;
  // Back from the details leads straight to the list.
  std::vector<std::shared_ptr<ui::ViewController>> stack;
  for (const auto& vc : nav->viewControllers())
    if (vc.get() == this || vc.get() == static_cast<ui::ViewController*>(diveDetailsController_.get())) stack.push_back(vc);
  nav->setViewControllers(stack, false);
}

void DiveByNumberController::cancelAddNewDive(ui::ViewController&) {
  auto* nav = listNavigationController();
  if (!nav) return;
  if (isPad()) nav->dismissViewControllerAnimated(true);
  else nav->popToViewController(this, true);
}
