#include "browsing/LocationItemWithPhotoCell.h"

#include <algorithm>

#include "Platform/graphics/Image.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/Metrics.h"
#include "database/LocationItem.h"
#include "shell/PhotoNameRow.h"

LocationItemWithPhotoCell::LocationItemWithPhotoCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  textLabel()->setFont(photo_name_row::nameFont());
  // A long name wraps onto the lines its row is measured for.
  textLabel()->setNumberOfLines(0);
  imageView()->setImage(defaultImage());
  imageView()->sizeToFit();
}

LocationItemWithPhotoCell::~LocationItemWithPhotoCell() { thumbnail_.stop(); }

const std::shared_ptr<graphics::Image>& LocationItemWithPhotoCell::defaultImage() {
  static const std::shared_ptr<graphics::Image> image = ui::imageNamed("no_photo_small.png");
  return image;
}

void LocationItemWithPhotoCell::setItem(std::shared_ptr<LocationItem> item) {
  if (item != item_) item_ = std::move(item);
  textLabel()->setText(item_ ? item_->name().value_or("") : "");
  thumbnail_.show(item_, item_.get(), LocationItemThumbnailChangedNotification, *imageView(), defaultImage(), [this] { setNeedsLayout(); });
  setNeedsLayout();
}

void LocationItemWithPhotoCell::prepareForReuse() {
  ui::TableViewCell::prepareForReuse();
  thumbnail_.stop();
}

ui::Rect LocationItemWithPhotoCell::locationItemCellImageViewFrame() const {
  const ui::Rect content = contentView()->bounds();
  ui::Size size{0, 0};
  if (auto image = imageView()->image()) size = image->size();
  return ui::Rect{(kImageColumnWidth - size.width) / 2 + kImageColumnLeft, content.height() / 2 - size.height / 2, size.width,
                  size.height};
}

ui::Rect LocationItemWithPhotoCell::locationItemCellTextLabelFrame() const {
  return photo_name_row::nameFrame(textLabel()->text(), contentView()->bounds(), isEditing());
}

void LocationItemWithPhotoCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  imageView()->setFrame(locationItemCellImageViewFrame());
  textLabel()->setFrame(locationItemCellTextLabelFrame());
}
