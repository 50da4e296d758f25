// BNInfoTableViewCell: a platform cell restyled as a field row; in the value-2 style its title
// is stretched or cut to end at a fixed x, with the detail 5 points after it.
#pragma once

#include <string>

#include "Platform/ui/TableViewCell.h"

class BNInfoTableViewCell : public ui::TableViewCell {
public:
  explicit BNInfoTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Value2,
                               std::string reuseIdentifier = {});

  std::string mainTitle() const;
  void setMainTitle(std::string title);
  std::string detailTitle() const;
  void setDetailTitle(std::string title);
  // Where the title's right edge lands inside the content view.
  double titleWidth() const { return titleWidth_; }
  void setTitleWidth(double width) { titleWidth_ = width; }

  void layoutSubviews() override;

private:
  double titleWidth_ = 80;
};
