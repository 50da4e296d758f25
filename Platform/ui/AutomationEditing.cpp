#include "Platform/ui/AutomationEditing.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "Platform/ui/AlertView.h"
#include "Platform/ui/AutomationNumbers.h"
#include "Platform/ui/Pasteboard.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/TextView.h"
#include "Platform/ui/Touch.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Visibility.h"
#include "Platform/ui/Window.h"

namespace ui {

namespace {

using Result = Automation::Result;

Result failure(std::string message) { return Result{false, "", std::move(message)}; }

std::optional<double> coordinate(const std::string& s) { return decimalNumber(s); }

// A finger put down at the first point, moved along the others in steps of at most
// `kStep` points, and lifted at the last.
constexpr double kStep = 4;

Result drag(Window& window, const std::vector<std::string>& args) {
  if (args.empty() || args.size() % 2 != 0) return failure("drag X Y [X Y ...]: screen points in pairs");
  std::vector<Point> points;
  for (size_t i = 0; i < args.size(); i += 2) {
    auto x = coordinate(args[i]), y = coordinate(args[i + 1]);
    if (!x || !y) return failure("drag: \"" + args[i] + " " + args[i + 1] + "\" is no point");
    points.push_back(Point{*x, *y});
  }
  if (ModalChoice::topmost()) return failure("an alert is in the way");
  // A finger put down beside a popover closes it, and that is all the drag does.
  if (ScreenHit at = hitOnScreen(window, points.front()); at.outside) {
    if (!at.outside->tapOutside()) return failure("the popover stays");
    return Automation::Result{true, "the touch beside the popover closed it\n", ""};
  }
  Finger finger(&window);
  if (!finger.down(points.front())) return failure("nothing on screen takes a touch there");
  for (size_t i = 1; i < points.size(); ++i) {
    Point from = points[i - 1], to = points[i];
    int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(to.x - from.x, to.y - from.y) / kStep)));
    for (int s = 1; s <= steps; ++s)
      finger.moveTo(Point{from.x + (to.x - from.x) * s / steps, from.y + (to.y - from.y) * s / steps});
  }
  finger.up();
  return {};
}

// Every shown text view of the controllers on screen, depth first.
void collectTextViews(View& root, std::vector<TextView*>& out) { collectShownViews(root, out); }

Result tapTextView(Window& window) {
  if (ModalChoice::topmost()) return failure("an alert is in the way");
  std::vector<TextView*> views;
  for (ViewController* vc : visibleContentControllers(window))
    if (vc->isViewLoaded()) collectTextViews(*vc->view(), views);
  if (views.empty()) return failure("there is no text view on screen");
  if (Reach at = reach(*views.back()); !at) return failure("the text view " + at.error);
  Automation::noteTouched(*views.back());
  if (!views.back()->tap()) return failure("the text view does not take input now");
  return {};
}

}  // namespace

std::optional<Automation::Result> runEditingCommand(Window& window, const std::string& verb,
                                                    const std::vector<std::string>& args) {
  if (verb == "drag") return drag(window, args);
  if (verb == "pasteboard" && args.size() == 1) {
    Pasteboard::generalPasteboard().setString(args[0]);
    return Automation::Result{};
  }
  if (verb == "pasteboard" && args.size() == 2) {
    Pasteboard::generalPasteboard().setData(foundation::Data(args[1].begin(), args[1].end()), args[0]);
    return Automation::Result{};
  }
  if (verb == "tap" && args.size() == 1 && args[0] == "text") return tapTextView(window);
  return std::nullopt;
}

std::string editingCommandsHelp() {
  return "  drag X Y [X Y ...]            put a finger down at the first point, move it along the others, lift it\n"
         "  tap text                      start typing into the text view on screen\n"
         "  pasteboard \"text\"             put the text on the pasteboard (as another would copy it)\n"
         "  pasteboard TYPE \"text\"        put the text in UTF-8 on the pasteboard under TYPE\n";
}

}  // namespace ui
