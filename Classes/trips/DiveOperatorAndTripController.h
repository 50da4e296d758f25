// DiveOperatorAndTripController: a dive's boat, divemaster, operator and trip. This is the screen's outline.
#pragma once

#include "dives/DiveSectionScreen.h"

class DiveOperatorAndTripController : public DiveSectionScreen {
public:
  explicit DiveOperatorAndTripController(ui::TableViewStyle style = ui::TableViewStyle::Grouped)
      : DiveSectionScreen(foundation::localized("Operator & Trip", "OperatorAndTrip"), style) {}
};
