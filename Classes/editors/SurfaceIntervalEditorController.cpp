#include "editors/SurfaceIntervalEditorController.h"

#include "Platform/foundation/Bundle.h"

namespace {

constexpr int64_t kMinutesPerDay = 1440;

}  // namespace

SurfaceIntervalEditorController::SurfaceIntervalEditorController(std::string nibName)
    : DurationWheelsController(std::move(nibName), {{kMaximumDays + 1, 24, 60}, {"d", "h", "min"}}) {}

void SurfaceIntervalEditorController::setSurfaceInterval(std::optional<int64_t> minutes) {
  surfaceInterval_ = minutes;
  updatedSurfaceInterval_ = minutes;
  if (isViewLoaded()) placeWheels();
}

int64_t SurfaceIntervalEditorController::unitsToShow() const { return updatedSurfaceInterval_.value_or(0); }

void SurfaceIntervalEditorController::wheelsTurned(int64_t minutes) { updatedSurfaceInterval_ = minutes; }

void SurfaceIntervalEditorController::showValue() {
  int64_t minutes = updatedSurfaceInterval_.value_or(0);
  std::string text;
  if (minutes >= kMinutesPerDay) text = std::to_string(minutes / kMinutesPerDay) + " " + foundation::localized("d") + " ";
  text += std::to_string(minutes / 60 % 24) + " " + foundation::localized("h") + " " + std::to_string(minutes % 60) + " " +
          foundation::localized("min");
  setCellString(text);
}
