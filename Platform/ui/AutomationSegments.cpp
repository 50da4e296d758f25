#include "Platform/ui/AutomationSegments.h"

#include <algorithm>
#include <cctype>

#include "Platform/ui/Touch.h"
#include "Platform/ui/Visibility.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Bars.h"
#include "Platform/ui/Control.h"
#include "Platform/ui/NavigationController.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/SearchBar.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace ui {

namespace {

using Result = Automation::Result;

std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

// `inBarItem`: under a toolbar's item, which is not one of the bar's subviews; its controls
// count as shown with the bar.
void collectSegments(View& root, std::vector<SegmentedControl*>& out, bool inBarItem = false) {
  if (!isDrawn(root)) return;
  if (auto* s = dynamic_cast<SegmentedControl*>(&root); s && (inBarItem || isShownOnScreen(root))) out.push_back(s);
  if (auto* bar = dynamic_cast<Toolbar*>(&root); bar && (inBarItem || isShownOnScreen(*bar)))
    for (const auto& item : bar->items())
      if (item->customView()) collectSegments(*item->customView(), out, true);
  for (auto& sub : root.subviews()) collectSegments(*sub, out, inBarItem);
}

}  // namespace

std::optional<Result> runSegmentTapCommand(Window& window, const std::string& what, const std::vector<std::string>& args) {
  if (lowered(what) != "segment") return std::nullopt;
  if (args.size() != 1) return Result{false, "", "tap segment \"title\""};
  if (ModalChoice::topmost()) return Result{false, "", "an alert is in the way"};
  std::vector<SegmentedControl*> controls;
  auto contents = visibleContentControllers(window);
  // Frontmost screens first.
  for (auto it = contents.rbegin(); it != contents.rend(); ++it) {
    ViewController& vc = **it;
    // A running search's scopes come before the bar's title control.
    if (vc.isViewLoaded()) collectSegments(*vc.view(), controls);
    if (auto& title = vc.navigationItem()->titleView()) collectSegments(*title, controls, true);
    // The bars' own items: a control beside the title, or in the toolbar under the screen.
    BarButtonItems items;
    if (barNavigationController(vc)) {
      items = vc.navigationItem()->leftBarButtonItems();
      const auto& right = vc.navigationItem()->rightBarButtonItems();
      items.insert(items.end(), right.begin(), right.end());
    }
    if (auto* nav = vc.navigationController(); nav && !nav->isToolbarHidden() && nav->topViewController().get() == &vc)
      items.insert(items.end(), vc.toolbarItems().begin(), vc.toolbarItems().end());
    for (const auto& item : items)
      if (item->customView()) collectSegments(*item->customView(), controls, true);
  }
  const std::string wanted = lowered(args[0]);
  for (SegmentedControl* control : controls) {
    for (size_t i = 0; i < control->numberOfSegments(); ++i) {
      if (lowered(control->titleForSegmentAtIndex(i)) != wanted && lowered(control->accessibilityLabelForSegmentAtIndex(i)) != wanted)
        continue;
      if (!control->isEnabled() || !control->isEnabledForSegmentAtIndex(i))
        return Result{false, "", "segment \"" + args[0] + "\" is disabled"};
      // The finger lands on the segment's share of the control.
      if (control->window()) {
        const double share = control->bounds().width() / static_cast<double>(control->numberOfSegments());
        const Rect area(control->bounds().x() + share * static_cast<double>(i), control->bounds().y(), share, control->bounds().height());
        if (Reach at = reach(*control, area); !at) return Result{false, "", "segment \"" + args[0] + "\" " + at.error};
        Automation::noteTouched(*control);
      }
      // A search bar's scopes tell the bar, which tells its delegate.
      if (auto* bar = dynamic_cast<SearchBar*>(control->superview())) bar->tapScope(static_cast<int>(i));
      else control->tapSegment(i);
      return Result{};
    }
  }
  return Result{false, "", "no segment \"" + args[0] + "\" on screen"};
}

}  // namespace ui
