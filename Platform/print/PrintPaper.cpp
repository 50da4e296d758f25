#include "Platform/print/PrintPaper.h"

namespace ui {

namespace {
constexpr double kPrinterMargin = 18;
}

PrintPaper PrintPaper::withMargin(graphics::Size size, double margin) {
  return PrintPaper{size, graphics::Rect(margin, margin, size.width - 2 * margin, size.height - 2 * margin)};
}

PrintPaper PrintPaper::letter() { return withMargin({612, 792}, kPrinterMargin); }
PrintPaper PrintPaper::a4() { return withMargin({595, 842}, kPrinterMargin); }

PrintPaper PrintPaper::bestPaperForPageSize(graphics::Size pageSize, const std::vector<PrintPaper>& papers) {
  if (papers.empty()) return letter();
  const PrintPaper* best = nullptr;
  for (const auto& paper : papers) {
    if (paper.paperSize.width < pageSize.width || paper.paperSize.height < pageSize.height) continue;
    if (!best || paper.paperSize.width * paper.paperSize.height < best->paperSize.width * best->paperSize.height) best = &paper;
  }
  if (best) return *best;
  for (const auto& paper : papers)
    if (!best || paper.paperSize.width * paper.paperSize.height > best->paperSize.width * best->paperSize.height) best = &paper;
  return *best;
}

}  // namespace ui
