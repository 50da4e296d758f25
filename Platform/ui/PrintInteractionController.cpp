#include "Platform/ui/PrintInteractionController.h"

namespace ui {
namespace {
std::optional<bool>& printingOverride() {
  static std::optional<bool> available;
  return available;
}
std::unique_ptr<PrintInteractionController>& shared() {
  static std::unique_ptr<PrintInteractionController> controller;
  return controller;
}
}  // namespace

PrintInteractionController& PrintInteractionController::sharedPrintController() {
  if (!shared()) shared() = std::make_unique<PrintInteractionController>();
  return *shared();
}

bool PrintInteractionController::isPrintingAvailable() { return printingOverride().value_or(true); }
void PrintInteractionController::setPrintingAvailableForTesting(std::optional<bool> available) { printingOverride() = available; }
void PrintInteractionController::resetForTesting() {
  printingOverride().reset();
  shared().reset();
}

bool PrintInteractionController::presentAnimated(bool, CompletionHandler completion) {
  if (!isPrintingAvailable()) return false;
  presented_ = true;
  ++presentations_;
  completion_ = std::move(completion);
  return true;
}

void PrintInteractionController::finish(bool printed) {
  if (!presented_) return;
  presented_ = false;
  auto completion = std::move(completion_);
  completion_ = {};
  if (completion) completion(*this, printed);
}

}  // namespace ui
