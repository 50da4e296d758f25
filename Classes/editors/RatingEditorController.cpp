#include "editors/RatingEditorController.h"

#include "Platform/foundation/Bundle.h"

RatingEditorController::RatingEditorController(std::string nibName)
    : CodeWheelController(std::move(nibName), kMaximumRating + 1) {
  setPreferredContentSize(ui::Size{320, 460});
}

std::string RatingEditorController::starsForRating(int64_t rating) {
  const std::string filled = foundation::localized("filled star");
  const std::string empty = foundation::localized("empty star");
  std::string stars;
  for (int64_t i = 0; i < kMaximumRating; ++i) stars += i < rating ? filled : empty;
  return stars;
}
