// PNG through libpng's simplified interface, which keeps all its state in the png_image.
#include "Platform/graphics/ImageCodecs.h"

#include <png.h>

#include <cstring>

namespace graphics::codecs {

bool looksLikePNG(const uint8_t* bytes, size_t length) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  return length >= 8 && std::memcmp(bytes, kSignature, 8) == 0;
}

std::optional<Bitmap> decodePNG(const uint8_t* bytes, size_t length) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes, length)) return std::nullopt;
  if (!Image::acceptableBitmapSize(image.width, image.height)) {
    png_image_free(&image);
    return std::nullopt;
  }
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  Bitmap bitmap;
  bitmap.width = static_cast<int>(image.width);
  bitmap.height = static_cast<int>(image.height);
  bitmap.pixels.resize(size_t(bitmap.width) * bitmap.height);
  for (size_t i = 0; i < bitmap.pixels.size(); ++i) {
    const uint8_t* p = &rgba[i * 4];
    bitmap.pixels[i] = premultipliedWord(p[0], p[1], p[2], p[3]);
  }
  return bitmap;
}

foundation::Data encodePNG(int width, int height, const uint32_t* pixels) {
  const size_t count = size_t(width) * height;
  bool opaque = true;
  for (size_t i = 0; i < count && opaque; ++i) opaque = (pixels[i] >> 24) == 0xFF;
  // Opaque images (photos) are written without an alpha channel: a quarter smaller.
  const int channels = opaque ? 3 : 4;
  std::vector<uint8_t> straight(count * channels);
  for (size_t i = 0; i < count; ++i) {
    uint8_t c[4];
    straightComponents(pixels[i], c);
    std::memcpy(&straight[i * channels], c, channels);
  }

  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, straight.data(), 0, nullptr)) return {};
  foundation::Data out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, straight.data(), 0, nullptr)) return {};
  out.resize(size);
  return out;
}

}  // namespace graphics::codecs
