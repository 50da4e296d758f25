#include "Platform/ui/AutomationStatistics.h"

#include <cctype>

#include "Platform/ui/AlertView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TapGestureRecognizer.h"
#include "Platform/ui/Touch.h"
#include "Platform/ui/Window.h"

namespace ui {
namespace {

using Result = Automation::Result;

Result failure(std::string message) { return Result{false, "", std::move(message)}; }

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool shown(const View& v) {
  for (const View* p = &v; p; p = p->superview())
    if (p->isHidden()) return false;
  return true;
}

template <class T>
void collect(View& root, std::vector<T*>& out) {
  if (auto* t = dynamic_cast<T*>(&root)) out.push_back(t);
  for (const auto& sub : root.subviews()) collect(*sub, out);
}

// The frontmost shown label with `text` (case aside), nullptr when none.
Label* labelOnScreen(Window& window, const std::string& text) {
  auto contents = visibleContentControllers(window);
  for (auto it = contents.rbegin(); it != contents.rend(); ++it) {
    if (!(*it)->isViewLoaded()) continue;
    std::vector<Label*> labels;
    collect(*(*it)->view(), labels);
    for (auto l = labels.rbegin(); l != labels.rend(); ++l)
      if (shown(**l) && ((*l)->text() == text || lower((*l)->text()) == lower(text))) return *l;
  }
  return nullptr;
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

std::optional<int> number(const std::string& s) {
  if (s.empty() || s.size() > 6) return std::nullopt;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
  return std::stoi(s);
}

// A finger taps the middle of the label, so the touch takes the path of any other tap.
Result tapLabel(Window& window, const std::string& text) {
  if (ModalChoice::topmost()) return failure("an alert is in the way");
  Label* label = labelOnScreen(window, text);
  if (!label) return failure("no label on screen shows \"" + text + "\"");
  Rect frame = label->convertRect(label->bounds(), nullptr);
  Point middle{frame.x() + frame.width() / 2, frame.y() + frame.height() / 2};
  Finger finger(&window);
  View* hit = finger.down(middle);
  if (hit != label) {
    finger.cancel();
    return failure("the label \"" + text + "\" does not take touches");
  }
  bool recognised = !TapGestureRecognizer::recognizersOfView(*label).empty();
  finger.up();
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
  table->scrollToRowAtIndexPath(path, TableViewScrollPosition::None, false);
  auto cell = table->cellForRowAtIndexPath(path);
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

std::string tapCommandsHelp() {
  return "  tap label \"text\"              tap a label that answers taps\n"
         "  tap accessory S R             tap a row's detail button\n";
}

}  // namespace ui
