// ImageCodecs: the PNG and JPEG readers and writers behind Image (internal to graphics).
// Every call keeps its state on its own, so they run on any thread at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "Platform/foundation/Value.h"
#include "Platform/graphics/Image.h"

namespace graphics::codecs {

// A decoded bitmap in Image's pixel words (premultiplied 0xAARRGGBB).
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  ImageOrientation orientation = ImageOrientation::Up;
};

bool looksLikePNG(const uint8_t* bytes, size_t length);
bool looksLikeJPEG(const uint8_t* bytes, size_t length);

std::optional<Bitmap> decodePNG(const uint8_t* bytes, size_t length);
std::optional<Bitmap> decodeJPEG(const uint8_t* bytes, size_t length);

// `pixels` as in Bitmap, `width` words a row. Empty data on failure.
foundation::Data encodePNG(int width, int height, const uint32_t* pixels);
foundation::Data encodeJPEG(int width, int height, const uint32_t* pixels, int quality);

// The orientation stored in the TIFF block of an "Exif" APP1 segment; Up when it has none.
ImageOrientation exifOrientation(const uint8_t* segment, size_t length);

// Premultiplied word from straight components, and back.
inline uint32_t premultipliedWord(uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  auto mul = [a](uint8_t c) { return static_cast<uint32_t>((c * a + 127) / 255); };
  return (uint32_t{a} << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}
inline void straightComponents(uint32_t word, uint8_t out[4]) {
  uint32_t a = word >> 24;
  auto un = [a](uint32_t c) -> uint8_t {
    if (a == 0) return 0;
    uint32_t v = (c * 255 + a / 2) / a;
    return static_cast<uint8_t>(v > 255 ? 255 : v);
  };
  out[0] = un((word >> 16) & 0xFF);
  out[1] = un((word >> 8) & 0xFF);
  out[2] = un(word & 0xFF);
  out[3] = static_cast<uint8_t>(a);
}

}  // namespace graphics::codecs
