// RatingEditorController: a rating of 0 to 5 stars on one wheel.
#pragma once

#include "editors/CodeWheelController.h"
#include "editors/EditorTargetActions.h"

class RatingEditorController : public CodeWheelController, public EditorTargetActions<RatingEditorController> {
public:
  static constexpr int kMaximumRating = 5;

  explicit RatingEditorController(std::string nibName = "PickerView");

  // Nothing starts the wheel at no stars.
  std::optional<int64_t> rating() const { return givenCode(); }
  void setRating(std::optional<int64_t> rating) { setGivenCode(rating); }
  // The given rating, exactly, until the wheel is turned.
  std::optional<int64_t> updatedRating() const { return resultCode(); }

  // `rating` filled stars, then empty ones up to five.
  static std::string starsForRating(int64_t rating);

  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }

protected:
  std::string textForCode(int64_t code) const override { return starsForRating(code); }
};
