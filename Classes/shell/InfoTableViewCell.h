// InfoTableViewCell: a field row with a title column on the left and a wrapping value (or an
// image in its place) to the right, with the row-height rule that sizes it before it exists.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Classes/shell/InfoFieldCell.h"

namespace ui {
class TableView;
}

class InfoTableViewCell : public InfoFieldCell {
public:
  explicit InfoTableViewCell(ui::TableViewCellStyle style = ui::TableViewCellStyle::Default,
                             std::string reuseIdentifier = {});

  // The row height `contents` needs in a table `size` wide (at most size.height of text) with
  // a title column `titleWidth` wide (negative: the default); at least 44 for short texts.
  static double cellHeightForContents(const std::optional<std::string>& contents, ui::Size size, double titleWidth,
                                      bool whileEditing);
  // The row height `contents` needs to show whole in a table `tableWidth` wide, with a title
  // column `titleWidth` wide (negative: the default), in a row narrowed as it is laid out: by the
  // room for the editing control `whileEditing` (every row of an editing table makes it, with a
  // control or without), and by `accessory`. 44 where the text fits one line.
  static double rowHeightForContents(const std::optional<std::string>& contents, double tableWidth, double titleWidth,
                                     ui::TableViewCellAccessoryType accessory, bool whileEditing,
                                     double maxTextHeight = 1e6);
  // The same for a row of `table` set up as `cell` is: its contents (at most `maxTextHeight` of
  // them), title column and the accessory of the table's mode; at least `least`. A screen whose
  // rows keep a height of their own asks this, so a value that editing narrows grows its row
  // instead of losing its end.
  static double rowHeightInTable(const InfoTableViewCell& cell, const ui::TableView& table, double least = 44,
                                 double maxTextHeight = 1e6);

  const std::optional<std::string>& title() const { return lines_[0].title; }
  // Without a title the title column leaves the layout.
  void setTitle(std::optional<std::string> title) { InfoFieldCell::setTitle(lines_[0], std::move(title)); }
  const std::optional<std::string>& contents() const { return lines_[0].contents; }
  void setContents(std::optional<std::string> contents) { InfoFieldCell::setContents(lines_[0], std::move(contents)); }

  // Each line of the contents stays whole, in a smaller font where the column is too narrow for
  // it, so a position breaks only between its latitude and its longitude.
  void setKeepsLinesWhole(bool keep);
  bool keepsLinesWhole() const { return keepsLinesWhole_; }
  // The row height of contents whose lines are kept whole: one line of text for each.
  static double cellHeightForWholeLines(const std::optional<std::string>& contents);

  const std::shared_ptr<ui::Label>& titleLabel() const { return lines_[0].titleLabel; }
  const std::shared_ptr<ui::Label>& contentsLabel() const { return lines_[0].contentsLabel; }

  void layoutSubviews() override;

private:
  void fitWholeLines(const ui::Rect& contentsFrame);

  bool keepsLinesWhole_ = false;
};

// The lines of a text as the labels break it: at carriage returns, line feeds and both together.
std::vector<std::string> linesOfText(const std::string& text);
