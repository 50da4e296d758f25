// EquipmentItemWithPhotoCell: the row of an equipment list — thumbnail, name, manufacturer and
// the next service date coloured by how soon it falls due.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Platform/foundation/Date.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableViewCell.h"
#include "shell/RowThumbnail.h"

class EquipmentItem;

class EquipmentItemWithPhotoCell : public ui::TableViewCell {
public:
  // The due colours: overdue, within the reminder window, later.
  static constexpr ui::Color kOverdueColor = ui::Color::fromRGB255(213, 43, 30);
  static constexpr ui::Color kDueSoonColor = ui::Color::fromRGB255(253, 200, 47);
  static constexpr ui::Color kLaterColor = ui::Color::fromRGB255(0, 175, 63);

  EquipmentItemWithPhotoCell(ui::TableViewCellStyle style, std::string reuseIdentifier);
  ~EquipmentItemWithPhotoCell() override;

  const std::shared_ptr<EquipmentItem>& item() const { return item_; }
  void setItem(std::shared_ptr<EquipmentItem> item);
  int64_t alertDaysBefore() const { return alertDaysBefore_; }
  // A different window recolours the date.
  void setAlertDaysBefore(int64_t days);
  void updateNextServiceDateLabel();
  bool observingThumbnail() const { return thumbnail_.observing(); }

  // Calendar days from today (local) to the service date's own day (GMT), negative when past.
  static int64_t daysFromTodayToServiceDate(foundation::Date serviceDate);
  // Local midnight of today, kept until reset (the list resets it when the day changes).
  static foundation::Date todayAtMidnight();
  static void resetTodayAtMidnight();
  // The shared placeholder shown until a thumbnail arrives.
  static const std::shared_ptr<graphics::Image>& defaultImage();
  // The next service date as the row writes it; empty without one.
  static std::string nextServiceDateText(const EquipmentItem& item);
  // The height of the row of `item` in a content view `contentWidth` wide: the usual 44 while
  // the name and manufacturer each fit on their line, taller by the lines they wrap onto.
  static double rowHeightForItem(const EquipmentItem& item, double contentWidth, bool editing);

  const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
  const std::shared_ptr<ui::Label>& manufacturerLabel() const { return manufacturerLabel_; }
  const std::shared_ptr<ui::Label>& nextServiceDateLabel() const { return nextServiceDateLabel_; }
  const std::shared_ptr<ui::ImageView>& equipmentImage() const { return equipmentImage_; }

  void prepareForReuse() override;
  void layoutSubviews() override;

private:
  struct Frames {
    ui::Rect name, manufacturer, date;
    double rowHeight;
  };
  // Where the labels go for these texts in a content view `width` wide.
  static Frames framesFor(const std::string& name, const std::string& manufacturer, const std::string& date, double width,
                          bool editing);

  std::shared_ptr<EquipmentItem> item_;
  std::shared_ptr<ui::Label> nameLabel_;
  std::shared_ptr<ui::Label> manufacturerLabel_;
  std::shared_ptr<ui::Label> nextServiceDateLabel_;
  std::shared_ptr<ui::ImageView> equipmentImage_;
  int64_t alertDaysBefore_ = -1;
  RowThumbnail thumbnail_;
};
