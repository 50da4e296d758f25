#include "Classes/shell/InfoTableViewCell.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Classes/shell/FieldRowStyle.h"
#include "Platform/ui/TableView.h"

namespace {

constexpr double kLeft = 10;        // left edge of the title column
constexpr double kTop = 3;          // both labels start this far down
constexpr double kRightMargin = 12;  // the contents end this far from the right
constexpr double kGap = 10;          // between a title and its contents
constexpr double kSmallestWholeLineSize = 9;

// The row around a value wrapped within `textWidth`, at most `maxHeight` of text.
double rowHeightForTextWidth(const std::optional<std::string>& contents, double textWidth, double maxHeight) {
  double height = std::ceil(FieldRowStyle::wrappedValueHeight(contents, textWidth, maxHeight)) + 14;
  return height < 40 ? 44 : height;
}

}  // namespace

InfoTableViewCell::InfoTableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : InfoFieldCell(style, std::move(reuseIdentifier), 1) {
  // The row is as tall as its text needs, so the value takes every line it is given.
  lines_[0].contentsLabel->setNumberOfLines(0);
}

double InfoTableViewCell::cellHeightForContents(const std::optional<std::string>& contents, ui::Size size,
                                                double titleWidth, bool whileEditing) {
  if (titleWidth < 0) titleWidth = FieldRowStyle::kDefaultTitleWidth;
  double gap = titleWidth > 0 ? kGap : 0;
  double base = size.width - (whileEditing ? 75 : 20);
  double textWidth = base - kLeft - titleWidth - gap - kRightMargin;
  return rowHeightForTextWidth(contents, textWidth, size.height);
}

double InfoTableViewCell::rowHeightForContents(const std::optional<std::string>& contents, double tableWidth,
                                               double titleWidth, ui::TableViewCellAccessoryType accessory,
                                               bool whileEditing, double maxTextHeight) {
  if (titleWidth < 0) titleWidth = FieldRowStyle::kDefaultTitleWidth;
  using ui::TableViewCell;
  double contentWidth = tableWidth - (whileEditing ? TableViewCell::kEditingInset : 0);
  if (const double aw = TableViewCell::accessoryWidth(accessory); aw > 0)
    contentWidth -= TableViewCell::kMargin + aw + TableViewCell::kAccessoryGap;
  const double gap = titleWidth > 0 ? kGap : 0;
  const double textWidth = contentWidth - kLeft - titleWidth - gap - kRightMargin;
  const double needed = FieldRowStyle::wrappedValueHeight(contents, textWidth, maxTextHeight);
  // The label of a one-line row already has room for a second line.
  if (needed <= ui::TableViewCell::kDefaultRowHeight - 4) return ui::TableViewCell::kDefaultRowHeight;
  return std::ceil(needed) + 14;
}

double InfoTableViewCell::rowHeightInTable(const InfoTableViewCell& cell, const ui::TableView& table, double least,
                                           double maxTextHeight) {
  if (cell.contentsImage()) return least;
  const bool editing = table.isEditing();
  auto accessory = editing ? cell.editingAccessoryType() : cell.accessoryType();
  double width = table.bounds().width();
  // An accessory view takes its own width in the accessory's place.
  if (const auto& view = editing ? cell.editingAccessoryView() : cell.accessoryView()) {
    width -= ui::TableViewCell::kMargin + view->frame().width() + ui::TableViewCell::kAccessoryGap;
    accessory = ui::TableViewCellAccessoryType::None;
  }
  const double titleWidth = cell.title() ? cell.titleWidth() : 0;
  return std::max(least, rowHeightForContents(cell.contents(), width, titleWidth, accessory, editing, maxTextHeight));
}

double InfoTableViewCell::cellHeightForWholeLines(const std::optional<std::string>& contents) {
  if (!contents) return 44;
  const double lineHeight = ui::sizeOfText("X", FieldRowStyle::valueFont(), ui::Size{}, ui::LineBreakMode::Clip, 1).height;
  const double height = std::ceil(lineHeight * static_cast<double>(linesOfText(*contents).size())) + 14;
  return height < 40 ? 44 : height;
}

void InfoTableViewCell::setKeepsLinesWhole(bool keep) {
  if (keep == keepsLinesWhole_) return;
  keepsLinesWhole_ = keep;
  if (!keep) lines_[0].contentsLabel->setFont(FieldRowStyle::valueFont());
  setNeedsLayout();
}

void InfoTableViewCell::fitWholeLines(const ui::Rect& contentsFrame) {
  if (!keepsLinesWhole_) return;
  const Line& line = lines_[0];
  ui::Font font = FieldRowStyle::valueFont();
  const std::vector<std::string> parts = linesOfText(line.contents.value_or(""));
  auto widest = [&](const ui::Font& f) {
    double w = 0;
    for (const auto& part : parts) w = std::max(w, ui::sizeOfText(part, f, ui::Size{}, ui::LineBreakMode::Clip, 1).width);
    return w;
  };
  while (font.pointSize > kSmallestWholeLineSize && widest(font) > contentsFrame.width()) font = font.withSize(font.pointSize - 0.5);
  line.contentsLabel->setFont(font);
}

void InfoTableViewCell::layoutSubviews() {
  ui::TableViewCell::layoutSubviews();
  settleTitleWidth();
  const double titleWidth = this->titleWidth();
  const Line& line = lines_[0];

  ui::Rect bounds = contentView()->bounds();
  double width = bounds.width(), height = bounds.height();
  double gap = line.title ? kGap : 0;
  ui::Rect titleFrame = line.title ? ui::Rect(kLeft, kTop, titleWidth, height - 4) : ui::Rect();
  double contentsX = titleWidth + kLeft + gap;
  ui::Rect contentsFrame(contentsX, kTop, width - kLeft - titleWidth - gap - kRightMargin, height - 4);

  if (isEditing() && line.contents && !contentsImageView()) {
    double shift = FieldRowStyle::editingWidening(*line.contents, *line.contentsLabel, contentsFrame);
    if (shift > 0) {
      contentsFrame.origin.x -= shift;
      contentsFrame.size.width += shift;
      if (line.title) titleFrame = FieldRowStyle::shiftTitleLeft(titleFrame, shift);
    }
    line.titleLabel->setFrame(titleFrame);
    line.contentsLabel->setFrame(contentsFrame);
    fitWholeLines(contentsFrame);
    return;
  }

  line.titleLabel->setFrame(titleFrame);
  if (contentsImageView()) {
    contentsImageView()->setFrame(FieldRowStyle::contentsImageFrame(contentsX, height, *contentsImage()));
    return;
  }
  line.contentsLabel->setFrame(contentsFrame);
  fitWholeLines(contentsFrame);
}

std::vector<std::string> linesOfText(const std::string& text) {
  std::vector<std::string> lines(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}
