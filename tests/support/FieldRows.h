// Checks of a title/value row as a person reads it: its value shown whole, every line of it at
// the value's own font size, and nothing on the screen cut with an ellipsis.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Classes/shell/InfoTableViewCell.h"
#include "Platform/ui/LayoutCheck.h"
#include "Platform/ui/Metrics.h"
#include "Platform/ui/TableView.h"
#include "Platform/ui/Window.h"

namespace benthar::test {

// Brings the row at `path` into sight and answers its height; fails where the value needs more
// lines than its label has room for (a value the label would draw smaller to fit counts too),
// and for each text the layout check finds cut.
inline double shownValueRowHeight(ui::Window& window, ui::TableView& table, const ui::IndexPath& path) {
  table.scrollToRowAtIndexPath(path, ui::TableViewScrollPosition::Top, false);
  window.layoutIfNeeded();
  auto cell = std::dynamic_pointer_cast<InfoTableViewCell>(table.cellForRowAtIndexPath(path));
  EXPECT_TRUE(cell) << "no value row at " << path.section << "." << path.row;
  if (!cell) return 0;
  const ui::Label& label = *cell->contentsLabel();
  const ui::Rect frame = label.frame();
  const double needed = ui::sizeOfText(label.text(), label.font(), ui::Size{frame.width(), 1e6}, ui::LineBreakMode::WordWrap).height;
  EXPECT_LE(needed, frame.height() + 0.5) << "\"" << label.text() << "\" in " << frame.width() << " x " << frame.height();
  EXPECT_LE(frame.maxY(), cell->contentView()->bounds().height() + 0.5);
  for (const auto& finding : ui::checkLayout(window))
    if (finding.problem == ui::LayoutProblem::TextCut || finding.problem == ui::LayoutProblem::TooManyLines)
      ADD_FAILURE() << ui::layoutFindingLine(finding);
  return table.rectForRowAtIndexPath(path).height();
}

}  // namespace benthar::test
