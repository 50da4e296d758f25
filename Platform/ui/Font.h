// Font: a font described by family, size and weight; text metrics come from the text seam.
#pragma once

#include <string>

namespace ui {

struct Font {
  // Empty means the system font (the free sans the setup script installs).
  std::string name;
  double pointSize = 17;
  bool bold = false;
  bool italic = false;

  static Font systemFont(double size) { return Font{"", size, false, false}; }
  static Font boldSystemFont(double size) { return Font{"", size, true, false}; }
  static Font italicSystemFont(double size) { return Font{"", size, false, true}; }
  static Font named(std::string name, double size) { return Font{std::move(name), size, false, false}; }
  // The size of labels and buttons when nothing is said.
  static double labelFontSize() { return 17; }
  static double buttonFontSize() { return 18; }
  static double systemFontSize() { return 14; }
  static double smallSystemFontSize() { return 12; }

  Font withSize(double size) const { return Font{name, size, bold, italic}; }
  bool operator==(const Font&) const = default;
};

}  // namespace ui
