#include "Platform/ui/DrawnAreas.h"

#include <algorithm>

#include "Platform/graphics/Font.h"
#include "Platform/ui/AlertView.h"
#include "Platform/ui/Label.h"
#include "Platform/ui/TableView.h"

namespace ui {

Rect labelLinesInRect(const Label& label, const Rect& rect) {
  if (label.text().empty() || rect.isEmpty()) return Rect(rect.x(), rect.midY(), 0, 0);
  const graphics::ParagraphStyle style{label.textAlignment(), label.lineBreakMode(), label.numberOfLines()};
  const Size size = graphics::textSize(label.text(), label.fittedFont(rect), rect.size, style);
  const double width = std::min(size.width, rect.width());
  double x = rect.x();
  if (label.textAlignment() == TextAlignment::Center) x = rect.midX() - width / 2;
  else if (label.textAlignment() == TextAlignment::Right) x = rect.maxX() - width;
  return Rect(x, rect.y() + (rect.height() - size.height) / 2, width, size.height);
}

Rect drawnTextRect(Label& label) { return labelLinesInRect(label, label.textRectForBounds(label.bounds())); }

Rect actionSheetGroupFrame(const ActionSheet& sheet, Size screen) {
  const int cancel = sheet.cancelButtonIndex();
  const double titleHeight = sheet.title().empty() ? 0 : ActionSheet::kRowHeight;
  const double groupHeight = titleHeight + ActionSheet::kRowHeight * (sheet.numberOfButtons() - (cancel >= 0 ? 1 : 0));
  const double bottom = screen.height - 8 - (cancel >= 0 ? 52 : 0);
  return Rect(8, bottom - groupHeight, screen.width - 16, groupHeight);
}

Rect choiceFrameOnScreen(const ModalChoice& choice, Size screen) {
  if (const auto* sheet = dynamic_cast<const ActionSheet*>(&choice)) {
    if (sheet->isPopover()) return sheet->popoverFrame();
    const Rect group = actionSheetGroupFrame(*sheet, screen);
    return Rect(group.x(), group.y(), group.width(), screen.height - 8 - group.y());
  }
  const auto* alert = dynamic_cast<const AlertView*>(&choice);
  const Font titleFont = Font::boldSystemFontOfSize(17), messageFont = Font::systemFontOfSize(13);
  const graphics::ParagraphStyle centred{TextAlignment::Center, LineBreakMode::WordWrap, 0};
  const Size title = graphics::textSize(choice.title(), titleFont, {kAlertWidth - 32, 1e6}, centred);
  const Size message = graphics::textSize(alert ? alert->message() : "", messageFont, {kAlertWidth - 32, 1e6}, centred);
  const double buttonRows = choice.numberOfButtons() == 2 ? 1 : double(choice.numberOfButtons());
  const double textHeight = 20 + title.height + (message.height > 0 ? 4 + message.height : 0) + 20;
  const double height = textHeight + buttonRows * 44;
  return Rect(screen.width / 2 - kAlertWidth / 2, screen.height / 2 - height / 2, kAlertWidth, height);
}

std::vector<Rect> sectionIndexTitleRects(TableView& table) {
  std::vector<Rect> out;
  const size_t count = table.shownSectionIndexTitles().size();
  if (count == 0) return out;
  // The column the table keeps free of its rows, split into one band a title.
  const Rect column = table.sectionIndexFrame();
  const double line = column.height() / static_cast<double>(count);
  for (size_t i = 0; i < count; ++i) out.emplace_back(column.x(), column.y() + line * static_cast<double>(i), column.width(), line);
  return out;
}

bool tapSectionIndexTitle(TableView& table, size_t index) {
  const auto titles = table.sectionIndexTitles();
  if (!table.showsSectionIndex() || index >= titles.size()) return false;
  auto* source = dynamic_cast<TableViewSectionForSectionIndexTitle*>(table.dataSource());
  const int section = source ? source->sectionForSectionIndexTitle(table, titles[index], static_cast<int>(index)) : static_cast<int>(index);
  if (section < 0 || section >= table.numberOfSections()) {
    // The search symbol, or a title before every section: the top of the table.
    table.setContentOffset(table.clampedOffset(Point{table.contentOffset().x, -1e9}));
    return true;
  }
  // The section's header at the top, or its first row when it has none.
  const Rect header = table.rectForHeaderInSection(section);
  const double top = header.height() > 0 ? header.y() : table.rectForSection(section).y();
  table.setContentOffset(table.clampedOffset(Point{table.contentOffset().x, top - table.contentInset().top}));
  return true;
}

}  // namespace ui
