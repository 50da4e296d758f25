#include "Platform/ui/AutomationSharing.h"

#include "Platform/print/PrintInteractionController.h"
#include "Platform/ui/ActivityViewController.h"
#include "Platform/ui/MenuController.h"

namespace ui {
namespace {

Automation::Result failed(std::string why) {
  Automation::Result r;
  r.ok = false;
  r.error = std::move(why);
  return r;
}

}  // namespace

std::optional<Automation::Result> runSharingCommand(const std::string& verb, const std::vector<std::string>& args) {
  if (verb == "share" && args.size() == 1) {
    ActivityViewController* sheet = ActivityViewController::visibleSheet();
    if (!sheet) return failed("no share sheet is shown");
    const std::string type = ActivityViewController::activityTypeNamed(args[0]);
    // Keep the sheet alive through its own dismissal.
    auto keep = sheet->shared_from_this();
    sheet->performActivity(type);
    if (sheet->performedActivityType() != type) return failed("the share sheet does not offer \"" + args[0] + "\"");
    Automation::Result shown;
    shown.output = ActivityViewController::activityName(type) + " would send:\n";
    for (const auto& item : sheet->sentItems()) shown.output += "  " + item + "\n";
    return shown;
  }
  if (verb == "cancel" && args.size() == 1 && args[0] == "share") {
    ActivityViewController* sheet = ActivityViewController::visibleSheet();
    if (!sheet) return failed("no share sheet is shown");
    auto keep = sheet->shared_from_this();
    sheet->cancel();
    return Automation::Result{};
  }
  auto& printer = PrintInteractionController::sharedPrintController();
  if (verb == "print" && args.size() == 1) {
    if (!printer.isPresented()) return failed("no print panel is shown");
    std::string error;
    auto pages = printer.printToPDFFile(args[0], &error);
    if (!pages) return failed(error);
    printer.finish(true);
    Automation::Result shown;
    shown.output = "printed " + std::to_string(*pages) + (*pages == 1 ? " page to " : " pages to ") + args[0] + "\n";
    return shown;
  }
  if (verb == "cancel" && args.size() == 1 && args[0] == "print") {
    if (!printer.isPresented()) return failed("no print panel is shown");
    printer.finish(false);
    return Automation::Result{};
  }
  return std::nullopt;
}

std::string sharingCommandsHelp() {
  return "  share ACTIVITY                pick an activity of the share sheet (Mail, Message, Twitter, Facebook, Copy, ...)\n"
         "  cancel share                  close the share sheet\n"
         "  print FILE.pdf                print the job of the print panel into a PDF file\n"
         "  cancel print                  close the print panel\n";
}

std::string sharingScreenLines() {
  std::string lines;
  auto actions = MenuController::sharedMenuController().visibleActions();
  if (!actions.empty()) {
    lines += "Menu:";
    for (const auto& action : actions) lines += " [" + action + "]";
    lines += "\n";
  }
  return lines;
}

}  // namespace ui
