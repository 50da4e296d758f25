// LocationItemWithPhotoCell: the row of the dive-site, city and country lists — the name in bold
// beside the thumbnail, or a placeholder until the list's thumbnail queue delivers it.
#pragma once

#include <memory>

#include "Platform/ui/TableViewCell.h"
#include "shell/RowThumbnail.h"

class LocationItem;

namespace graphics {
class Image;
}

class LocationItemWithPhotoCell : public ui::TableViewCell {
public:
  // The thumbnail column is 40 points wide and starts 5 points in; the name starts after it.
  static constexpr double kImageColumnWidth = 40;
  static constexpr double kImageColumnLeft = 5;

  LocationItemWithPhotoCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
  ~LocationItemWithPhotoCell() override;

  const std::shared_ptr<LocationItem>& item() const { return item_; }
  // Shows the record; without a thumbnail it waits for one, unless the record is known to have
  // no photo.
  void setItem(std::shared_ptr<LocationItem> item);
  bool observingThumbnail() const { return thumbnail_.observing(); }

  // The shared placeholder "no_photo_small.png".
  static const std::shared_ptr<graphics::Image>& defaultImage();

  ui::Rect locationItemCellImageViewFrame() const;
  ui::Rect locationItemCellTextLabelFrame() const;

  void prepareForReuse() override;
  void layoutSubviews() override;

private:
  std::shared_ptr<LocationItem> item_;
  RowThumbnail thumbnail_;
};
