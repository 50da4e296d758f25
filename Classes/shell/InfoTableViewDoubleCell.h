// InfoTableViewDoubleCell: two field rows stacked in one table row, the first pair on the upper
// line and the second on the lower, sharing the title column and the look of InfoTableViewCell.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Classes/shell/InfoFieldCell.h"

class InfoTableViewDoubleCell : public InfoFieldCell {
public:
  explicit InfoTableViewDoubleCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                                   std::string reuseIdentifier = {});

  // As InfoTableViewCell's, with the double row's narrower right margin and no rounding up.
  static double cellHeightForContents(const std::optional<std::string>& contents, ui::Size size, double titleWidth,
                                      bool whileEditing);

  const std::optional<std::string>& title1() const { return lines_[0].title; }
  void setTitle1(std::optional<std::string> title) { setTitle(lines_[0], std::move(title)); }
  const std::optional<std::string>& title2() const { return lines_[1].title; }
  void setTitle2(std::optional<std::string> title) { setTitle(lines_[1], std::move(title)); }
  const std::optional<std::string>& contents1() const { return lines_[0].contents; }
  void setContents1(std::optional<std::string> contents) { setContents(lines_[0], std::move(contents)); }
  const std::optional<std::string>& contents2() const { return lines_[1].contents; }
  void setContents2(std::optional<std::string> contents) { setContents(lines_[1], std::move(contents)); }

  const std::shared_ptr<ui::Label>& title1Label() const { return lines_[0].titleLabel; }
  const std::shared_ptr<ui::Label>& title2Label() const { return lines_[1].titleLabel; }
  const std::shared_ptr<ui::Label>& contents1Label() const { return lines_[0].contentsLabel; }
  const std::shared_ptr<ui::Label>& contents2Label() const { return lines_[1].contentsLabel; }

  void layoutSubviews() override;
};
