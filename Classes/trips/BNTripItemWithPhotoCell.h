// BNTripItemWithPhotoCell: the row of a trips list — the trip's thumbnail, or the placeholder
// until it arrives, and its name in bold.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/NotificationCenter.h"
#include "Platform/ui/TableViewCell.h"

class TripItem;

namespace graphics {
class Image;
}

class BNTripItemWithPhotoCell : public ui::TableViewCell {
public:
  BNTripItemWithPhotoCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
  ~BNTripItemWithPhotoCell() override;

  const std::shared_ptr<TripItem>& item() const { return item_; }
  void setItem(std::shared_ptr<TripItem> item);
  bool observingThumbnail() const { return thumbnailObserver_.has_value(); }

  // The shared placeholder shown until a thumbnail arrives.
  static const std::shared_ptr<graphics::Image>& defaultImage();
  // The frames layoutSubviews gives the image view and the text label.
  ui::Rect locationItemCellImageViewFrame() const;
  ui::Rect locationItemCellTextLabelFrame() const;

  void prepareForReuse() override;
  void layoutSubviews() override;

private:
  void thumbnailChanged();

  std::shared_ptr<TripItem> item_;
  std::optional<foundation::ScopedObserver> thumbnailObserver_;
};
