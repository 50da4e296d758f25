#include "Platform/ui/MenuController.h"

#include <algorithm>

#include "Platform/ui/Responder.h"

namespace ui {

namespace {
std::unique_ptr<MenuController>& shared() {
  static std::unique_ptr<MenuController> menu;
  return menu;
}
const std::vector<std::string>& standardActions() {
  static const std::vector<std::string> actions = {"Cut", "Copy", "Paste", "Select", "Select All", "Delete"};
  return actions;
}
EditMenuActions* responderActions() { return dynamic_cast<EditMenuActions*>(Responder::currentFirstResponder()); }
}  // namespace

MenuController& MenuController::sharedMenuController() {
  if (!shared()) shared() = std::make_unique<MenuController>();
  return *shared();
}

void MenuController::resetForTesting() { shared().reset(); }

void MenuController::setTargetRect(const Rect& rect, const std::shared_ptr<View>& inView) {
  targetRect_ = rect;
  targetView_ = inView;
}

void MenuController::setMenuVisible(bool visible, bool) { visible_ = visible; }

std::vector<std::string> MenuController::visibleActions() const {
  if (!visible_) return {};
  EditMenuActions* actions = responderActions();
  if (!actions) return {};
  std::vector<std::string> offered;
  for (const auto& action : standardActions())
    if (actions->canPerformAction(action)) offered.push_back(action);
  return offered;
}

bool MenuController::isMenuVisible() const { return !visibleActions().empty(); }

bool MenuController::tapAction(const std::string& action) {
  auto offered = visibleActions();
  if (std::find(offered.begin(), offered.end(), action) == offered.end()) return false;
  visible_ = false;
  if (EditMenuActions* actions = responderActions()) actions->performAction(action);
  return true;
}

}  // namespace ui
