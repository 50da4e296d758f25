#include "Platform/ui/AutomationLayout.h"

#include <algorithm>
#include <cctype>

#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/Window.h"

namespace ui {

namespace {

bool& checkingAfterEachCommand() {
  static bool checking = false;
  return checking;
}

std::string lowered(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string report(Window& window) {
  std::string out;
  for (const auto& finding : checkLayout(window)) out += "Layout: " + layoutFindingLine(finding) + "\n";
  return out;
}

}  // namespace

std::optional<Automation::Result> runLayoutCommand(Window& window, const std::string& verb, const std::vector<std::string>& args) {
  if (lowered(verb) != "check" || args.empty() || lowered(args[0]) != "layout") return std::nullopt;
  if (args.size() == 1) {
    std::string out = report(window);
    return Automation::Result{true, out.empty() ? "Layout: no findings\n" : out, ""};
  }
  const std::string mode = args.size() == 2 ? lowered(args[1]) : "";
  if (mode != "on" && mode != "off") return Automation::Result{false, "", "check layout [on|off]"};
  checkingAfterEachCommand() = mode == "on";
  return Automation::Result{true, mode == "on" ? report(window) : "", ""};
}

std::string layoutReportAfterCommand(Window* window) {
  if (!checkingAfterEachCommand() || !window) return "";
  return report(*window);
}

std::string layoutCommandsHelp() {
  return "  check layout [on|off]         list what is laid out wrong on screen (on: after every command)\n";
}

}  // namespace ui
