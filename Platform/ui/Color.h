// Color: an RGBA colour with components from 0 to 1, and the named colours screens use.
#pragma once

#include <cstdint>

namespace ui {

struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  static Color rgba(double r, double g, double b, double a = 1) { return Color{r, g, b, a}; }
  // Components given from 0 to 255, as designers hand them over.
  static Color rgb255(int r, int g, int b, double a = 1) { return Color{r / 255.0, g / 255.0, b / 255.0, a}; }
  static Color white(double w, double a = 1) { return Color{w, w, w, a}; }

  static Color blackColor() { return white(0); }
  static Color whiteColor() { return white(1); }
  static Color clearColor() { return Color{0, 0, 0, 0}; }
  static Color darkGrayColor() { return white(1.0 / 3); }
  static Color grayColor() { return white(0.5); }
  static Color lightGrayColor() { return white(2.0 / 3); }
  static Color redColor() { return Color{1, 0, 0, 1}; }
  static Color greenColor() { return Color{0, 1, 0, 1}; }
  static Color blueColor() { return Color{0, 0, 1, 1}; }
  // The background of grouped tables.
  static Color groupTableViewBackground() { return Color{0.937, 0.937, 0.957, 1}; }
  // The tint of buttons and the selection of table rows.
  static Color systemBlue() { return Color{0, 122 / 255.0, 1, 1}; }

  Color withAlpha(double a) const { return Color{red, green, blue, a}; }
  bool operator==(const Color&) const = default;
};

}  // namespace ui
