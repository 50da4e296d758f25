// DiveEnvironmentalAndGearController: the dive's weather, visibility, rating, water, suit, weight, entry, current and surface. This is the screen's outline.
#pragma once

#include "dives/DiveSectionScreen.h"

class DiveEnvironmentalAndGearController : public DiveSectionScreen {
public:
  explicit DiveEnvironmentalAndGearController(ui::TableViewStyle style = ui::TableViewStyle::Grouped)
      : DiveSectionScreen(foundation::localized("Environment & Gear"), style) {}
};
