// TestImages: small images made in the tests, and ways to read their pixels back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/graphics/Image.h"

namespace benthar::test {

// An opaque pixel word (premultiplied, 0xAARRGGBB).
constexpr uint32_t opaque(uint8_t r, uint8_t g, uint8_t b) {
  return 0xFF000000u | uint32_t{r} << 16 | uint32_t{g} << 8 | b;
}

inline std::shared_ptr<graphics::Image> makeImage(int width, int height, const std::function<uint32_t(int, int)>& pixel,
                                                  double scale = 1.0,
                                                  graphics::ImageOrientation orientation = graphics::ImageOrientation::Up) {
  std::vector<uint32_t> pixels(size_t(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) pixels[size_t(y) * width + x] = pixel(x, y);
  return graphics::Image::imageWithPixels(width, height, std::move(pixels), scale, orientation);
}

inline uint32_t wordAt(const graphics::Image& image, int x, int y) {
  return image.pixels()[size_t(y) * image.pixelWidth() + x];
}

// Six clearly different colours, named by the letters A to F.
inline uint32_t letterColor(char letter) {
  static const uint32_t colors[6] = {opaque(255, 0, 0),   opaque(0, 255, 0),   opaque(0, 0, 255),
                                     opaque(255, 255, 0), opaque(0, 255, 255), opaque(255, 0, 255)};
  return colors[letter - 'A'];
}

// A bitmap of 3 × 2 blocks of `block` pixels each, lettered  A B C / D E F.
inline std::shared_ptr<graphics::Image> letterGrid(int block, double scale = 1.0,
                                                   graphics::ImageOrientation orientation = graphics::ImageOrientation::Up) {
  return makeImage(3 * block, 2 * block, [block](int x, int y) { return letterColor("ABCDEF"[(y / block) * 3 + x / block]); },
                   scale, orientation);
}

// Reads a bitmap of blocks back as letters, rows joined by "/", from each block's centre pixel;
// "?" for a colour that is none of the letters.
inline std::string readLetterGrid(const graphics::Image& image, int block) {
  std::string out;
  for (int row = 0; row < image.pixelHeight() / block; ++row) {
    if (row) out += '/';
    for (int col = 0; col < image.pixelWidth() / block; ++col) {
      const uint32_t word = wordAt(image, col * block + block / 2, row * block + block / 2);
      char letter = '?';
      for (char l = 'A'; l <= 'F'; ++l)
        if (letterColor(l) == word) letter = l;
      out += letter;
    }
  }
  return out;
}

// The letters of the A B C / D E F grid as it is shown upright in each orientation.
inline std::string uprightLetters(graphics::ImageOrientation orientation) {
  switch (orientation) {
    case graphics::ImageOrientation::Up: return "ABC/DEF";
    case graphics::ImageOrientation::Down: return "FED/CBA";
    case graphics::ImageOrientation::Left: return "CF/BE/AD";
    case graphics::ImageOrientation::Right: return "DA/EB/FC";
    case graphics::ImageOrientation::UpMirrored: return "CBA/FED";
    case graphics::ImageOrientation::DownMirrored: return "DEF/ABC";
    case graphics::ImageOrientation::LeftMirrored: return "AD/BE/CF";
    case graphics::ImageOrientation::RightMirrored: return "FC/EB/DA";
  }
  return "";
}

inline const std::vector<graphics::ImageOrientation>& allOrientations() {
  using O = graphics::ImageOrientation;
  static const std::vector<O> all = {O::Up, O::Down, O::Left, O::Right, O::UpMirrored, O::DownMirrored,
                                     O::LeftMirrored, O::RightMirrored};
  return all;
}

}  // namespace benthar::test
