// ImageView and ActivityIndicatorView: a shown image, and the spinning busy wheel.
#pragma once

#include <memory>

#include "Platform/ui/Metrics.h"
#include "Platform/ui/View.h"

namespace ui {

class ImageView : public View {
public:
  explicit ImageView(std::shared_ptr<graphics::Image> image = nullptr);
  explicit ImageView(Rect frame) : View(frame) {}

  const std::shared_ptr<graphics::Image>& image() const { return image_; }
  void setImage(std::shared_ptr<graphics::Image> image) { image_ = std::move(image); setNeedsDisplay(); }
  const std::shared_ptr<graphics::Image>& highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(std::shared_ptr<graphics::Image> image) { highlightedImage_ = std::move(image); }
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool h) { highlighted_ = h; }
  // The image's size in points (zero without an image).
  Size sizeThatFits(Size size) const override;

private:
  std::shared_ptr<graphics::Image> image_;
  std::shared_ptr<graphics::Image> highlightedImage_;
  bool highlighted_ = false;
};

enum class ActivityIndicatorViewStyle { WhiteLarge = 0, White = 1, Gray = 2 };

class ActivityIndicatorView : public View {
public:
  explicit ActivityIndicatorView(ActivityIndicatorViewStyle style = ActivityIndicatorViewStyle::White);

  ActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
  void setActivityIndicatorViewStyle(ActivityIndicatorViewStyle s);
  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }
  // Hidden while stopped (the default).
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool h);
  const std::optional<Color>& color() const { return color_; }
  void setColor(std::optional<Color> c) { color_ = c; }

private:
  ActivityIndicatorViewStyle style_;
  bool animating_ = false;
  bool hidesWhenStopped_ = true;
  std::optional<Color> color_;
};

}  // namespace ui
