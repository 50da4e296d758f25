// FontStackMetrics: the UI model's measurements taken from the drawing layer, so that layout
// measures text and images exactly as the renderer draws them.
#pragma once

#include "Platform/ui/Metrics.h"

namespace ui {

class FontStackMetrics : public Metrics {
public:
  Size sizeOfText(const std::string& text, const Font& font, Size constraint,
                  LineBreakMode mode = LineBreakMode::WordWrap, int numberOfLines = 0) const override;
  ImageInfo imageInfo(const graphics::Image& image) const override;
  void forEachLine(const std::string& text, const Font& font, double width, size_t from,
                   const std::function<bool(const TextLine&)>& visit) const override;

  // Installs these measurements in place of the estimate.
  static void install();
};

}  // namespace ui
