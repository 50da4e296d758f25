// IndexPath: a row in a section of a table.
#pragma once

#include <compare>
#include <set>
#include <string>

namespace ui {

struct IndexPath {
  int section = 0;
  int row = 0;

  static IndexPath forRow(int row, int inSection) { return IndexPath{inSection, row}; }
  auto operator<=>(const IndexPath&) const = default;
  bool operator==(const IndexPath&) const = default;
  std::string toString() const { return std::to_string(section) + "." + std::to_string(row); }
};

// A set of section numbers.
using IndexSet = std::set<int>;

}  // namespace ui
