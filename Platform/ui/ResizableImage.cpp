#include "Platform/ui/ResizableImage.h"

#include <map>
#include <mutex>

#include "Platform/graphics/Context.h"

namespace ui {

namespace {

// Caps by image; an entry whose image went away is stale and dropped when met.
struct Caps {
  std::mutex mutex;
  std::map<const graphics::Image*, std::pair<std::weak_ptr<const graphics::Image>, EdgeInsets>> byImage;
};

Caps& caps() {
  static Caps* c = new Caps;  // images may be drawn while the process winds down
  return *c;
}

}  // namespace

std::shared_ptr<graphics::Image> resizableImageWithCapInsets(const std::shared_ptr<graphics::Image>& image, EdgeInsets insets) {
  if (!image) return nullptr;
  auto capped = graphics::Image::imageWithImage(*image, image->scale(), image->imageOrientation());
  auto& c = caps();
  std::lock_guard<std::mutex> lock(c.mutex);
  for (auto it = c.byImage.begin(); it != c.byImage.end();) it = it->second.first.expired() ? c.byImage.erase(it) : std::next(it);
  c.byImage[capped.get()] = {capped, insets};
  return capped;
}

std::shared_ptr<graphics::Image> stretchableImageWithLeftCapWidth(const std::shared_ptr<graphics::Image>& image,
                                                                  int leftCapWidth, int topCapHeight) {
  if (!image) return nullptr;
  const graphics::Size size = image->size();
  EdgeInsets insets;
  if (leftCapWidth > 0) {
    insets.left = leftCapWidth;
    insets.right = std::max(0.0, size.width - leftCapWidth - 1);
  }
  if (topCapHeight > 0) {
    insets.top = topCapHeight;
    insets.bottom = std::max(0.0, size.height - topCapHeight - 1);
  }
  return resizableImageWithCapInsets(image, insets);
}

std::optional<EdgeInsets> capInsetsOfImage(const graphics::Image& image) {
  auto& c = caps();
  std::lock_guard<std::mutex> lock(c.mutex);
  auto found = c.byImage.find(&image);
  if (found == c.byImage.end()) return std::nullopt;
  auto alive = found->second.first.lock();
  if (alive.get() != &image) return std::nullopt;
  return found->second.second;
}

void drawImageWithCapInsets(graphics::Context& context, const graphics::Image& image, const Rect& rect) {
  const graphics::Size size = image.size();
  const std::optional<EdgeInsets> insets = capInsetsOfImage(image);
  const bool fits = insets && insets->left + insets->right <= rect.size.width && insets->top + insets->bottom <= rect.size.height &&
                    insets->left + insets->right < size.width && insets->top + insets->bottom < size.height;
  if (!fits) {
    context.drawImage(image, rect);
    return;
  }
  // Three columns and three rows of the image, each drawn into its part of `rect`.
  const double sx[4] = {0, insets->left, size.width - insets->right, size.width};
  const double sy[4] = {0, insets->top, size.height - insets->bottom, size.height};
  const double dx[4] = {rect.origin.x, rect.origin.x + insets->left, rect.origin.x + rect.size.width - insets->right,
                        rect.origin.x + rect.size.width};
  const double dy[4] = {rect.origin.y, rect.origin.y + insets->top, rect.origin.y + rect.size.height - insets->bottom,
                        rect.origin.y + rect.size.height};
  for (int row = 0; row < 3; ++row) {
    for (int column = 0; column < 3; ++column) {
      const double sw = sx[column + 1] - sx[column], sh = sy[row + 1] - sy[row];
      const double dw = dx[column + 1] - dx[column], dh = dy[row + 1] - dy[row];
      if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) continue;
      const double scaleX = dw / sw, scaleY = dh / sh;
      context.saveGState();
      context.clipToRect(Rect{dx[column], dy[row], dw, dh});
      context.drawImage(image, Rect{dx[column] - sx[column] * scaleX, dy[row] - sy[row] * scaleY, size.width * scaleX,
                                    size.height * scaleY});
      context.restoreGState();
    }
  }
}

void ResizableImageView::draw(graphics::Context& context) {
  View::draw(context);
  if (image_) drawImageWithCapInsets(context, *image_, bounds());
}

}  // namespace ui
