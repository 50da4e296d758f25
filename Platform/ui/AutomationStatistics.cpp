#include "Platform/ui/AutomationStatistics.h"

#include <algorithm>
#include <cctype>

#include "Platform/dispatch/RunLoop.h"
#include "Platform/ui/Accessibility.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/AutomationNumbers.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/PageControl.h"
#include "Platform/ui/ScrollView.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "Platform/ui/Touch.h"
#include "Platform/ui/Visibility.h"
#include "Platform/ui/Window.h"

namespace ui {
namespace {

using Result = Automation::Result;

Result failure(std::string message) { return Result{false, "", std::move(message)}; }

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

template <class T>
void collect(View& root, std::vector<T*>& out) {
  collectShownViews(root, out);
}

// A count from 0, as page and row numbers are.
std::optional<int> number(const std::string& s) {
  auto n = wholeNumber(s);
  if (!n || *n < 0) return std::nullopt;
  return n;
}

bool named(const View& v, const std::string& name) {
  if (!v.accessibilityIdentifier().empty() && v.accessibilityIdentifier() == name) return true;
  if (!v.accessibilityLabel().empty() && lower(v.accessibilityLabel()) == lower(name)) return true;
  auto* label = dynamic_cast<const Label*>(&v);
  return label && (label->text() == name || lower(label->text()) == lower(name));
}

// The shown views of type T named `name` (by their text, a label's, their accessibility label
// or their identifier, case aside), frontmost first.
template <class T = View>
std::vector<T*> namedOnScreen(Window& window, const std::string& name) {
  std::vector<T*> found;
  auto contents = visibleContentControllers(window);
  for (auto it = contents.rbegin(); it != contents.rend(); ++it) {
    if (!(*it)->isViewLoaded()) continue;
    std::vector<T*> views;
    collect(*(*it)->view(), views);
    for (auto v = views.rbegin(); v != views.rend(); ++v)
      if (named(**v, name)) found.push_back(*v);
  }
  return found;
}

// The frontmost of them; nullptr when none.
template <class T = View>
T* viewOnScreen(Window& window, const std::string& name) {
  const auto found = namedOnScreen<T>(window, name);
  return found.empty() ? nullptr : found.front();
}

// The shown view named `name` a person would tap, frontmost first among: a view that answers
// taps itself, then a view called so without showing it (an empty field named by the caption
// beside it, a picture), then a label showing the text (the caption itself).
View* tappableOnScreen(Window& window, const std::string& name) {
  std::vector<View*> found = namedOnScreen(window, name);
  auto rank = [&](View* v) {
    if (!TapGestureRecognizer::recognizersOfView(*v).empty()) return 0;
    auto* label = dynamic_cast<Label*>(v);
    return label && lower(label->text()) == lower(name) ? 2 : 1;
  };
  std::stable_sort(found.begin(), found.end(), [&](View* a, View* b) { return rank(a) < rank(b); });
  return found.empty() ? nullptr : found.front();
}

// A finger on `view` where it is in sight and uncovered (its middle when it can); answers the error, empty when it went down on the view.
std::string fingerDown(Finger& finger, View& view, const std::string& name, Point* where = nullptr) {
  Reach at = reach(view);
  if (!at) return "\"" + name + "\" " + at.error;
  if (where) *where = at.point;
  View* hit = finger.down(at.point);
  // The view the finger reached, or one it lies in when it takes no touches itself.
  if (hit && hit == at.hit) return {};
  if (hit == &view) return {};
  bool inside = false;
  for (View* v = hit; v && !inside; v = v->superview()) inside = v == &view;
  if (inside) return {};
  finger.cancel();
  return "\"" + name + "\" does not take touches";
}

// How long after the first tap of a double tap the second comes: well within the interval that
// makes the two one double tap.
constexpr double kDoubleTapGap = 0.15;
static_assert(kDoubleTapGap < Finger::kTapInterval);

Result doubleTap(Window& window, const std::string& name) {
  if (ModalChoice::topmost()) return failure("an alert is in the way");
  View* view = viewOnScreen(window, name);
  if (!view) return failure("nothing on screen is called \"" + name + "\"");
  Finger finger(&window);
  Point onScreen;
  if (auto error = fingerDown(finger, *view, name, &onScreen); !error.empty()) return failure(error);
  finger.up();
  // The second tap comes a moment later, as a finger taps twice: what the first tap started
  // has happened by then (an editor it opened is up), and the second lands on what is there now.
  auto& loop = dispatch::RunLoop::main();
  if (loop.virtualClock()) loop.advance(kDoubleTapGap);
  else loop.runUntil([] { return false; }, kDoubleTapGap);
  if (finger.down(onScreen)) finger.up();
  return {};
}

Result longPress(Window& window, const std::string& name) {
  if (ModalChoice::topmost()) return failure("an alert is in the way");
  View* view = viewOnScreen(window, name);
  if (!view) return failure("nothing on screen is called \"" + name + "\"");
  Finger finger(&window);
  if (auto error = fingerDown(finger, *view, name); !error.empty()) return failure(error);
  View* hit = finger.touch() ? finger.touch()->view() : nullptr;
  bool recognised = hit && LongPressGestureRecognizer::touchHeld(*hit, finger.touch().get());
  // A recognised press takes the touch from the views.
  if (recognised) finger.cancel();
  else finger.up();
  if (!recognised) return failure("\"" + name + "\" does not answer a long press");
  return {};
}

Result page(Window& window, const std::vector<std::string>& args) {
  if (args.size() != 2) return failure("page NAME N");
  auto n = number(args[1]);
  if (!n) return failure("pages are numbered from 0");
  // Page dots by what VoiceOver says of them: their label, their "page 1 of 2", or both.
  std::vector<PageControl*> shown, controls;
  for (ViewController* vc : visibleContentControllers(window))
    if (vc->isViewLoaded()) collect(*vc->view(), shown);
  for (PageControl* control : shown) {
    const std::string label = lower(control->accessibilityLabel()), value = lower(control->accessibilityValue());
    const std::string wanted = lower(args[0]);
    if ((!label.empty() && wanted == label) || wanted == value || wanted == label + ": " + value || wanted == label + ", " + value)
      controls.push_back(control);
  }
  if (controls.size() > 1) {
    std::string which;
    for (PageControl* control : controls) which += (which.empty() ? "" : ", ") + Accessibility::elementText(*control);
    return failure("\"" + args[0] + "\" is said of more than one page control: " + which + " (name it by its label)");
  }
  if (!controls.empty()) {
    PageControl* control = controls.front();
    if (*n >= control->numberOfPages()) return failure("\"" + args[0] + "\" has " + std::to_string(control->numberOfPages()) + " pages");
    if (!control->canBeTapped()) return failure("\"" + args[0] + "\" is not enabled");
    if (Reach at = reach(*control); !at) return failure("\"" + args[0] + "\" " + at.error);
    control->tapToPage(*n);
    return {};
  }
  if (auto* scroll = viewOnScreen<ScrollView>(window, args[0])) {
    double width = scroll->bounds().width();
    if (!scroll->isScrollEnabled() || width <= 0) return failure("\"" + args[0] + "\" does not scroll");
    if (Reach at = reach(*scroll); !at) return failure("\"" + args[0] + "\" " + at.error);
    if ((*n + 1) * width > scroll->contentSize().width + 0.5) return failure("\"" + args[0] + "\" has no page " + args[1]);
    scroll->flickTo(Point{*n * width, scroll->contentOffset().y});
    return {};
  }
  return failure("no page control or paging view on screen is called \"" + args[0] + "\"");
}

TableView* tableOnScreen(Window& window) {
  auto contents = visibleContentControllers(window);
  for (auto it = contents.rbegin(); it != contents.rend(); ++it) {
    if (!(*it)->isViewLoaded()) continue;
    std::vector<TableView*> tables;
    collect(*(*it)->view(), tables);
    if (!tables.empty()) return tables.front();
  }
  return nullptr;
}

// A finger taps the middle of the label, so the touch takes the path of any other tap.
Result tapLabel(Window& window, const std::string& text) {
  if (ModalChoice::topmost()) return failure("an alert is in the way");
  // A label by its text, or a view without text (an empty field, a frame around a text area,
  // a picture) by its name.
  View* label = tappableOnScreen(window, text);
  if (!label) return failure("no label on screen shows \"" + text + "\"");
  Finger finger(&window);
  if (auto error = fingerDown(finger, *label, text); !error.empty()) return failure("the label " + error);
  Automation::noteTouched(*label);
  bool recognised = false;
  for (View* v = finger.touch()->view(); v && !recognised; v = v == label ? nullptr : v->superview())
    recognised = !TapGestureRecognizer::recognizersOfView(*v).empty();
  // A view may take its touches itself rather than through a recognizer.
  const std::shared_ptr<Touch> touch = finger.touch();
  finger.up();
  if (!recognised && !touch->endWentUnanswered()) recognised = true;
  if (!recognised) return failure("the label \"" + text + "\" does not answer taps");
  return {};
}

Result tapAccessory(Window& window, const std::vector<std::string>& args) {
  if (ModalChoice::topmost()) return failure("an alert is in the way");
  if (args.size() != 2) return failure("which row? (tap accessory S R)");
  auto s = number(args[0]), r = number(args[1]);
  if (!s || !r) return failure("rows are numbered S R");
  TableView* table = tableOnScreen(window);
  if (!table) return failure("there is no table on screen");
  IndexPath path{*s, *r};
  if (path.section >= table->numberOfSections() || path.row >= table->numberOfRowsInSection(path.section))
    return failure("there is no row " + path.toString());
  if (Reach at = reach(*table); !at) return failure("the table " + at.error);
  table->scrollToRowAtIndexPath(path, TableViewScrollPosition::None, false);
  auto cell = table->cellForRowAtIndexPath(path);
  if (Reach at = cell ? reach(*cell) : Reach{}; !at) return failure("row " + path.toString() + " " + at.error);
  auto accessory = cell ? cell->currentAccessoryType() : TableViewCellAccessoryType::None;
  bool hasButton = accessory == TableViewCellAccessoryType::DetailButton ||
                   accessory == TableViewCellAccessoryType::DetailDisclosureButton;
  if (!hasButton || !table->tapAccessoryButton(path)) return failure("row " + path.toString() + " has no detail button");
  return {};
}

}  // namespace

std::optional<Automation::Result> runTapCommand(Window& window, const std::string& what,
                                                const std::vector<std::string>& args) {
  if (what == "label") {
    if (args.size() != 1) return failure("which label? (tap label \"text\")");
    return tapLabel(window, args[0]);
  }
  if (what == "accessory") return tapAccessory(window, args);
  return std::nullopt;
}

std::optional<Automation::Result> runGestureCommand(Window& window, const std::string& verb,
                                                    const std::vector<std::string>& args) {
  if (verb == "double" && args.size() == 2 && lower(args[0]) == "tap") return doubleTap(window, args[1]);
  if (verb == "long" && args.size() == 2 && lower(args[0]) == "press") return longPress(window, args[1]);
  if (verb == "page") return page(window, args);
  return std::nullopt;
}

std::string tapCommandsHelp() {
  return "  tap label \"text\"              tap a label that answers taps (its text or name)\n"
         "  tap accessory S R             tap a row's detail button\n"
         "  double tap NAME               tap a view twice (a label's text or a view's name)\n"
         "  long press NAME               hold a finger on a view\n"
         "  page NAME N                   turn page dots to page N (N from 0), named as VoiceOver says them\n"
         "                                (\"Tanks\", \"page 1 of 2\"), or a paging view\n";
}

}  // namespace ui
