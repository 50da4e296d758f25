// DropShadowLabel: the field label of the iPad detail panes. It shows a record's value; while
// the pane edits it looks like a framed field with a grey placeholder when empty and a clear
// button, outside editing it may carry a disclosure button, and the selected field gets a blue
// frame and a drop shadow.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/Control.h"
#include "Platform/ui/Label.h"

class DropShadowLabel : public ui::Label {
public:
  using ButtonAction = std::function<void(ui::Control&)>;

  explicit DropShadowLabel(ui::Rect frame = {});

  bool editing() const { return editing_; }
  void setEditing(bool editing);
  bool selected() const { return selected_; }
  void setSelected(bool selected);
  const std::optional<std::string>& placeholder() const { return placeholder_; }
  void setPlaceholder(std::optional<std::string> placeholder) { placeholder_ = std::move(placeholder); }

  // While editing: empty or blank text shows the placeholder in light grey and hides the clear
  // button; other text shows in black with the clear button. Outside editing: black.
  void setText(std::string text) override;

  // Made on first use once both its target and action are set; keeps the target and action
  // it was made with.
  const std::shared_ptr<ui::Button>& clearButton();
  void setClearButton(std::shared_ptr<ui::Button> button) { clearButton_ = std::move(button); }
  void setClearButtonTarget(std::weak_ptr<void> target);
  void setClearButtonAction(ButtonAction action) { clearButtonAction_ = std::move(action); }
  // Made on first use outside editing once both its target and action are set; a new target or
  // action replaces the button.
  const std::shared_ptr<ui::Button>& disclosureButton();
  void setDisclosureButton(std::shared_ptr<ui::Button> button) { disclosureButton_ = std::move(button); }
  void setDisclosureButtonTarget(std::weak_ptr<void> target);
  void setDisclosureButtonAction(ButtonAction action);

  // The caption beside the field: the label's accessibility label, and the ground of its
  // buttons' ("Clear air temp", "Show location"), which show only a picture.
  void setFieldName(const std::string& name);

  // Whether a touch at `point` (own coordinates) is the label's own rather than a button's.
  bool shouldReceiveTouch(ui::Point point);

  // The text's size, 4 points wider, plus room for the button shown.
  ui::Size intrinsicContentSize();
  // The width the text gets: 2 points in from either side and clear of the button shown.
  double textWidth();
  // The text goes 2 points in from the left and keeps clear of the button.
  ui::Rect textRectForBounds(const ui::Rect& bounds) override;
  void drawTextInRect(graphics::Context& context, const ui::Rect& rect) override;

  // Places the buttons at the right edge.
  void layoutMySubviews();

protected:
  void boundsSizeDidChange(ui::Size oldSize) override;

private:
  bool hasClearTargetAndAction() const { return hasClearTarget_ && clearButtonAction_; }
  bool hasDisclosureTargetAndAction() const { return hasDisclosureTarget_ && disclosureButtonAction_; }
  std::shared_ptr<ui::Button> makeButton(const std::string& imageName, const std::weak_ptr<void>& target,
                                         const ButtonAction& action, bool background);
  void dropDisclosureButton();
  void nameButtons();
  void placeButton(ui::Button& button);
  // Room the shown button takes at the right edge.
  double buttonAllowance();
  static bool isBlank(const std::string& text);

  bool editing_ = false;
  bool selected_ = false;
  std::optional<std::string> placeholder_;
  std::shared_ptr<ui::Button> clearButton_;
  std::weak_ptr<void> clearButtonTarget_;
  bool hasClearTarget_ = false;
  ButtonAction clearButtonAction_;
  std::shared_ptr<ui::Button> disclosureButton_;
  std::weak_ptr<void> disclosureButtonTarget_;
  bool hasDisclosureTarget_ = false;
  ButtonAction disclosureButtonAction_;
};
