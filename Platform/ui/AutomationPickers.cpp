// The picker commands: `pick ROW [COMPONENT]` turns a wheel, `pick date|time|duration` a date
// picker. Each acts on the picker a person sees: shown, and not placed out of view.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Automation.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Window.h"

namespace ui {

namespace {

using Result = Automation::Result;

Result failure(std::string message) { return Result{false, "", std::move(message)}; }

// Whether any of `v` shows inside `root`: it and its ancestors are shown, and it lies within
// every ancestor that clips and within `root`.
bool showsWithin(View& v, View& root) {
  Rect visible = v.bounds();
  for (View* at = &v; at != &root; at = at->superview()) {
    View* up = at->superview();
    if (!up) return false;
    visible = at->convertRect(visible, up);
    if (up->clipsToBounds() || up == &root) visible = visible.intersection(up->bounds());
    if (visible.isEmpty()) return false;
  }
  return true;
}

template <class T>
void collectShown(View& view, View& root, std::vector<T*>& out) {
  if (view.isHidden() || view.alpha() <= 0.01) return;
  if (auto* t = dynamic_cast<T*>(&view); t && showsWithin(view, root)) out.push_back(t);
  for (auto& sub : view.subviews()) collectShown(*sub, root, out);
}

// The pickers of type T a person sees, the frontmost last.
template <class T>
std::vector<T*> pickersOnScreen(Window& window) {
  std::vector<T*> out;
  for (ViewController* vc : visibleContentControllers(window))
    if (vc->isViewLoaded()) collectShown(*vc->view(), *vc->view(), out);
  return out;
}

std::optional<long> whole(const std::string& s) {
  if (s.empty()) return std::nullopt;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (*end != '\0') return std::nullopt;
  return v;
}

}  // namespace

Result Automation::pickRow(const std::vector<std::string>& args) {
  auto pickers = pickersOnScreen<PickerView>(*window());
  if (pickers.empty()) return failure("there is no picker on screen");
  auto row = whole(args[0]);
  auto component = args.size() == 2 ? whole(args[1]) : std::optional<long>(0);
  if (!row || !component || !pickers.back()->spinToRow(static_cast<int>(*row), static_cast<int>(*component)))
    return failure("the picker has no row " + args[0]);
  return {};
}

Result Automation::pickDatePicker(const std::vector<std::string>& args) {
  if (args.size() != 2) return failure("pick date YYYY-MM-DD, pick time HH:MM or pick duration H:MM");
  auto pickers = pickersOnScreen<DatePicker>(*window());
  if (pickers.empty()) return failure("there is no date picker on screen");
  DatePicker& picker = *pickers.back();
  const std::string& what = args[0];
  const std::string& value = args[1];
  int a = 0, b = 0, c = 0;
  char tail = 0;
  bool ok = false;
  if (what == "date") {
    if (std::sscanf(value.c_str(), "%d-%d-%d%c", &a, &b, &c, &tail) != 3) return failure("a date reads YYYY-MM-DD");
    ok = picker.pickDate(a, b, c);
  } else if (what == "time" || what == "duration") {
    if (std::sscanf(value.c_str(), "%d:%d%c", &a, &b, &tail) != 2) return failure("a " + what + " reads H:MM");
    ok = what == "time" ? picker.pickTime(a, b) : picker.pickDuration(a, b);
  } else {
    return failure("pick date, time or duration");
  }
  if (!ok) return failure("the date picker shows no " + what + " " + value);
  return {};
}

}  // namespace ui
