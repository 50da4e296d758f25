// PhotoNameRow: the layout of the rows of the trip and location lists, a thumbnail in a column
// of its own and the record's name in bold beside it. A name too long for one line wraps, and
// the row grows to hold every line, so records whose names differ only at the end still look
// different.
#pragma once

#include <string>

#include "Platform/ui/Font.h"
#include "Platform/ui/Geometry.h"

namespace photo_name_row {

// The name starts after the thumbnail column (further in while the table edits) and ends this
// far from the content view's right edge.
constexpr double kNameLeft = 55;
constexpr double kEditingNameLeft = 65;
constexpr double kNameRightMargin = 10;
// Above and below the lines of a name that needs more than the usual row.
constexpr double kNamePadding = 4;

ui::Font nameFont();
// The name's frame in a content view of `content`'s size, centred in its height.
ui::Rect nameFrame(const std::string& name, ui::Rect content, bool editing);
// The row's height for `name` in a table `tableWidth` wide: the usual row while the name fits
// it, else all of its lines.
double rowHeight(const std::string& name, double tableWidth, bool editing);

}  // namespace photo_name_row
