// BuddiesController: the buddy list of one dive; it writes the dive's buddies itself. This is the screen's outline.
#pragma once

#include "dives/DiveSectionScreen.h"

class BuddiesController : public DiveSectionScreen {
public:
  explicit BuddiesController(ui::TableViewStyle style = ui::TableViewStyle::Grouped)
      : DiveSectionScreen(foundation::localized("Buddies"), style) {}
};
