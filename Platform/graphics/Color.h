// Color: a device RGB colour with alpha, each component from 0 to 1 (not premultiplied).
#pragma once

namespace graphics {

struct Color {
  double red = 0;
  double green = 0;
  double blue = 0;
  double alpha = 1;

  // Components given in 0...255, as designers write them.
  static constexpr Color fromRGB255(double r, double g, double b, double a = 1) { return {r / 255, g / 255, b / 255, a}; }
  static constexpr Color withWhite(double w, double a = 1) { return {w, w, w, a}; }

  static constexpr Color blackColor() { return {0, 0, 0, 1}; }
  static constexpr Color whiteColor() { return {1, 1, 1, 1}; }
  static constexpr Color clearColor() { return {0, 0, 0, 0}; }
  static constexpr Color grayColor() { return withWhite(0.5); }
  static constexpr Color lightGrayColor() { return withWhite(2.0 / 3); }
  static constexpr Color darkGrayColor() { return withWhite(1.0 / 3); }
  static constexpr Color redColor() { return {1, 0, 0, 1}; }
  static constexpr Color greenColor() { return {0, 1, 0, 1}; }
  static constexpr Color blueColor() { return {0, 0, 1, 1}; }

  // The background of grouped tables.
  static constexpr Color groupTableViewBackground() { return {0.937, 0.937, 0.957, 1}; }
  // The tint of buttons and the selection of table rows.
  static constexpr Color systemBlue() { return {0, 122.0 / 255, 1, 1}; }

  constexpr Color withAlpha(double a) const { return {red, green, blue, a}; }

  friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace graphics
