// ImageTestSupport: small images to store and the hexadecimal text SQLite shows of blobs.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/Value.h"
#include "Platform/graphics/Image.h"

namespace benthar::test {

inline std::shared_ptr<graphics::Image> solidImage(int width, int height, uint32_t colour) {
  return graphics::Image::imageWithPixels(width, height, std::vector<uint32_t>(size_t(width) * height, colour));
}

// As hex(blob) shows the bytes.
inline std::string hexOf(const foundation::Data& data) {
  static const char* digits = "0123456789ABCDEF";
  std::string hex;
  for (uint8_t b : data) {
    hex += digits[b >> 4];
    hex += digits[b & 15];
  }
  return hex;
}

}  // namespace benthar::test
