#include "Platform/graphics/Image.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "Platform/graphics/ImageCodecs.h"

namespace graphics {

namespace {

bool validScale(double scale) { return std::isfinite(scale) && scale > 0; }

}  // namespace

bool orientationSwapsSides(ImageOrientation orientation) {
  switch (orientation) {
    case ImageOrientation::Left:
    case ImageOrientation::Right:
    case ImageOrientation::LeftMirrored:
    case ImageOrientation::RightMirrored:
      return true;
    default:
      return false;
  }
}

bool Image::acceptableBitmapSize(int64_t width, int64_t height) {
  return width > 0 && height > 0 && width <= kMaximumSide && height <= kMaximumSide &&
         width * height <= kMaximumPixels;
}

std::shared_ptr<Image> Image::imageWithPixels(int width, int height, std::vector<uint32_t> pixels, double scale,
                                              ImageOrientation orientation) {
  if (!acceptableBitmapSize(width, height) || !validScale(scale)) return nullptr;
  if (pixels.size() != size_t(width) * size_t(height)) return nullptr;
  auto shared = std::make_shared<const std::vector<uint32_t>>(std::move(pixels));
  return std::shared_ptr<Image>(new Image(width, height, std::move(shared), scale, orientation));
}

std::shared_ptr<Image> Image::imageWithData(const foundation::Data& data, double scale) {
  if (!validScale(scale)) return nullptr;
  std::optional<codecs::Bitmap> bitmap;
  if (codecs::looksLikePNG(data.data(), data.size()))
    bitmap = codecs::decodePNG(data.data(), data.size());
  else if (codecs::looksLikeJPEG(data.data(), data.size()))
    bitmap = codecs::decodeJPEG(data.data(), data.size());
  if (!bitmap) return nullptr;
  return imageWithPixels(bitmap->width, bitmap->height, std::move(bitmap->pixels), scale, bitmap->orientation);
}

std::shared_ptr<Image> Image::imageWithContentsOfFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return nullptr;
  foundation::Data data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return imageWithData(data);
}

std::shared_ptr<Image> Image::imageWithImage(const Image& image, double scale, ImageOrientation orientation) {
  if (!validScale(scale)) return nullptr;
  return std::shared_ptr<Image>(new Image(image.width_, image.height_, image.pixels_, scale, orientation));
}

std::shared_ptr<Image> Image::imageWithImageInRect(const Image& image, const Rect& rect) {
  if (!std::isfinite(rect.x()) || !std::isfinite(rect.y()) || !std::isfinite(rect.width()) ||
      !std::isfinite(rect.height()))
    return nullptr;
  const Rect cut = rect.integral().intersection(Rect(0, 0, image.width_, image.height_));
  if (cut.isEmpty()) return nullptr;
  const int x0 = static_cast<int>(cut.x()), y0 = static_cast<int>(cut.y());
  const int w = static_cast<int>(cut.width()), h = static_cast<int>(cut.height());
  std::vector<uint32_t> pixels(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    const uint32_t* from = image.pixels() + size_t(y0 + y) * image.width_ + x0;
    std::copy(from, from + w, pixels.begin() + ptrdiff_t(y) * w);
  }
  return imageWithPixels(w, h, std::move(pixels));
}

Size Image::size() const {
  const double w = width_ / scale_, h = height_ / scale_;
  return orientationSwapsSides(orientation_) ? Size{h, w} : Size{w, h};
}

Pixel Image::pixelAt(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  const uint32_t word = (*pixels_)[size_t(y) * width_ + x];
  return {static_cast<uint8_t>(word >> 16), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word),
          static_cast<uint8_t>(word >> 24)};
}

bool Image::isOpaque() const {
  for (uint32_t word : *pixels_)
    if ((word >> 24) != 0xFF) return false;
  return true;
}

AffineTransform Image::bitmapTransform(ImageOrientation orientation) {
  // Rows are (a, b, c, d, tx, ty): bitmap u = a*x + c*y + tx, v = b*x + d*y + ty.
  switch (orientation) {
    case ImageOrientation::Up: return {1, 0, 0, 1, 0, 0};
    case ImageOrientation::Down: return {-1, 0, 0, -1, 1, 1};
    case ImageOrientation::UpMirrored: return {-1, 0, 0, 1, 1, 0};
    case ImageOrientation::DownMirrored: return {1, 0, 0, -1, 0, 1};
    case ImageOrientation::Left: return {0, 1, -1, 0, 1, 0};           // u = 1 - y, v = x
    case ImageOrientation::Right: return {0, -1, 1, 0, 0, 1};          // u = y, v = 1 - x
    case ImageOrientation::LeftMirrored: return {0, 1, 1, 0, 0, 0};    // u = y, v = x
    case ImageOrientation::RightMirrored: return {0, -1, -1, 0, 1, 1}; // u = 1 - y, v = 1 - x
  }
  return {};
}

std::shared_ptr<Image> Image::uprightImage() const {
  if (orientation_ == ImageOrientation::Up) return imageWithImage(*this, scale_, orientation_);
  const bool swap = orientationSwapsSides(orientation_);
  const int w = swap ? height_ : width_, h = swap ? width_ : height_;
  const AffineTransform t = bitmapTransform(orientation_);
  std::vector<uint32_t> out(size_t(w) * h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Pixel centres map onto pixel centres, so this moves pixels without resampling.
      const Point p = t.apply({(x + 0.5) / w, (y + 0.5) / h});
      const int u = std::clamp(static_cast<int>(std::floor(p.x * width_)), 0, width_ - 1);
      const int v = std::clamp(static_cast<int>(std::floor(p.y * height_)), 0, height_ - 1);
      out[size_t(y) * w + x] = (*pixels_)[size_t(v) * width_ + u];
    }
  }
  return imageWithPixels(w, h, std::move(out), scale_, ImageOrientation::Up);
}

foundation::Data Image::pngData() const {
  auto upright = uprightImage();
  return codecs::encodePNG(upright->width_, upright->height_, upright->pixels());
}

foundation::Data Image::jpegData(double quality) const {
  const double q = std::isfinite(quality) ? std::clamp(quality, 0.0, 1.0) : 1.0;
  auto upright = uprightImage();
  return codecs::encodeJPEG(upright->width_, upright->height_, upright->pixels(),
                            static_cast<int>(std::lround(q * 100)));
}

}  // namespace graphics
