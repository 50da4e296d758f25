#include "Platform/print/PrintInteractionController.h"

#include <algorithm>

#include "Platform/capabilities/Capabilities.h"
#include "Platform/graphics/Context.h"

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

bool PrintInteractionController::presentAnimated(bool, CompletionHandler completion) {
  if (!isPrintingAvailable()) return false;
  presented_ = true;
  ++presentations_;
  anchor_.reset();
  completion_ = std::move(completion);
  return true;
}

bool PrintInteractionController::presentFromBarButtonItem(const std::shared_ptr<BarButtonItem>& item, bool animated,
                                                          CompletionHandler completion) {
  if (!presentAnimated(animated, std::move(completion))) return false;
  anchor_ = item;
  return true;
}

void PrintInteractionController::finish(bool printed) {
  if (!presented_) return;
  presented_ = false;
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
  for (int page = first; page < first + count; ++page) {
    if (page > first) context->beginPDFPage(paper.paperSize);
    context->saveGState();
    renderer->drawPageAtIndex(*context, page, sheet);
    context->restoreGState();
  }
  if (!context->endPDFDocument()) return fail("cannot write " + path);
  return count;
}

}  // namespace ui
