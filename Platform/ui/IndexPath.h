// IndexPath: a row's place in a table, as section and row.
#pragma once

#include <compare>

namespace ui {

struct IndexPath {
  int section = 0;
  int row = 0;

  static IndexPath forRow(int row, int section) { return IndexPath{section, row}; }

  auto operator<=>(const IndexPath&) const = default;
};

}  // namespace ui
