#include "editors/DiveDetailsCommentsController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Bars.h"
#include "shell/ControllerActions.h"

DiveDetailsCommentsController::DiveDetailsCommentsController()
    : viewingTitle_(foundation::localized("Comments")), editingTitle_(foundation::localized("Edit Comments")) {
  setPreferredContentSize(ui::Size{320, 400});
}

DiveDetailsCommentsController::~DiveDetailsCommentsController() = default;

void DiveDetailsCommentsController::setComments(std::string comments) {
  comments_ = std::move(comments);
  if (textView_ && !editingText_) textView_->setText(comments_);
}

void DiveDetailsCommentsController::setViewingTitle(std::string t) {
  viewingTitle_ = std::move(t);
  if (isViewLoaded() && !editingText_) setTitle(viewingTitle_);
}

void DiveDetailsCommentsController::setEditingTitle(std::string t) {
  editingTitle_ = std::move(t);
  if (isViewLoaded() && editingText_) setTitle(editingTitle_);
}

void DiveDetailsCommentsController::loadView() {
  ui::ViewController::loadView();
  auto root = view();
  textView_ = std::make_shared<ui::TextView>(root->bounds());
  textView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  textView_->setFont(ui::Font::systemFontOfSize(17));
  root->addSubview(textView_);
}

void DiveDetailsCommentsController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  textView_->setText(comments_);
  showEditing(startsEditing_);
}

void DiveDetailsCommentsController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  if (editingText_) textView_->becomeFirstResponder();
}

void DiveDetailsCommentsController::showEditing(bool editing) {
  editingText_ = editing;
  auto self = sharedSelf<DiveDetailsCommentsController>(this);
  auto& item = navigationItem();
  textView_->setEditable(editing);
  setTitle(editing ? editingTitle_ : viewingTitle_);
  if (editing) {
    item->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(
        ui::BarButtonSystemItem::Cancel, barAction(self, &DiveDetailsCommentsController::cancelClicked)));
    // Opened for editing the editor ends with Save; an edit begun from viewing ends with Done.
    item->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
        startsEditing_ ? ui::BarButtonSystemItem::Save : ui::BarButtonSystemItem::Done,
        barAction(self, &DiveDetailsCommentsController::saveClicked)));
    if (isVisible()) textView_->becomeFirstResponder();
    return;
  }
  item->setLeftBarButtonItem(nullptr);
  item->setRightBarButtonItem(action_.hasTarget() ? ui::BarButtonItem::withSystemItem(
                                                        ui::BarButtonSystemItem::Edit,
                                                        barAction(self, &DiveDetailsCommentsController::editClicked))
                                                  : nullptr);
}

void DiveDetailsCommentsController::editClicked() {
  if (editingText_ || !action_.hasTarget()) return;
  showEditing(true);
}

void DiveDetailsCommentsController::saveClicked() {
  comments_ = textView()->text();
  if (!startsEditing_) {
    textView_->resignFirstResponder();
    showEditing(false);
  }
  action_.send(*this);
}

void DiveDetailsCommentsController::cancelClicked() {
  if (startsEditing_) {
    cancelAction_.send(*this);
    return;
  }
  textView()->resignFirstResponder();
  textView_->setText(comments_);
  showEditing(false);
}
