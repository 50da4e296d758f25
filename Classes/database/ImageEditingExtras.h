// ImageEditingExtras: proportional scaling and cropping of images, the road every stored photo
// and thumbnail takes. Each operation draws only into a bitmap of its own, so all of them may
// run on worker queues.
#pragma once

#include <memory>
#include <optional>

#include "Platform/graphics/Geometry.h"
#include "Platform/graphics/Image.h"

class ImageEditingExtras {
public:
  // Scales the image as shown (orientation applied) to the largest size of its proportions that
  // fits maxSize in points; smaller images are enlarged. An image of scale 1, upright.
  static std::shared_ptr<graphics::Image> imageByScalingProportionallyToMaxSize(const graphics::Image& image,
                                                                                graphics::Size maxSize);
  // Scales the bitmap as stored (orientation not applied) to fit maxSize × scale pixels; the
  // result has the given scale, so it fits maxSize in points. Upright.
  static std::shared_ptr<graphics::Image> imageByScalingProportionallyToMaxSize(const graphics::Image& image,
                                                                                graphics::Size maxSize,
                                                                                double scale);
  // The part inside `rect` of the image drawn upright at its point size and scale 1; the
  // rectangle is in that drawing's pixels. No image when the rectangle misses it.
  static std::shared_ptr<graphics::Image> newImageByCroppingToRect(const graphics::Image& image,
                                                                   graphics::Rect rect);

  // The size of `size`'s proportions that fits `maxSize`: `maxSize` itself when the two are
  // equal. Nothing when either is empty or not finite, or the result would not be finite.
  static std::optional<graphics::Size> proportionalSize(graphics::Size size, graphics::Size maxSize);
};
