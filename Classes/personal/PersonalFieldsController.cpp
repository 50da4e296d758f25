#include "personal/PersonalFieldsController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Device.h"
#include "Platform/ui/NavigationController.h"
#include "personal/PersonalWrites.h"
#include "shell/BNNavigationController.h"
#include "shell/BNTabBarController.h"
#include "shell/ControllerActions.h"

PersonalFieldsController::PersonalFieldsController(ui::TableViewStyle style, std::string nibName, std::string title)
    : ui::TableViewController(style, std::move(nibName)), title_(std::move(title)) {
  setPreferredContentSize(ui::Size{320, 400});
}

bool PersonalFieldsController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation) const {
  return BNTabBarController::autorotationFlag();
}

void PersonalFieldsController::viewDidLoad() {
  ui::TableViewController::viewDidLoad();
  tableView()->setAllowsSelectionDuringEditing(true);
  setTitle(foundation::localized(title_, "Personal"));
  if (hasTarget()) {
    navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
        ui::BarButtonSystemItem::Done, barAction(sharedSelf<PersonalFieldsController>(this), &PersonalFieldsController::doneClicked)));
    setEditing(true, false);
  } else {
    navigationItem()->setRightBarButtonItem(editButtonItem());
  }
}

void PersonalFieldsController::setEditing(bool editing, bool animated) {
  if (isEditing() && editing != isEditing()) updateDatabase();
  navigationItem()->setHidesBackButton(editing, animated);
  ui::TableViewController::setEditing(editing, animated);
  if (!isViewLoaded()) return;
  auto table = tableView();
  for (const auto& cell : table->visibleCells()) {
    auto path = table->indexPathForCell(*cell);
    bool blue = editing || (path && selectableOutsideEditing(*path));
    cell->setSelectionStyle(blue ? ui::TableViewCellSelectionStyle::Blue : ui::TableViewCellSelectionStyle::None);
  }
}

void PersonalFieldsController::updateDatabase() { writeOwner(personalItem_); }

void PersonalFieldsController::doneClicked() {
  updateDatabase();
  action_.send(*this);
}

void PersonalFieldsController::presentEditor(std::shared_ptr<ui::ViewController> editor) {
  auto nav = std::make_shared<BNNavigationController>(std::move(editor));
  if (ui::Device::currentDevice().userInterfaceIdiom() == ui::UserInterfaceIdiom::Pad)
    nav->setModalPresentationStyle(ui::ModalPresentationStyle::CurrentContext);
  ui::ViewController* presenter = navigationController();
  if (!presenter) presenter = this;
  presenter->presentViewController(nav, true);
}

void PersonalFieldsController::commonCancelAction(ui::ViewController&) {
  ui::ViewController* presenter = navigationController();
  if (!presenter) presenter = this;
  presenter->dismissViewControllerAnimated(true);
}

void PersonalFieldsController::fieldEdited(ui::ViewController& editor) {
  tableView()->reloadData();
  commonCancelAction(editor);
}

void PersonalFieldsController::commitEditingStyle(ui::TableView& table, ui::TableViewCellEditingStyle style,
                                                  const ui::IndexPath& path) {
  if (!personalItem_) return;
  if (style == ui::TableViewCellEditingStyle::Insert) {
    didSelectRowAtIndexPath(table, path);
  } else if (style == ui::TableViewCellEditingStyle::Delete) {
    clearRow(path);
    table.reloadData();
  }
}
