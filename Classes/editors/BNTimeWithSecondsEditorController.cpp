#include "editors/BNTimeWithSecondsEditorController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

BNTimeWithSecondsEditorController::BNTimeWithSecondsEditorController(std::string nibName)
    : DurationWheelsController(std::move(nibName), {{kMaximumHours + 1, 60, 60}, {"h", "min", "s"}}) {}

void BNTimeWithSecondsEditorController::setTime(std::optional<double> minutes) {
  time_ = minutes;
  updatedTime_ = minutes;
  if (isViewLoaded()) placeWheels();
}

int64_t BNTimeWithSecondsEditorController::unitsToShow() const {
  const double minutes = updatedTime_.value_or(0);
  return std::lround(std::clamp(std::isfinite(minutes) ? minutes * 60 : 0.0, 0.0, static_cast<double>(mostUnits())));
}

void BNTimeWithSecondsEditorController::wheelsTurned(int64_t seconds) { updatedTime_ = static_cast<double>(seconds) / 60.0; }

void BNTimeWithSecondsEditorController::showValue() {
  double minutes = updatedTime_.value_or(0);
  long seconds = std::isfinite(minutes) ? std::lround(std::max(0.0, minutes) * 60) : 0;
  char text[48];
  if (seconds >= 3600)
    std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60, seconds % 60);
  else
    std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
  setCellString(std::string(text));
}
