// The picker commands: `pick ROW [COMPONENT]` turns a wheel, `pick date|time|duration` a date
// picker. Each acts on the picker a person sees: shown, and not placed out of view.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "Platform/ui/Automation.h"
#include "Platform/ui/AutomationNumbers.h"
#include "Platform/ui/DatePicker.h"
#include "Platform/ui/PickerView.h"
#include "Platform/ui/ScreenText.h"
#include "Platform/ui/Touch.h"
#include "Platform/ui/ViewController.h"
#include "Platform/ui/Visibility.h"
#include "Platform/ui/Window.h"

namespace ui {

namespace {

using Result = Automation::Result;

Result failure(std::string message) { return Result{false, "", std::move(message)}; }

// The pickers of type T a person sees, the frontmost last: shown, and within their screen (a
// picker slid below it waits out of view).
template <class T>
std::vector<T*> pickersOnScreen(Window& window) {
  std::vector<T*> out;
  for (ViewController* vc : visibleContentControllers(window)) {
    if (!vc->isViewLoaded()) continue;
    std::vector<T*> shown;
    collectShownViews(*vc->view(), shown);
    const Rect screen = vc->view()->convertRect(vc->view()->bounds(), nullptr);
    for (T* picker : shown)
      if (picker->convertRect(picker->bounds(), nullptr).intersects(screen)) out.push_back(picker);
  }
  return out;
}

std::optional<long> whole(const std::string& s) { return wholeNumber(s); }

}  // namespace

Result Automation::pickRow(const std::vector<std::string>& args) {
  auto pickers = pickersOnScreen<PickerView>(*window());
  if (pickers.empty()) return failure("there is no picker on screen");
  if (Reach at = reach(*pickers.back()); !at) return failure("the picker " + at.error);
  auto row = whole(args[0]);
  auto component = args.size() == 2 ? whole(args[1]) : std::optional<long>(0);
  if (!row || !component || !pickers.back()->spinToRow(static_cast<int>(*row), static_cast<int>(*component)))
    return failure("the picker has no row " + echoedInput(args[0]));
  return {};
}

Result Automation::pickDatePicker(const std::vector<std::string>& args) {
  if (args.size() != 2) return failure("pick date YYYY-MM-DD, pick time HH:MM or pick duration H:MM");
  auto pickers = pickersOnScreen<DatePicker>(*window());
  if (pickers.empty()) return failure("there is no date picker on screen");
  DatePicker& picker = *pickers.back();
  if (Reach at = reach(picker); !at) return failure("the date picker " + at.error);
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
