// DiveTypeController: the list of the dive's dive types; it stores the dive's dive-type ids itself. This is the screen's outline.
#pragma once

#include "dives/DiveSectionScreen.h"

class DiveTypeController : public DiveSectionScreen {
public:
  explicit DiveTypeController(ui::TableViewStyle style = ui::TableViewStyle::Grouped)
      : DiveSectionScreen(foundation::localized("Dive Types"), style) {}
};
