// DrawnAreas: where the renderer draws what the view tree does not hold as frames (a label's
// lines inside its frame, an alert's box, an action sheet, a table's section index), so that
// the drawing and what a person is said to see and touch agree.
#pragma once

#include <cstddef>
#include <vector>

#include "Platform/ui/Geometry.h"

namespace ui {

class Label;
class ModalChoice;
class ActionSheet;
class TableView;

// Where a label's lines lie when drawn within `rect` (its own coordinates): centred vertically,
// as wide as the widest line and placed by its alignment.
Rect labelLinesInRect(const Label& label, const Rect& rect);
// The lines as the label draws them: what a person reads, not its frame.
Rect drawnTextRect(Label& label);

// Where an alert's box or an action sheet is drawn on a screen of `screen`'s size, in window
// coordinates: on the pad a sheet's popover panel, on the phone its group of buttons with the
// cancel button below.
Rect choiceFrameOnScreen(const ModalChoice& choice, Size screen);
// The phone's action sheet: the group of its title and buttons, its cancel button left out.
Rect actionSheetGroupFrame(const ActionSheet& sheet, Size screen);
constexpr double kAlertWidth = 270;

// Where a table's index shows each title (the table's own coordinates): one band each of the
// column it keeps free at its right edge (`TableView::sectionIndexFrame`); empty while it does
// not show.
std::vector<Rect> sectionIndexTitleRects(TableView& table);
// As a finger touches the index at a title: the table brings that title's section to its top.
// False when the index does not show or has no such title.
bool tapSectionIndexTitle(TableView& table, size_t index);

}  // namespace ui
