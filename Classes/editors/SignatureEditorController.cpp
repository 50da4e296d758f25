#include "editors/SignatureEditorController.h"

#include "Platform/foundation/Bundle.h"
#include "Platform/ui/Pasteboard.h"
#include "shell/ControllerActions.h"

namespace {

constexpr double kToolbarHeight = 44;
constexpr double kMargin = 10;

}  // namespace

SignatureEditorController::SignatureEditorController(std::string nibName) : ui::ViewController(std::move(nibName)) {
  setPreferredContentSize(ui::Size{320, 220});
}

SignatureEditorController::~SignatureEditorController() = default;

void SignatureEditorController::setSignature(std::string text) {
  signature_ = std::move(text);
  if (signatureView_) signatureView_->setSignature(signature_);
}

std::vector<SignatureView::Stroke> SignatureEditorController::pastedSignature() {
  auto data = ui::Pasteboard::generalPasteboard().dataForPasteboardType(kSignaturePasteboardType);
  if (!data) return {};
  auto strokes = SignatureView::strokesFromText(std::string(data->begin(), data->end()));
  // A single point is no signature (nor is a text that reads as none).
  if (SignatureView::textFromStrokes(strokes).size() <= 7) return {};
  return strokes;
}

void SignatureEditorController::loadView() {
  ui::ViewController::loadView();
  auto root = view();
  root->setBackgroundColor(ui::Color::groupTableViewBackground());
  ui::Rect bounds = root->bounds();
  signatureView_ = std::make_shared<SignatureView>(ui::Rect{});
  signatureView_->layer().borderWidth = 1;
  signatureView_->layer().borderColor = ui::Color::lightGrayColor();
  root->addSubview(signatureView_);
  toolbar_ = std::make_shared<ui::Toolbar>(ui::Rect{0, bounds.height() - kToolbarHeight, bounds.width(), kToolbarHeight});
  toolbar_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleTopMargin);
  root->addSubview(toolbar_);
}

void SignatureEditorController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  auto self = sharedSelf<SignatureEditorController>(this);
  navigationItem()->setLeftBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Cancel, barAction(self, &SignatureEditorController::cancelClicked)));
  navigationItem()->setRightBarButtonItem(ui::BarButtonItem::withSystemItem(
      ui::BarButtonSystemItem::Save, barAction(self, &SignatureEditorController::saveClicked)));
  pasteButton_ = ui::BarButtonItem::withTitle(foundation::localized("Paste"), ui::BarButtonItemStyle::Bordered,
                                              barAction(self, &SignatureEditorController::pasteClicked));
  toolbar_->setItems({ui::BarButtonItem::flexibleSpace(), pasteButton_, ui::BarButtonItem::flexibleSpace()});
  signatureView_->setSignature(signature_);
}

void SignatureEditorController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  std::weak_ptr<SignatureEditorController> weak = sharedSelf<SignatureEditorController>(this);
  pasteboardChanges_ = foundation::ScopedObserver(ui::PasteboardChangedNotification, nullptr, [weak](const foundation::Notification&) {
    if (auto self = weak.lock()) self->updatePasteButton();
  });
  updatePasteButton();
}

void SignatureEditorController::viewWillDisappear(bool animated) {
  ui::ViewController::viewWillDisappear(animated);
  pasteboardChanges_.reset();
}

void SignatureEditorController::viewWillLayoutSubviews() {
  ui::ViewController::viewWillLayoutSubviews();
  ui::Rect bounds = view()->bounds();
  ui::Rect room(kMargin, kMargin, bounds.width() - 2 * kMargin, bounds.height() - kToolbarHeight - 2 * kMargin);
  ui::Size fit = signatureView_->sizeThatFits(room.size);
  fit.width = std::min(fit.width, room.width());
  fit.height = std::min(fit.height, room.height());
  signatureView_->setFrame(ui::Rect(room.midX() - fit.width / 2, room.y(), fit.width, fit.height));
}

void SignatureEditorController::updatePasteButton() {
  if (pasteButton_) pasteButton_->setEnabled(!pastedSignature().empty());
}

void SignatureEditorController::pasteClicked() {
  auto strokes = pastedSignature();
  updatePasteButton();
  if (strokes.empty()) return;
  signatureView()->setSignature(SignatureView::textFromStrokes(strokes));
}

void SignatureEditorController::saveClicked() {
  signature_ = signatureView()->signature();
  action_.send(*this);
}

void SignatureEditorController::cancelClicked() { cancelAction_.send(*this); }
