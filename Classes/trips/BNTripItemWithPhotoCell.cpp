#include "trips/BNTripItemWithPhotoCell.h"

#include <algorithm>

#include "Platform/graphics/Image.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "database/TripItem.h"
#include "shell/PhotoNameRow.h"

BNTripItemWithPhotoCell::BNTripItemWithPhotoCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  textLabel()->setFont(photo_name_row::nameFont());
  // A long name wraps onto the lines its row is measured for rather than being cut.
  textLabel()->setNumberOfLines(0);
  imageView()->setImage(defaultImage());
  imageView()->sizeToFit();
}

BNTripItemWithPhotoCell::~BNTripItemWithPhotoCell() { thumbnail_.stop(); }

const std::shared_ptr<graphics::Image>& BNTripItemWithPhotoCell::defaultImage() {
  static const std::shared_ptr<graphics::Image> image = ui::imageNamed("no_photo_small.png");
  return image;
}

void BNTripItemWithPhotoCell::setItem(std::shared_ptr<TripItem> item) {
  item_ = std::move(item);
  textLabel()->setText(item_ ? item_->name().value_or("") : "");
  const RecordPhoto* sender = item_.get();
  thumbnail_.show(item_, sender, RecordPhotoThumbnailChangedNotification, *imageView(), defaultImage(), [this] { setNeedsLayout(); });
  setNeedsLayout();
}

void BNTripItemWithPhotoCell::prepareForReuse() {
  ui::TableViewCell::prepareForReuse();
  thumbnail_.stop();
}

ui::Rect BNTripItemWithPhotoCell::locationItemCellImageViewFrame() const {
  const ui::Rect content = contentView()->bounds();
  const auto& image = imageView()->image();
  const ui::Size size = image ? image->size() : ui::Size{0, 0};
  return ui::Rect{(40 - size.width) / 2 + 5, content.height() / 2 - size.height / 2, size.width, size.height};
}

ui::Rect BNTripItemWithPhotoCell::locationItemCellTextLabelFrame() const {
  return photo_name_row::nameFrame(textLabel()->text(), contentView()->bounds(), isEditing());
}

void BNTripItemWithPhotoCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  imageView()->setFrame(locationItemCellImageViewFrame());
  textLabel()->setFrame(locationItemCellTextLabelFrame());
}
