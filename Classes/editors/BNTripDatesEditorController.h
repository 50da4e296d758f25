// BNTripDatesEditorController: a trip's start and end dates; an empty end is proposed one week
// after the start.
#pragma once

#include "editors/BNDatesEditorController.h"

class BNTripDatesEditorController : public BNDatesEditorController {
public:
  using BNDatesEditorController::BNDatesEditorController;

  std::string titleForDate(int index, bool shortTitle) const override;
  foundation::Date proposedDate(int index) const override;
};
