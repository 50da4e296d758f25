#include "editors/ListPickerController.h"

#include "shell/ControllerActions.h"

ListPickerController::ListPickerController(std::string nibName) : ui::ViewController(std::move(nibName)) {}

ListPickerController::~ListPickerController() {
  if (theTableView_) {
    theTableView_->setDataSource(nullptr);
    theTableView_->setDelegate(nullptr);
  }
}

void ListPickerController::loadView() {
  ui::ViewController::loadView();
  auto root = view();
  ui::Rect bounds = root->bounds();
  theTableView_ = std::make_shared<ui::TableView>(
      ui::Rect{0, 0, bounds.size.width, bounds.size.height - kToolbarHeight}, ui::TableViewStyle::Plain);
  theTableView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  theTableView_->setDataSource(this);
  theTableView_->setDelegate(this);
  root->addSubview(theTableView_);
  toolBar_ = std::make_shared<ui::Toolbar>(
      ui::Rect{0, bounds.size.height - kToolbarHeight, bounds.size.width, kToolbarHeight});
  toolBar_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
  root->addSubview(toolBar_);
}

const ui::BarButtonItems& ListPickerController::toolBarNotEditingItems() {
  if (toolBarNotEditingItems_.empty()) {
    toolBarNotEditingItems_ = {
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Edit, barAction(sharedSelf<ListPickerController>(this), &ListPickerController::editAction)),
        ui::BarButtonItem::flexibleSpace(),
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Add, barAction(sharedSelf<ListPickerController>(this), &ListPickerController::addAction)),
    };
  }
  return toolBarNotEditingItems_;
}

const ui::BarButtonItems& ListPickerController::toolBarEditingItems() {
  if (toolBarEditingItems_.empty()) {
    toolBarEditingItems_ = {
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Done, barAction(sharedSelf<ListPickerController>(this), &ListPickerController::doneAction)),
    };
  }
  return toolBarEditingItems_;
}

void ListPickerController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  if (useSaveCancelButtons()) {
    navigationItem()->setLeftBarButtonItem(
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Cancel, barAction(sharedSelf<ListPickerController>(this), &ListPickerController::cancelClicked)));
    navigationItem()->setRightBarButtonItem(
        ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Save, barAction(sharedSelf<ListPickerController>(this), &ListPickerController::saveClicked)));
  }
  toolBar_->setItems(toolBarNotEditingItems());
}

void ListPickerController::setEditing(bool editing, bool animated) {
  ui::ViewController::setEditing(editing, animated);
  toolBar()->setItems(editing ? toolBarEditingItems() : toolBarNotEditingItems(), animated);
  if (auto left = navigationItem()->leftBarButtonItem()) left->setEnabled(!editing);
  if (auto right = navigationItem()->rightBarButtonItem()) right->setEnabled(!editing);
  theTableView()->setEditing(editing, animated);
}

void ListPickerController::editAction() { setEditing(true, true); }

void ListPickerController::doneAction() { setEditing(false, true); }

void ListPickerController::saveClicked() { action_.send(*this); }

void ListPickerController::cancelClicked() { cancelAction_.send(*this); }

std::shared_ptr<ui::TableViewCell> ListPickerController::cellForRowAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& indexPath) {
  static const std::string kIdentifier = "ListPickerCell";
  auto cell = tableView.dequeueReusableCellWithIdentifier(kIdentifier);
  if (!cell) cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kIdentifier);
  return cell;
}
