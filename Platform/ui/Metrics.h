// Metrics: the one seam through which the UI model learns text sizes and image sizes.
// The drawing layer installs measurements from its font stack and image codecs; until then
// a deterministic estimate stands in, so layout never depends on what is installed.
#pragma once

#include <functional>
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
// A line of wrapped text: the byte it starts at, its height, whether a layout may begin there.
using TextLine = graphics::WrappedLine;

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
  // The lines of `text` wrapped at word boundaries within `width` (0: no limit) from the byte
  // `from` (0, or the start of a resumable line of a text the same up to there), each shown to
  // `visit`, which answers whether to go on (see graphics::forEachWrappedLine). Metrics that
  // tell no lines apart tell the whole text as one line, which resumes nothing.
  virtual void forEachLine(const std::string& text, const Font& font, double width, size_t from,
                           const std::function<bool(const TextLine&)>& visit) const;

  // The installed metrics (the estimate unless the drawing layer installed its own).
  static std::shared_ptr<const Metrics> current();
  // nullptr puts the estimate back.
  static void install(std::shared_ptr<const Metrics> metrics);
};

// The stand-in: every glyph is 0.55 of the font size wide (0.6 bold), a line 1.2 of it high,
// words wrap at spaces, and a word wider than a line breaks after as many glyphs as fit. Images
// are of unknown size and name.
class EstimatedMetrics : public Metrics {
public:
  Size sizeOfText(const std::string& text, const Font& font, Size constraint,
                  LineBreakMode mode = LineBreakMode::WordWrap, int numberOfLines = 0) const override;
  ImageInfo imageInfo(const graphics::Image& image) const override;
  void forEachLine(const std::string& text, const Font& font, double width, size_t from,
                   const std::function<bool(const TextLine&)>& visit) const override;
};

// Shorthands over Metrics::current().
Size sizeOfText(const std::string& text, const Font& font, Size constraint = {},
                LineBreakMode mode = LineBreakMode::WordWrap, int numberOfLines = 0);
ImageInfo imageInfo(const std::shared_ptr<graphics::Image>& image);

}  // namespace ui
