// BNDiveSharingActivityItemSource: the share text of one dive, given to the share sheet. This is
// the source's outline: the text names the dive by its number and date.
#pragma once

#include <memory>

#include "Platform/ui/ActivityViewController.h"

class DiveItem;
namespace graphics {
class Image;
}

class BNDiveSharingActivityItemSource : public ui::ActivityItemSource {
public:
  BNDiveSharingActivityItemSource(std::shared_ptr<DiveItem> dive, std::shared_ptr<graphics::Image> image);

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  const std::shared_ptr<graphics::Image>& image() const { return image_; }
  std::string shareText() const;

  std::any activityViewControllerPlaceholderItem(ui::ActivityViewController*) override { return std::string(); }
  std::any itemForActivityType(ui::ActivityViewController*, const std::string&) override { return shareText(); }

private:
  std::shared_ptr<DiveItem> dive_;
  std::shared_ptr<graphics::Image> image_;
};
