#include "equipment/EquipmentItemWithPhotoCell.h"

#include <algorithm>
#include <cmath>

#include "Platform/foundation/Bundle.h"
#include "Platform/foundation/Calendar.h"
#include "Platform/foundation/StringFormat.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/graphics/Image.h"
#include "Platform/ui/ImageNamed.h"
#include "Platform/ui/Metrics.h"
#include "database/EquipmentItem.h"
#include "equipment/EquipmentNameCell.h"
#include "shell/BentharDateFormatter.h"

namespace {

std::optional<foundation::Date>& cachedMidnight() {
  static std::optional<foundation::Date> midnight;
  return midnight;
}

// GMT midnight of a calendar day, so that days subtract exactly.
std::optional<foundation::Date> gmtDay(const foundation::DateComponents& c) {
  foundation::DateComponents day;
  day.year = c.year;
  day.month = c.month;
  day.day = c.day;
  return foundation::Calendar(foundation::TimeZone::gmt()).dateFromComponents(day);
}

ui::Font nameFont() { return ui::Font::boldSystemFontOfSize(16); }
ui::Font manufacturerFont() { return ui::Font::systemFontOfSize(14); }
ui::Font dateFont() { return ui::Font::systemFontOfSize(12); }

// The row's lines: a name line 18 points high, a manufacturer line 16.
constexpr double kNameLineHeight = 18;
constexpr double kManufacturerLineHeight = 16;
constexpr double kTop = 4;
constexpr double kBottom = 6;

}  // namespace

EquipmentItemWithPhotoCell::EquipmentItemWithPhotoCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {
  auto makeLabel = [this](ui::Font font, ui::Color color) {
    auto label = std::make_shared<ui::Label>();
    label->setFont(std::move(font));
    label->setTextColor(color);
    label->setHighlightedTextColor(ui::Color::whiteColor());
    label->setBackgroundColor(ui::Color::whiteColor());
    label->setOpaque(true);
    contentView()->addSubview(label);
    return label;
  };
  nameLabel_ = makeLabel(nameFont(), ui::Color::blackColor());
  manufacturerLabel_ = makeLabel(manufacturerFont(), ui::Color::darkGrayColor());
  nextServiceDateLabel_ = makeLabel(dateFont(), ui::Color::darkGrayColor());
  // A long name or manufacturer wraps onto the further lines its row is measured for.
  nameLabel_->setNumberOfLines(0);
  manufacturerLabel_->setNumberOfLines(0);
  equipmentImage_ = std::make_shared<ui::ImageView>(defaultImage());
  contentView()->addSubview(equipmentImage_);
}

EquipmentItemWithPhotoCell::~EquipmentItemWithPhotoCell() { thumbnail_.stop(); }

const std::shared_ptr<graphics::Image>& EquipmentItemWithPhotoCell::defaultImage() {
  static const std::shared_ptr<graphics::Image> image = ui::imageNamed("no_photo_small.png");
  return image;
}

foundation::Date EquipmentItemWithPhotoCell::todayAtMidnight() {
  auto& midnight = cachedMidnight();
  if (!midnight) {
    foundation::Calendar calendar;
    midnight = calendar.startOfDay(foundation::Date::now());
  }
  return *midnight;
}

void EquipmentItemWithPhotoCell::resetTodayAtMidnight() { cachedMidnight().reset(); }

int64_t EquipmentItemWithPhotoCell::daysFromTodayToServiceDate(foundation::Date serviceDate) {
  // Whole calendar days: the service date's own day (stored as a GMT midnight) against today's
  // local day. Counting seconds between midnights instead would come out a day short across a
  // change to summer time.
  auto today = gmtDay(foundation::Calendar().components(todayAtMidnight()));
  auto service = gmtDay(foundation::Calendar(foundation::TimeZone::gmt()).components(serviceDate));
  if (!today || !service) return 0;
  return static_cast<int64_t>(std::llround(service->timeIntervalSince(*today) / 86400.0));
}

void EquipmentItemWithPhotoCell::setItem(std::shared_ptr<EquipmentItem> item) {
  item_ = std::move(item);
  nameLabel_->setText(item_ ? item_->name().value_or("") : "");
  manufacturerLabel_->setText(item_ ? item_->manufacturer().value_or("") : "");
  updateNextServiceDateLabel();
  const RecordPhoto* sender = item_.get();
  thumbnail_.show(item_, sender, RecordPhotoThumbnailChangedNotification, *equipmentImage_, defaultImage(), [this] { setNeedsLayout(); });
  const bool inactive = item_ && item_->inactive();
  nameLabel_->setTextColor(inactive ? ui::Color::grayColor() : ui::Color::blackColor());
  manufacturerLabel_->setTextColor(inactive ? ui::Color::lightGrayColor() : ui::Color::darkGrayColor());
  setNeedsLayout();
}

void EquipmentItemWithPhotoCell::setAlertDaysBefore(int64_t days) {
  if (days == alertDaysBefore_) return;
  alertDaysBefore_ = days;
  updateNextServiceDateLabel();
}

void EquipmentItemWithPhotoCell::updateNextServiceDateLabel() {
  if (!item_ || !item_->nextServiceDate()) {
    nextServiceDateLabel_->setText("");
    nextServiceDateLabel_->setAccessibilityLabel("");
    return;
  }
  const foundation::Date date = *item_->nextServiceDate();
  const int64_t days = daysFromTodayToServiceDate(date);
  const int64_t window = alertDaysBefore_ < 0 ? 0 : alertDaysBefore_;
  nextServiceDateLabel_->setTextColor(days < 0 ? kOverdueColor : days <= window ? kDueSoonColor : kLaterColor);
  const std::string text = nextServiceDateText(*item_);
  nextServiceDateLabel_->setText(text);
  nextServiceDateLabel_->setAccessibilityLabel(
      foundation::formatWithObjects(foundation::localized("Next Service: %@", "Accessibility"), {text}));
}

void EquipmentItemWithPhotoCell::prepareForReuse() {
  ui::TableViewCell::prepareForReuse();
  thumbnail_.stop();
}

std::string EquipmentItemWithPhotoCell::nextServiceDateText(const EquipmentItem& item) {
  if (!item.nextServiceDate()) return "";
  return BentharDateFormatter::gmtDateStringFormatter().stringFromDate(*item.nextServiceDate());
}

EquipmentItemWithPhotoCell::Frames EquipmentItemWithPhotoCell::framesFor(const std::string& name, const std::string& manufacturer,
                                                                         const std::string& date, double w, bool editing) {
  const ui::Size dateSize = ui::sizeOfText(date, dateFont(), ui::Size{}, ui::LineBreakMode::Clip, 1);
  const double dateWidth = date.empty() ? 0 : dateSize.width;
  // While editing the date moves out of sight and both texts start further in.
  const double left = editing ? 65 : 55;
  const double nameWidth = w - left - 10;
  const double manufacturerWidth = editing ? nameWidth : nameWidth - dateWidth;
  const double nameHeight = wrappedTextHeight(name, nameFont(), nameWidth, kNameLineHeight);
  const double manufacturerHeight = wrappedTextHeight(manufacturer, manufacturerFont(), manufacturerWidth, kManufacturerLineHeight);
  const double below = kTop + nameHeight;
  Frames frames;
  frames.name = ui::Rect{left, kTop, nameWidth, nameHeight};
  frames.manufacturer = ui::Rect{left, below, manufacturerWidth, manufacturerHeight};
  // The date stays beside the manufacturer's first line.
  frames.date = ui::Rect{editing ? w + 10 : w - dateWidth - 10, below + 1, dateWidth, dateSize.height};
  frames.rowHeight = std::max(ui::TableViewCell::kDefaultRowHeight, below + manufacturerHeight + kBottom);
  return frames;
}

double EquipmentItemWithPhotoCell::rowHeightForItem(const EquipmentItem& item, double contentWidth, bool editing) {
  return framesFor(item.name().value_or(""), item.manufacturer().value_or(""), nextServiceDateText(item), contentWidth, editing).rowHeight;
}

void EquipmentItemWithPhotoCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  const ui::Rect content = contentView()->bounds();
  const double w = content.width();
  if (auto image = equipmentImage_->image()) {
    const ui::Size size = image->size();
    equipmentImage_->setFrame(ui::Rect{(40 - size.width) / 2 + 5, content.height() / 2 - size.height / 2, size.width, size.height});
  }
  const Frames frames = framesFor(nameLabel_->text(), manufacturerLabel_->text(), nextServiceDateLabel_->text(), w, isEditing());
  nextServiceDateLabel_->setFrame(frames.date);
  manufacturerLabel_->setFrame(frames.manufacturer);
  nameLabel_->setFrame(frames.name);
}
