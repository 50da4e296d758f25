// JPEG through libjpeg. libjpeg reports fatal errors through a callback that must not return;
// it jumps back to the call that started the work, so the functions between setjmp and the
// jump hold no C++ objects of their own (only plain structures and references to the caller's).
#include "Platform/graphics/ImageCodecs.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>

namespace graphics::codecs {

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void failJump(j_common_ptr info) {
  auto* manager = reinterpret_cast<ErrorManager*>(info->err);
  std::longjmp(manager->jump, 1);
}

void ignoreMessage(j_common_ptr) {}

// Errors jump back to the setjmp of the caller's `manager`; warnings are dropped.
jpeg_error_mgr* jumpingErrors(ErrorManager& manager) {
  jpeg_error_mgr* errors = jpeg_std_error(&manager.base);
  errors->error_exit = failJump;
  errors->output_message = ignoreMessage;
  return errors;
}

// The APP1 marker (0xE1) holds the Exif block.
constexpr int kExifMarker = JPEG_APP0 + 1;

// Fills `bitmap`; false on any decoding error.
bool decodeInto(const uint8_t* bytes, size_t length, Bitmap& bitmap, std::vector<uint8_t>& row) {
  jpeg_decompress_struct info;
  ErrorManager errors;
  info.err = jumpingErrors(errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, const_cast<unsigned char*>(bytes), static_cast<unsigned long>(length));
  jpeg_save_markers(&info, kExifMarker, 0xFFFF);
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  for (jpeg_saved_marker_ptr m = info.marker_list; m; m = m->next) {
    if (m->marker == kExifMarker) {
      bitmap.orientation = exifOrientation(m->data, m->data_length);
      break;
    }
  }
  const bool gray = info.jpeg_color_space == JCS_GRAYSCALE;
  if (!gray && info.jpeg_color_space != JCS_YCbCr && info.jpeg_color_space != JCS_RGB) {
    jpeg_destroy_decompress(&info);  // CMYK and the like are not read
    return false;
  }
  info.out_color_space = gray ? JCS_GRAYSCALE : JCS_RGB;
  if (!Image::acceptableBitmapSize(info.image_width, info.image_height)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_start_decompress(&info);
  bitmap.width = static_cast<int>(info.output_width);
  bitmap.height = static_cast<int>(info.output_height);
  const int channels = info.output_components;
  bitmap.pixels.resize(size_t(bitmap.width) * bitmap.height);
  row.resize(size_t(bitmap.width) * channels);
  while (info.output_scanline < info.output_height) {
    const size_t y = info.output_scanline;
    JSAMPROW rows[1] = {row.data()};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    uint32_t* out = &bitmap.pixels[y * bitmap.width];
    for (int x = 0; x < bitmap.width; ++x) {
      const uint8_t* p = &row[size_t(x) * channels];
      const uint32_t r = p[0], g = channels == 1 ? p[0] : p[1], b = channels == 1 ? p[0] : p[2];
      out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
    }
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

struct EncodeOutput {
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
};

bool encodeInto(int width, int height, const uint32_t* pixels, int quality, EncodeOutput& output,
                std::vector<uint8_t>& row) {
  jpeg_compress_struct info;
  ErrorManager errors;
  info.err = jumpingErrors(errors);
  if (setjmp(errors.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  jpeg_mem_dest(&info, &output.buffer, &output.size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  row.resize(size_t(width) * 3);
  while (info.next_scanline < info.image_height) {
    // Premultiplied components are the colour composed over black.
    const uint32_t* in = &pixels[size_t(info.next_scanline) * width];
    for (int x = 0; x < width; ++x) {
      row[size_t(x) * 3] = static_cast<uint8_t>(in[x] >> 16);
      row[size_t(x) * 3 + 1] = static_cast<uint8_t>(in[x] >> 8);
      row[size_t(x) * 3 + 2] = static_cast<uint8_t>(in[x]);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

uint16_t read16(const uint8_t* p, bool little) { return little ? uint16_t(p[0] | p[1] << 8) : uint16_t(p[0] << 8 | p[1]); }
uint32_t read32(const uint8_t* p, bool little) {
  return little ? uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24
                : uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

}  // namespace

bool looksLikeJPEG(const uint8_t* bytes, size_t length) {
  return length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

std::optional<Bitmap> decodeJPEG(const uint8_t* bytes, size_t length) {
  Bitmap bitmap;
  std::vector<uint8_t> row;
  if (!decodeInto(bytes, length, bitmap, row)) return std::nullopt;
  return bitmap;
}

foundation::Data encodeJPEG(int width, int height, const uint32_t* pixels, int quality) {
  EncodeOutput output;
  std::vector<uint8_t> row;
  const bool ok = encodeInto(width, height, pixels, quality, output, row);
  foundation::Data data;
  if (ok && output.buffer) data.assign(output.buffer, output.buffer + output.size);
  std::free(output.buffer);
  return data;
}

ImageOrientation exifOrientation(const uint8_t* segment, size_t length) {
  // "Exif\0\0", then a TIFF header: byte order, 42, offset of the first directory.
  static const uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};
  if (length < 14 || std::memcmp(segment, kExifHeader, 6) != 0) return ImageOrientation::Up;
  const uint8_t* tiff = segment + 6;
  const size_t size = length - 6;
  bool little;
  if (tiff[0] == 'I' && tiff[1] == 'I') little = true;
  else if (tiff[0] == 'M' && tiff[1] == 'M') little = false;
  else return ImageOrientation::Up;
  if (read16(tiff + 2, little) != 42) return ImageOrientation::Up;
  const uint32_t directory = read32(tiff + 4, little);
  if (directory > size - 2) return ImageOrientation::Up;
  const uint16_t entries = read16(tiff + directory, little);
  constexpr uint16_t kOrientationTag = 0x0112;
  for (uint32_t i = 0; i < entries; ++i) {
    const size_t at = size_t(directory) + 2 + size_t(i) * 12;
    if (at + 12 > size) break;
    if (read16(tiff + at, little) != kOrientationTag) continue;
    // The stored values 1...8, in the order the platform's orientations take them.
    static const ImageOrientation kByExifValue[9] = {
        ImageOrientation::Up,          ImageOrientation::Up,           ImageOrientation::UpMirrored,
        ImageOrientation::Down,        ImageOrientation::DownMirrored, ImageOrientation::LeftMirrored,
        ImageOrientation::Right,       ImageOrientation::RightMirrored, ImageOrientation::Left};
    const uint16_t value = read16(tiff + at + 8, little);
    return value <= 8 ? kByExifValue[value] : ImageOrientation::Up;
  }
  return ImageOrientation::Up;
}

}  // namespace graphics::codecs
