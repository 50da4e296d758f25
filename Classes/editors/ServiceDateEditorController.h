// ServiceDateEditorController: an equipment item's last and next service dates.
#pragma once

#include "editors/BNDatesEditorController.h"

class ServiceDateEditorController : public BNDatesEditorController {
public:
  using BNDatesEditorController::BNDatesEditorController;

  std::string titleForDate(int index, bool shortTitle) const override;
  std::optional<std::string> footerText() const override;
};
