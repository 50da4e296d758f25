// DisclosureImageView: an image view showing a disclosure arrow that turns white while its row
// is highlighted.
#pragma once

#include <memory>

#include "Platform/ui/ImageView.h"

class DisclosureImageView : public ui::ImageView {
public:
  explicit DisclosureImageView(ui::Rect frame = {}) : ui::ImageView(frame) {}

  const std::shared_ptr<graphics::Image>& mainImage() const { return mainImage_; }
  void setMainImage(std::shared_ptr<graphics::Image> image) { mainImage_ = std::move(image); }
  const std::shared_ptr<graphics::Image>& selectedImage() const { return selectedImage_; }
  void setSelectedImage(std::shared_ptr<graphics::Image> image) { selectedImage_ = std::move(image); }

  // The view's own flag: shows the selected image while highlighted. Without both images set,
  // the image shown now becomes the main one and the white arrow the selected one.
  bool isHighlighted() const { return disclosureHighlighted_; }
  void setHighlighted(bool highlighted);

private:
  std::shared_ptr<graphics::Image> mainImage_;
  std::shared_ptr<graphics::Image> selectedImage_;
  bool disclosureHighlighted_ = false;
};
