#include "shell/PhotoNameRow.h"

#include <algorithm>
#include <cmath>

#include "Platform/ui/Metrics.h"
#include "Platform/ui/TableViewCell.h"

namespace photo_name_row {

namespace {

double nameWidth(double contentWidth, bool editing) {
  return std::max(1.0, contentWidth - (editing ? kEditingNameLeft : kNameLeft) - kNameRightMargin);
}

double wrappedHeight(const std::string& name, double width) {
  if (name.empty()) return 0;
  return std::ceil(ui::sizeOfText(name, nameFont(), ui::Size{width, 0}, ui::LineBreakMode::WordWrap, 0).height);
}

}  // namespace

ui::Font nameFont() { return ui::Font::boldSystemFontOfSize(18); }

ui::Rect nameFrame(const std::string& name, ui::Rect content, bool editing) {
  const double width = nameWidth(content.width(), editing);
  const double h = std::min(wrappedHeight(name, width), content.height());
  return ui::Rect{editing ? kEditingNameLeft : kNameLeft, content.height() / 2 - h / 2, width, h};
}

double rowHeight(const std::string& name, double tableWidth, bool editing) {
  // While the table edits, the delete control takes its inset of the content view.
  const double contentWidth = tableWidth - (editing ? ui::TableViewCell::kEditingInset : 0);
  const double text = wrappedHeight(name, nameWidth(contentWidth, editing));
  return std::max(ui::TableViewCell::kDefaultRowHeight, text + 2 * kNamePadding);
}

}  // namespace photo_name_row
