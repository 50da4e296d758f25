// PrintPaper: a sheet the printer can take — its size and the part of it the printer reaches,
// in points — and the choice of the sheet that best holds a page of a given size.
#pragma once

#include <vector>

#include "Platform/graphics/Geometry.h"

namespace ui {

struct PrintPaper {
  graphics::Size paperSize;
  graphics::Rect printableRect;

  // US Letter, 612 × 792 points, printable within 18 points of each edge.
  static PrintPaper letter();
  // A4, 595 × 842 points, the same margins.
  static PrintPaper a4();
  // A sheet of `size` whose printable area lies `margin` points in from each edge.
  static PrintPaper withMargin(graphics::Size size, double margin);

  // The paper of `papers` that holds `pageSize` with the least waste: the smallest that is at
  // least as large both ways, else the largest; letter when the list is empty.
  static PrintPaper bestPaperForPageSize(graphics::Size pageSize, const std::vector<PrintPaper>& papers);

  friend bool operator==(const PrintPaper&, const PrintPaper&) = default;
};

}  // namespace ui
