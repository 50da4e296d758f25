#include "Classes/shell/DropShadowLabel.h"

#include <algorithm>

#include "Classes/shell/DecoratedLook.h"
#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/ui/ImageNamed.h"

namespace {

constexpr double kButtonRightInset = 4;
constexpr double kButtonGap = 2;
constexpr double kTextInset = 2;

}  // namespace

DropShadowLabel::DropShadowLabel(ui::Rect frame) : ui::Label(frame) {
  editing_ = false;
  setHighlightedTextColor(ui::Color::blueColor());
}

bool DropShadowLabel::isBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

void DropShadowLabel::setText(std::string text) {
  if (editing_) {
    if (isBlank(text)) {
      text = placeholder_.value_or("");
      setTextColor(ui::Color::lightGrayColor());
      if (clearButton()) clearButton_->setHidden(true);
    } else {
      setTextColor(ui::Color::blackColor());
      if (clearButton()) clearButton_->setHidden(false);
    }
  } else {
    setTextColor(ui::Color::blackColor());
  }
  ui::Label::setText(std::move(text));
}

void DropShadowLabel::setEditing(bool editing) {
  if (editing == editing_) return;
  editing_ = editing;
  if (editing) {
    if (disclosureButton_) disclosureButton_->setHidden(true);
    DecoratedLook::applyEditing(layer(), true);
    if (!isBlank(text())) {
      if (clearButton()) clearButton_->setHidden(false);
    } else {
      setText(placeholder_.value_or(""));
      setTextColor(ui::Color::lightGrayColor());
      if (clearButton()) clearButton_->setHidden(true);
    }
  } else {
    if (disclosureButton()) disclosureButton_->setHidden(false);
    DecoratedLook::applyEditing(layer(), false);
    if (placeholder_ && text() == *placeholder_) ui::Label::setText("");
    setTextColor(ui::Color::blackColor());
    if (clearButton_) clearButton_->setHidden(true);
  }
  layoutMySubviews();
  setNeedsDisplay();
}

void DropShadowLabel::setSelected(bool selected) {
  selected_ = selected;
  if (editing_) {
    DecoratedLook::applySelection(layer(), selected);
    setHighlighted(selected);
  }
  setNeedsDisplay();
}

std::shared_ptr<ui::Button> DropShadowLabel::makeButton(const std::string& imageName, const std::weak_ptr<void>& target,
                                                        const ButtonAction& action, bool background) {
  auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
  auto image = ui::imageNamed(imageName);
  if (background) {
    button->setBackgroundImage(image);
  } else {
    button->setImage(image);
    button->setImage(image, ui::ControlStates::Highlighted);
  }
  if (image) button->setFrame(ui::Rect(ui::Point{}, image->size()));
  button->addTarget(ui::Control::Action(target, action), ui::ControlEvent::TouchUpInside);
  addSubview(button);
  bringSubviewToFront(button.get());
  return button;
}

const std::shared_ptr<ui::Button>& DropShadowLabel::clearButton() {
  if (!clearButton_ && hasClearTargetAndAction()) {
    clearButton_ = makeButton("clearContentsAccessoryButton-small.png", clearButtonTarget_, clearButtonAction_, true);
    clearButton_->setHidden(!editing_);
    placeButton(*clearButton_);
    nameButtons();
  }
  return clearButton_;
}

const std::shared_ptr<ui::Button>& DropShadowLabel::disclosureButton() {
  if (!editing_ && !disclosureButton_ && hasDisclosureTargetAndAction()) {
    disclosureButton_ = makeButton("disclosureIndicator.png", disclosureButtonTarget_, disclosureButtonAction_, false);
    placeButton(*disclosureButton_);
    nameButtons();
  }
  return disclosureButton_;
}

void DropShadowLabel::setClearButtonTarget(std::weak_ptr<void> target) {
  clearButtonTarget_ = std::move(target);
  hasClearTarget_ = true;
}

void DropShadowLabel::dropDisclosureButton() {
  if (disclosureButton_) disclosureButton_->removeFromSuperview();
  disclosureButton_.reset();
}

void DropShadowLabel::setDisclosureButtonTarget(std::weak_ptr<void> target) {
  bool same = hasDisclosureTarget_ && !target.owner_before(disclosureButtonTarget_) &&
              !disclosureButtonTarget_.owner_before(target);
  if (same) return;
  dropDisclosureButton();
  disclosureButtonTarget_ = std::move(target);
  hasDisclosureTarget_ = true;
  layoutMySubviews();
}

void DropShadowLabel::setDisclosureButtonAction(ButtonAction action) {
  // Actions cannot be compared, so every new one counts as a change.
  dropDisclosureButton();
  disclosureButtonAction_ = std::move(action);
  layoutMySubviews();
}

void DropShadowLabel::setFieldName(const std::string& name) {
  setAccessibilityLabel(name);
  nameButtons();
}

void DropShadowLabel::nameButtons() {
  const std::string& name = accessibilityLabel();
  if (name.empty()) return;
  if (clearButton_) clearButton_->setAccessibilityLabel(foundation::formatWithObjects(foundation::localized("Clear %@", "Accessibility"), {name}));
  if (disclosureButton_)
    disclosureButton_->setAccessibilityLabel(foundation::formatWithObjects(foundation::localized("Show %@", "Accessibility"), {name}));
}

void DropShadowLabel::placeButton(ui::Button& button) {
  ui::Size own = button.frame().size;
  ui::Size size = bounds().size;
  button.setFrame(ui::Rect(size.width - own.width - kButtonRightInset, (size.height - own.height) / 2 - 0.25,
                           own.width, own.height));
}

void DropShadowLabel::layoutMySubviews() {
  if (hasClearTargetAndAction() && clearButton_) placeButton(*clearButton_);
  if (hasDisclosureTargetAndAction() && disclosureButton()) placeButton(*disclosureButton_);
}

void DropShadowLabel::boundsSizeDidChange(ui::Size oldSize) {
  ui::Label::boundsSizeDidChange(oldSize);
  layoutMySubviews();
}

bool DropShadowLabel::shouldReceiveTouch(ui::Point point) {
  auto hits = [&](const std::shared_ptr<ui::Button>& button) {
    return button && !button->isHidden() && button->frame().contains(point);
  };
  if (editing_ && hits(clearButton_)) return false;
  return !hits(disclosureButton_);
}

double DropShadowLabel::buttonAllowance() {
  if (editing_) return clearButton_ && !clearButton_->isHidden() ? clearButton_->frame().width() + kButtonGap : 0;
  return disclosureButton() ? disclosureButton_->frame().width() + kButtonGap : 0;
}

ui::Size DropShadowLabel::intrinsicContentSize() {
  ui::Size size = sizeThatFits(ui::Size{});
  size.width += 2 * kTextInset + buttonAllowance();
  return size;
}

double DropShadowLabel::textWidth() { return textRectForBounds(bounds()).width(); }

ui::Rect DropShadowLabel::textRectForBounds(const ui::Rect& bounds) {
  return ui::Rect(bounds.x() + kTextInset, bounds.y(), std::max(0.0, bounds.width() - 2 * kTextInset - buttonAllowance()),
                  bounds.height());
}

void DropShadowLabel::drawTextInRect(graphics::Context& context, const ui::Rect& rect) {
  ui::Label::drawTextInRect(context, textRectForBounds(rect));
}
