#include "editors/MultilineTextViewController.h"

#include "Platform/ui/Bars.h"
#include "shell/ControllerActions.h"

MultilineTextViewController::MultilineTextViewController(std::string nibName) : ui::ViewController(std::move(nibName)) {
  setPreferredContentSize(ui::Size{320, 220});
}

MultilineTextViewController::~MultilineTextViewController() = default;

void MultilineTextViewController::setText(std::string text) {
  text_ = std::move(text);
  if (textView_) textView_->setText(text_);
}

void MultilineTextViewController::setViewOnlyMode(bool viewOnly) {
  viewOnly_ = viewOnly;
  if (isViewLoaded()) updateMode();
}

void MultilineTextViewController::loadView() {
  ui::ViewController::loadView();
  auto root = view();
  root->setBackgroundColor(ui::Color::groupTableViewBackground());
  textView_ = std::make_shared<ui::TextView>(root->bounds().insetBy(10, 10));
  textView_->setAutoresizingMask(ui::Autoresizing::FlexibleSize);
  textView_->setFont(ui::Font::systemFontOfSize(17));
  textView_->layer().cornerRadius = 8;
  root->addSubview(textView_);
}

void MultilineTextViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  auto self = sharedSelf<MultilineTextViewController>(this);
  navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Cancel, barAction(self, &MultilineTextViewController::cancelClicked)));
  textView_->setText(text_);
  updateMode();
}

void MultilineTextViewController::updateMode() {
  textView_->setEditable(!viewOnly_);
  navigationItem()->setRightBarButtonItem(
      viewOnly_ ? nullptr
                : ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::Save,
                                                    barAction(sharedSelf<MultilineTextViewController>(this),
                                                              &MultilineTextViewController::saveClicked)));
}

void MultilineTextViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  if (!viewOnly_) textView_->becomeFirstResponder();
}

void MultilineTextViewController::saveClicked() {
  if (viewOnly_) return;
  updatedText_ = textView()->text();
  action_.send(*this);
}

void MultilineTextViewController::cancelClicked() { cancelAction_.send(*this); }
