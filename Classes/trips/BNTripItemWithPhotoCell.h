// BNTripItemWithPhotoCell: the row of a trips list — the trip's thumbnail, or the placeholder
// until it arrives, and its name in bold.
#pragma once

#include <memory>
#include <string>

#include "Platform/ui/TableViewCell.h"
#include "shell/RowThumbnail.h"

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
  bool observingThumbnail() const { return thumbnail_.observing(); }

  // The shared placeholder shown until a thumbnail arrives.
  static const std::shared_ptr<graphics::Image>& defaultImage();
  // The frames layoutSubviews gives the image view and the text label.
  ui::Rect locationItemCellImageViewFrame() const;
  ui::Rect locationItemCellTextLabelFrame() const;

  void prepareForReuse() override;
  void layoutSubviews() override;

private:
  std::shared_ptr<TripItem> item_;
  RowThumbnail thumbnail_;
};
