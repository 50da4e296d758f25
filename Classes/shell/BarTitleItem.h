// BarTitleItem: a navigation bar's title view with two centred lines, a bold title over a
// smaller subtitle, each shrunk to fit and kept centred on the bar even when the view sits off
// centre; it can act as a button through a target and an action.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/DrawnText.h"
#include "Platform/ui/Font.h"
#include "Platform/ui/View.h"

class BarTitleItem : public ui::View, public ui::DrawsOwnText {
public:
  using Action = std::function<void(BarTitleItem&)>;

  // One line as it is drawn: its font and its rectangle in the view's coordinates. A line
  // without text has no font size and an empty rectangle.
  struct Line {
    ui::Font font;
    ui::Rect rect;
    bool drawn = false;
  };
  struct Lines {
    Line title;
    Line subTitle;
  };

  // The smallest sizes the two lines shrink to.
  static constexpr double kMinimumTitleSize = 12;
  static constexpr double kMinimumSubTitleSize = 8;

  explicit BarTitleItem(ui::Rect frame = {});

  // Not kept alive by the view.
  void setTarget(std::weak_ptr<void> target) { target_ = std::move(target); hasTarget_ = true; }
  void setAction(Action action) { action_ = std::move(action); }
  const Action& action() const { return action_; }
  bool hasTargetAndAction() const { return hasTarget_ && !target_.expired() && static_cast<bool>(action_); }

  const std::optional<std::string>& title() const { return title_; }
  void setTitle(std::optional<std::string> title);
  const std::optional<std::string>& subTitle() const { return subTitle_; }
  void setSubTitle(std::optional<std::string> subTitle);

  // Where and in which fonts the two lines go in the view as it stands now: each centred on the
  // bar's centre line and inside the view.
  Lines layoutLines() const;
  std::vector<Piece> drawnTextPieces() const override;

  void layoutSubviews() override;
  void draw(graphics::Context& context) override;
  // A touch sends the action to the target, when both are set.
  void touchesBegan();

  bool isAccessibilityElement() const { return true; }
  ui::AccessibilityTraits accessibilityTraits() const override;

private:
  // The accessibility label reads the lines that exist, joined by a blank.
  void updateAccessibilityLabel();

  std::weak_ptr<void> target_;
  bool hasTarget_ = false;
  Action action_;
  std::optional<std::string> title_;
  std::optional<std::string> subTitle_;
};
