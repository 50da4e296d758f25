// LocationController: the dive's location editor; it stores the dive itself. This is the screen's outline.
#pragma once

#include "dives/DiveSectionScreen.h"

class LocationController : public DiveSectionScreen {
public:
  explicit LocationController(ui::TableViewStyle style = ui::TableViewStyle::Grouped)
      : DiveSectionScreen(foundation::localized("Location"), style) {}
};
