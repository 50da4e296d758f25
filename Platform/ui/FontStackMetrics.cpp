#include "Platform/ui/FontStackMetrics.h"

#include <limits>

#include "Platform/graphics/Image.h"
#include "Platform/ui/ImageNamed.h"

namespace ui {

Size FontStackMetrics::sizeOfText(const std::string& text, const Font& font, Size constraint, LineBreakMode mode,
                                  int numberOfLines) const {
  // The UI model says 0 for a side without limit; the drawing layer says infinity.
  constexpr double kUnbounded = std::numeric_limits<double>::infinity();
  Size box{constraint.width > 0 ? constraint.width : kUnbounded, constraint.height > 0 ? constraint.height : kUnbounded};
  return graphics::textSize(text, font, box, graphics::ParagraphStyle{TextAlignment::Left, mode, numberOfLines});
}

void FontStackMetrics::forEachLine(const std::string& text, const Font& font, double width, size_t from,
                                   const std::function<bool(const TextLine&)>& visit) const {
  graphics::forEachWrappedLine(text, font, width > 0 ? width : std::numeric_limits<double>::infinity(), from, visit);
}

ImageInfo FontStackMetrics::imageInfo(const graphics::Image& image) const {
  return ImageInfo{image.size(), image.scale(), nameOfImage(image)};
}

void FontStackMetrics::install() { Metrics::install(std::make_shared<FontStackMetrics>()); }

}  // namespace ui
