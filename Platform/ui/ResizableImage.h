// ResizableImage: images drawn with cap insets — the caps keep their size and the middle
// stretches — as the platform's resizable and stretchable images are, and a view that draws one.
#pragma once

#include <memory>
#include <optional>

#include "Platform/graphics/Image.h"
#include "Platform/ui/View.h"

namespace graphics {
class Context;
}

namespace ui {

// The same bitmap (shared, not copied) with caps of `insets` points.
std::shared_ptr<graphics::Image> resizableImageWithCapInsets(const std::shared_ptr<graphics::Image>& image, EdgeInsets insets);
// The older form: a cap of `leftCapWidth` points on the left and `topCapHeight` on top, one point
// stretching after each and the rest a cap on the far side; a cap of 0 stretches that whole
// direction.
std::shared_ptr<graphics::Image> stretchableImageWithLeftCapWidth(const std::shared_ptr<graphics::Image>& image,
                                                                  int leftCapWidth, int topCapHeight);
// The caps an image was made with; nothing for a plain image.
std::optional<EdgeInsets> capInsetsOfImage(const graphics::Image& image);
// Draws `image` filling `rect`: caps kept and the middle stretched, or scaled whole when the
// image has no caps (or the rectangle is too small for them).
void drawImageWithCapInsets(graphics::Context& context, const graphics::Image& image, const Rect& rect);

// Shows its image across its bounds by its caps.
class ResizableImageView : public View {
public:
  explicit ResizableImageView(Rect frame = {}) : View(frame) {}
  const std::shared_ptr<graphics::Image>& image() const { return image_; }
  void setImage(std::shared_ptr<graphics::Image> image) { image_ = std::move(image); setNeedsDisplay(); }
  void draw(graphics::Context& context) override;

private:
  std::shared_ptr<graphics::Image> image_;
};

}  // namespace ui
