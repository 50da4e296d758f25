// EquipmentController: the equipment one dive used; it stores the dive's equipment itself. This is the screen's outline.
#pragma once

#include "dives/DiveSectionScreen.h"

class EquipmentController : public DiveSectionScreen {
public:
  explicit EquipmentController(ui::TableViewStyle style = ui::TableViewStyle::Grouped)
      : DiveSectionScreen(foundation::localized("Equipment", "Equipment"), style) {}
};
