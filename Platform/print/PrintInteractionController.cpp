#include "Platform/print/PrintInteractionController.h"

#include <algorithm>

#include "Platform/capabilities/Capabilities.h"
#include "Platform/foundation/Paths.h"
#include "Platform/graphics/Context.h"
#include "Platform/print/PrintPanelController.h"
#include "Platform/ui/PopoverController.h"
#include "Platform/ui/Window.h"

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
// The page the application lays out for.
constexpr graphics::Size kPageSize{612, 792};
}  // namespace

struct PrintInteractionController::PopoverWatcher : PopoverControllerDidDismiss {
  explicit PopoverWatcher(PrintInteractionController& printer) : printer(printer) {}
  void popoverControllerDidDismissPopover(PopoverController&) override { printer.finish(false); }
  PrintInteractionController& printer;
};

PrintInteractionController::PrintInteractionController() : watcher_(std::make_unique<PopoverWatcher>(*this)) {}

// The panel may outlive the controller on screen (a test resets it), but tells it nothing more.
PrintInteractionController::~PrintInteractionController() {
  if (popover_) popover_->setDelegate(nullptr);
  if (panel_) panel_->detach();
}

PrintInteractionController& PrintInteractionController::sharedPrintController() {
  if (!shared()) shared() = std::make_unique<PrintInteractionController>();
  return *shared();
}

bool PrintInteractionController::isPrintingAvailable() {
  return printingOverride().value_or(capabilities::Capabilities::current().printing);
}
void PrintInteractionController::setPrintingAvailableForTesting(std::optional<bool> available) { printingOverride() = available; }
void PrintInteractionController::resetForTesting() {
  printingOverride().reset();
  shared().reset();
}

PrintPaper PrintInteractionController::chosenPaper() {
  if (delegate_) return delegate_->choosePaper(*this, papers_);
  return PrintPaper::bestPaperForPageSize(kPageSize, papers_);
}

void PrintInteractionController::setCopies(int copies) { copies_ = std::clamp(copies, 1, kMostCopies); }

bool PrintInteractionController::presentAnimated(bool animated, CompletionHandler completion) {
  return present(nullptr, animated, std::move(completion));
}

bool PrintInteractionController::presentFromBarButtonItem(const std::shared_ptr<BarButtonItem>& item, bool animated,
                                                          CompletionHandler completion) {
  return present(item, animated, std::move(completion));
}

bool PrintInteractionController::present(const std::shared_ptr<BarButtonItem>& item, bool animated, CompletionHandler completion) {
  if (!isPrintingAvailable()) return false;
  // Shown again, the panel starts afresh for the job it holds now.
  closePanel(false);
  presented_ = true;
  ++presentations_;
  anchor_ = item;
  completion_ = std::move(completion);
  copies_ = 1;
  showPanel(item, animated);
  return true;
}

void PrintInteractionController::showPanel(const std::shared_ptr<BarButtonItem>& item, bool animated) {
  if (item) {
    panel_ = std::make_shared<PrintPanelController>(*this, true);
    popover_ = std::make_shared<PopoverController>(panel_);
    popover_->setDelegate(watcher_.get());
    popover_->setPopoverContentSize(panel_->preferredContentSize());
    popover_->presentPopoverFromBarButtonItem(item.get(), PopoverArrow::Any, animated);
    return;
  }
  Window* window = Window::keyWindow();
  if (!window || !window->rootViewController()) return;
  ViewController* host = topmostPresentedViewController(window->rootViewController().get());
  auto panel = std::make_shared<PrintPanelController>(*this, false);
  host->presentViewController(panel, animated);
  if (panel->presentingViewController()) panel_ = panel;
}

void PrintInteractionController::closePanel(bool animated) {
  if (auto popover = std::move(popover_)) {
    popover->setDelegate(nullptr);
    if (popover->isPopoverVisible()) popover->dismissPopoverAnimated(animated);
  }
  if (auto panel = std::move(panel_)) {
    panel->detach();
    if (panel->presentingViewController()) panel->dismissViewControllerAnimated(animated);
  }
}

void PrintInteractionController::finish(bool printed) {
  if (!presented_) return;
  presented_ = false;
  closePanel(true);
  auto completion = std::move(completion_);
  completion_ = {};
  if (completion) completion(*this, printed);
}

std::optional<int> PrintInteractionController::printToPDFFile(const std::string& path, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<int> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // The renderer is held through the job: a finishing sheet may hand the controller another.
  std::shared_ptr<PrintPageRenderer> renderer = renderer_;
  if (!renderer) return fail("there is nothing to print");
  const PrintPaper paper = chosenPaper();
  renderer->setPaper(paper);
  const int pages = renderer->numberOfPages();
  int first = 0, count = pages;
  if (pageRange_) {
    first = std::clamp(pageRange_->first, 0, pages);
    count = std::clamp(pageRange_->second, 0, pages - first);
  }
  if (count <= 0) return fail("the job has no pages to print");
  renderer->prepareForDrawingPages(PageRange{static_cast<uint32_t>(first), static_cast<uint32_t>(count)});
  auto context = graphics::Context::newPDFContext(path, paper.paperSize);
  if (!context) return fail("cannot make " + path);
  const graphics::Rect sheet(0, 0, paper.paperSize.width, paper.paperSize.height);
  for (int copy = 0; copy < copies_; ++copy)
    for (int page = first; page < first + count; ++page) {
      if (copy > 0 || page > first) context->beginPDFPage(paper.paperSize);
      context->saveGState();
      renderer->drawPageAtIndex(*context, page, sheet);
      context->restoreGState();
    }
  if (!context->endPDFDocument()) return fail("cannot write " + path);
  return count * copies_;
}

std::filesystem::path PrintInteractionController::printerFilePath() const {
  // The job's name, less what a file name cannot hold.
  std::string name;
  for (char c : printInfo_ ? printInfo_->jobName : std::string()) {
    const bool unfit = c == '/' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20;
    if (unfit || c == ' ') {
      if (!name.empty() && name.back() != ' ') name += ' ';
    } else {
      name += c;
    }
  }
  while (!name.empty() && (name.back() == ' ' || name.back() == '.')) name.pop_back();
  if (name.empty()) name = "Printout";
  return foundation::Paths::tmp() / "Printouts" / (name + ".pdf");
}

std::optional<int> PrintInteractionController::printToPrinter(std::string* error) {
  if (!presented_) {
    if (error) *error = "no print panel is shown";
    return std::nullopt;
  }
  const std::filesystem::path file = printerFilePath();
  std::error_code ignored;
  std::filesystem::create_directories(file.parent_path(), ignored);
  auto pages = printToPDFFile(file.string(), error);
  if (pages) finish(true);
  return pages;
}

}  // namespace ui
