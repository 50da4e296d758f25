// MenuController: the shared edit menu (Cut, Copy, Paste, …) shown at a target rectangle of a
// view. It offers the standard actions that the first responder says it can perform, and sends
// the one tapped to it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Platform/ui/Geometry.h"

namespace ui {

class View;

// A responder that answers the edit menu's actions ("Copy", "Paste", …).
class EditMenuActions {
public:
  virtual ~EditMenuActions() = default;
  virtual bool canPerformAction(const std::string& action) = 0;
  virtual void performAction(const std::string& action) = 0;
};

class MenuController {
public:
  static MenuController& sharedMenuController();
  static void resetForTesting();

  void setTargetRect(const Rect& rect, const std::shared_ptr<View>& inView);
  const Rect& targetRect() const { return targetRect_; }
  std::shared_ptr<View> targetView() const { return targetView_.lock(); }
  // Shows the menu when the first responder can perform one of its actions.
  void setMenuVisible(bool visible, bool animated);
  bool isMenuVisible() const;
  // What the shown menu offers, in the menu's order (none while it is hidden).
  std::vector<std::string> visibleActions() const;
  // Sends an offered action to the first responder and hides the menu; false when it is not offered.
  bool tapAction(const std::string& action);

private:
  Rect targetRect_;
  std::weak_ptr<View> targetView_;
  bool visible_ = false;
};

}  // namespace ui
