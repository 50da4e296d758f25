// Image: an immutable bitmap of premultiplied RGBA pixels with a scale and an orientation,
// decoded from and encoded to PNG and JPEG. Safe to share between threads once made.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/foundation/Value.h"
#include "Platform/graphics/Geometry.h"

namespace graphics {

// How the bitmap is turned to show it upright; the values are the platform's raw values.
enum class ImageOrientation : int {
  Up = 0,            // as stored
  Down = 1,          // turned half round
  Left = 2,          // the bitmap is turned a quarter anticlockwise to show it
  Right = 3,         // the bitmap is turned a quarter clockwise to show it (a portrait photo)
  UpMirrored = 4,    // flipped left to right
  DownMirrored = 5,  // flipped top to bottom
  LeftMirrored = 6,  // flipped left to right, then turned a quarter anticlockwise
  RightMirrored = 7, // flipped left to right, then turned a quarter clockwise
};

// True for the four orientations that exchange width and height.
bool orientationSwapsSides(ImageOrientation orientation);

// One pixel, premultiplied: no colour component exceeds alpha.
struct Pixel {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t alpha = 0;
  friend bool operator==(const Pixel&, const Pixel&) = default;
};

class Image : public std::enable_shared_from_this<Image> {
public:
  // The largest side and pixel count a bitmap may have; larger input gives no image rather than
  // an allocation an untrusted file could make arbitrarily large. The side is cairo's limit.
  static constexpr int kMaximumSide = 32767;
  static constexpr int64_t kMaximumPixels = int64_t{1} << 26;
  static bool acceptableBitmapSize(int64_t width, int64_t height);

  // Pixels are words 0xAARRGGBB, premultiplied, row by row from the top, `width` words a row.
  // No image when a side is zero or too large, the pixel count does not match, or the scale is
  // not a positive finite number.
  static std::shared_ptr<Image> imageWithPixels(int width, int height, std::vector<uint32_t> pixels,
                                                double scale = 1.0,
                                                ImageOrientation orientation = ImageOrientation::Up);
  // Decodes PNG or JPEG bytes (chosen by their signature). A JPEG's stored orientation becomes
  // the image's orientation. No image for anything else or for damaged data.
  static std::shared_ptr<Image> imageWithData(const foundation::Data& data, double scale = 1.0);
  static std::shared_ptr<Image> imageWithContentsOfFile(const std::string& path);
  // The same bitmap with another scale and orientation; the pixels are shared, not copied.
  static std::shared_ptr<Image> imageWithImage(const Image& image, double scale, ImageOrientation orientation);
  // The part of the bitmap (orientation not applied) inside `rect`, in pixels: the rectangle is
  // widened to whole pixels and cut to the bitmap. No image when nothing is left. Scale 1, up.
  static std::shared_ptr<Image> imageWithImageInRect(const Image& image, const Rect& rect);

  // The size in points with the orientation applied: pixels / scale, sides exchanged for the
  // quarter-turn orientations.
  Size size() const;
  double scale() const { return scale_; }
  ImageOrientation imageOrientation() const { return orientation_; }
  int pixelWidth() const { return width_; }
  int pixelHeight() const { return height_; }
  // Words as for imageWithPixels; the bitmap as stored, orientation not applied.
  const uint32_t* pixels() const { return pixels_->data(); }
  Pixel pixelAt(int x, int y) const;
  bool isOpaque() const;

  // The same bitmap, stretched between caps when drawn larger: the left `leftCapWidth` and top
  // `topCapHeight` points stay, the point after each is repeated (0: that direction scales).
  std::shared_ptr<Image> stretchableImage(double leftCapWidth, double topCapHeight) const {
    auto image = std::shared_ptr<Image>(new Image(width_, height_, pixels_, scale_, orientation_));
    image->leftCapWidth_ = leftCapWidth > 0 ? leftCapWidth : 0;
    image->topCapHeight_ = topCapHeight > 0 ? topCapHeight : 0;
    return image;
  }
  double leftCapWidth() const { return leftCapWidth_; }
  double topCapHeight() const { return topCapHeight_; }

  // The bitmap turned to show upright: orientation up, same scale. Pixels are moved, not resampled.
  std::shared_ptr<Image> uprightImage() const;

  // Encodings of the image as it is shown (orientation applied), since neither format here
  // carries the orientation. Empty data when encoding fails.
  foundation::Data pngData() const;
  // `quality` from 0 (smallest) to 1 (best). Transparent pixels come out black.
  foundation::Data jpegData(double quality) const;

  // Maps a point of the unit square as shown (x right, y down) to the unit square of the bitmap.
  static AffineTransform bitmapTransform(ImageOrientation orientation);

private:
  Image(int width, int height, std::shared_ptr<const std::vector<uint32_t>> pixels, double scale,
        ImageOrientation orientation)
      : width_(width), height_(height), scale_(scale), orientation_(orientation), pixels_(std::move(pixels)) {}

  int width_;
  int height_;
  double scale_;
  ImageOrientation orientation_;
  std::shared_ptr<const std::vector<uint32_t>> pixels_;
  double leftCapWidth_ = 0;
  double topCapHeight_ = 0;
};

}  // namespace graphics
