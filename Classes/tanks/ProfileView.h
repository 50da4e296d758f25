// ProfileView: the graph of a dive's profile. This is the graph's outline: it holds the dive
// and its options and renders a plain image of its size.
#pragma once

#include <memory>

#include "Platform/ui/Control.h"

class DiveItem;
namespace graphics {
class Image;
}

class ProfileView : public ui::Control {
public:
  explicit ProfileView(ui::Rect frame = {});

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }
  bool showNoDecoTime() const { return showNoDecoTime_; }
  void setShowNoDecoTime(bool s) { showNoDecoTime_ = s; }
  // The view drawn at its size into a new image.
  std::shared_ptr<graphics::Image> imageFromView();

private:
  std::shared_ptr<DiveItem> dive_;
  bool showNoDecoTime_ = false;
};
