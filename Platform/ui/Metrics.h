// Metrics: the one seam through which the UI model learns text sizes and image sizes.
// The drawing layer installs measurements from its font stack and image codecs; until then
// a deterministic estimate stands in, so layout never depends on what is installed.
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/Font.h"
#include "Platform/ui/Geometry.h"

namespace graphics {
class Image;
}

namespace ui {

using TextAlignment = graphics::TextAlignment;
using LineBreakMode = graphics::LineBreakMode;

// What the UI model needs to know of an image it shows without drawing it.
struct ImageInfo {
  Size size;          // in points
  double scale = 1;   // pixels per point
  std::string name;   // the resource name it was loaded from, for the screen text
};

class Metrics {
public:
  virtual ~Metrics() = default;
  // The bounding box of `text` drawn in `font`, wrapped to `constraint.width` (0: no limit)
  // and cut at `constraint.height` (0: no limit) and at `numberOfLines` (0: no limit).
  virtual Size sizeOfText(const std::string& text, const Font& font, Size constraint,
                          LineBreakMode mode = LineBreakMode::WordWrap, int numberOfLines = 0) const = 0;
  virtual ImageInfo imageInfo(const graphics::Image& image) const = 0;

  // The installed metrics (the estimate unless the drawing layer installed its own).
  static std::shared_ptr<const Metrics> current();
  // nullptr puts the estimate back.
  static void install(std::shared_ptr<const Metrics> metrics);
};

// The stand-in: every glyph is 0.55 of the font size wide (0.6 bold), a line 1.2 of it high,
// words wrap at spaces. Images are of unknown size and name.
class EstimatedMetrics : public Metrics {
public:
  Size sizeOfText(const std::string& text, const Font& font, Size constraint,
                  LineBreakMode mode = LineBreakMode::WordWrap, int numberOfLines = 0) const override;
  ImageInfo imageInfo(const graphics::Image& image) const override;
};

// Shorthands over Metrics::current().
Size sizeOfText(const std::string& text, const Font& font, Size constraint = {},
                LineBreakMode mode = LineBreakMode::WordWrap, int numberOfLines = 0);
ImageInfo imageInfo(const std::shared_ptr<graphics::Image>& image);

}  // namespace ui
