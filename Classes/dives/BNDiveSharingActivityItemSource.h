// BNDiveSharingActivityItemSource: the sentence with which a dive is shared — its number, place,
// time and depth — for Twitter with the hashtag, shortened step by step (hashtag, city, place)
// until the service accepts it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/ActivityViewController.h"

class DiveItem;
namespace graphics {
class Image;
}

class BNDiveSharingActivityItemSource : public ui::ActivityItemSource {
public:
  BNDiveSharingActivityItemSource(std::shared_ptr<DiveItem> dive, std::shared_ptr<graphics::Image> image);

  const std::shared_ptr<DiveItem>& dive() const { return dive_; }
  void setDive(std::shared_ptr<DiveItem> dive) { dive_ = std::move(dive); }
  const std::shared_ptr<graphics::Image>& image() const { return image_; }
  void setImage(std::shared_ptr<graphics::Image> image) { image_ = std::move(image); }

  // An empty text: the sheet treats the item as text.
  std::any activityViewControllerPlaceholderItem(ui::ActivityViewController*) override { return std::string(); }
  // The text for the activity (a std::string).
  std::any itemForActivityType(ui::ActivityViewController* controller, const std::string& activityType) override;

  using FitTest = std::function<bool(const std::string& candidate)>;
  // The first candidate that fits; without a test the first candidate.
  std::string textToShareWithHashTagString(const std::optional<std::string>& hashTag, const FitTest& fits) const;

private:
  std::shared_ptr<DiveItem> dive_;
  std::shared_ptr<graphics::Image> image_;
};
