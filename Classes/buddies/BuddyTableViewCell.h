// BuddyTableViewCell: the row of one buddy or shop — a mark telling whether its record is a
// contact of the device, and its name in two labels, the part the list is sorted by in bold.
// The two parts stand side by side while both fit; a name too long for that shows its second
// part on the lines below the first, each wrapped whole, and the row grows to hold them
// (heightForBuddy answers the height a table gives such a row).
#pragma once

#include <memory>
#include <string>

#include "Platform/contacts/Person.h"
#include "Platform/ui/ImageView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/TableViewCell.h"

class BuddyTableViewCell : public ui::TableViewCell {
public:
  // The marks, 25 x 25 points.
  static constexpr const char* kLinkedImageName = "syncTableCellIndicator.png";
  static constexpr const char* kUnlinkedImageName = "notSyncTableCellIndicator.png";
  static constexpr double kDefaultFontSize = 20;

  explicit BuddyTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                              std::string reuseIdentifier = {});
  ~BuddyTableViewCell() override;

  const std::shared_ptr<contacts::Person>& buddy() const { return buddy_; }
  // Shows the record (or nothing) in the two labels by the sort ordering and name format.
  void setBuddy(std::shared_ptr<contacts::Person> buddy);

  double fontSize() const { return leftNameLabel_->font().pointSize; }
  // Both labels take the size, each keeping its face.
  void setFontSize(double size);
  bool organizationNameGetsPriority() const { return organizationNameGetsPriority_; }
  void setOrganizationNameGetsPriority(bool priority) { organizationNameGetsPriority_ = priority; }

  const std::shared_ptr<ui::ImageView>& syncImageView() const { return syncImageView_; }
  const std::shared_ptr<ui::Label>& leftNameLabel() const { return leftNameLabel_; }
  const std::shared_ptr<ui::Label>& rightNameLabel() const { return rightNameLabel_; }
  // The name of the mark shown, kLinkedImageName or kUnlinkedImageName.
  const std::string& markImageName() const { return markImageName_; }

  void layoutSubviews() override;

  // The height of the row showing that record at that content width: `rowHeight` while the name
  // fits beside itself on one line, more where its parts need lines of their own.
  static double heightForBuddy(const contacts::Person* buddy, bool organizationNameGetsPriority, double fontSize,
                               double contentWidth, double rowHeight);
  // The same for a row of that table: its width, less the editing controls while it edits.
  static double heightForBuddyIn(const ui::TableView& table, const contacts::Person* buddy, bool organizationNameGetsPriority,
                                 double fontSize);

  // The two texts of a record and which of them is bold.
  struct NameParts {
    std::string left, right;
    bool boldRight = false;
  };
  static NameParts namePartsOf(const contacts::Person& buddy, bool organizationNameGetsPriority);

private:
  struct NameFrames {
    ui::Rect left, right;
    bool stacked = false;
  };
  static NameFrames nameFrames(const std::string& left, const ui::Font& leftFont, const std::string& right,
                               const ui::Font& rightFont, ui::Rect bounds);
  ui::Rect syncImageViewFrame() const;
  void setMark(const char* name);

  std::shared_ptr<contacts::Person> buddy_;
  std::shared_ptr<ui::ImageView> syncImageView_;
  std::shared_ptr<ui::Label> leftNameLabel_;
  std::shared_ptr<ui::Label> rightNameLabel_;
  bool organizationNameGetsPriority_ = false;
  std::string markImageName_;
};
