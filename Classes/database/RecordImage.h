// RecordImage: how the records' photos and scans travel between the logbook's image columns
// and memory — reduced for display when read, compared when set, PNG when written.
#pragma once

#include <memory>
#include <optional>

#include "Platform/foundation/Value.h"
#include "Platform/graphics/Image.h"

class RecordImage {
public:
  // Images read from the logbook are reduced to fit this size in points, so lists and screens
  // hold small bitmaps.
  static constexpr double kDisplayMaxWidth = 430;
  static constexpr double kDisplayMaxHeight = 320;
  // The screen scale the reduced images are made for; this platform has no scale factor of its
  // own, so images are made at one pixel per point.
  static constexpr double kDisplayScale = 1.0;

  // The image in a column's bytes, reduced to fit the display size when it is larger; nothing
  // when there are no bytes or they form no image.
  static std::shared_ptr<graphics::Image> displayImageFromData(const std::optional<foundation::Data>& data);

  // True when both images are present and show the same thing: the same object, or bitmaps of
  // the same size, scale, orientation and pixels.
  static bool sameImage(const std::shared_ptr<graphics::Image>& a, const std::shared_ptr<graphics::Image>& b);

  // The bytes to store for an image: its PNG form, or nothing (NULL) for no image.
  static std::optional<foundation::Data> pngDataForImage(const std::shared_ptr<graphics::Image>& image);
};
