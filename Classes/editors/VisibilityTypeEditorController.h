// VisibilityTypeEditorController: the visibility code on one wheel, with text fields for the
// horizontal and the vertical visibility.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "Platform/ui/TextField.h"
#include "editors/CodeWheelController.h"
#include "editors/EditorTargetActions.h"

class VisibilityTypeEditorController : public CodeWheelController, public EditorTargetActions<VisibilityTypeEditorController> {
public:
  static constexpr int kNumberOfCodes = 4;

  // "PickerView", or "PickerView-iPad" on the pad.
  explicit VisibilityTypeEditorController(std::string nibName = "PickerView");

  int32_t visibilityType() const { return static_cast<int32_t>(givenCode().value_or(0)); }
  void setVisibilityType(int32_t code) { setGivenCode(code); }
  const std::optional<std::string>& horizontalVisibility() const { return horizontalVisibility_; }
  void setHorizontalVisibility(std::optional<std::string> text);
  const std::optional<std::string>& verticalVisibility() const { return verticalVisibility_; }
  void setVerticalVisibility(std::optional<std::string> text);

  // The results of Save. Each is what was given, exactly, until a person changes it; a field
  // emptied by a person gives the empty text.
  int32_t updatedVisibilityType() const { return static_cast<int32_t>(resultCode().value_or(0)); }
  const std::optional<std::string>& updatedHorizontalVisibility() const { return updatedHorizontalVisibility_; }
  const std::optional<std::string>& updatedVerticalVisibility() const { return updatedVerticalVisibility_; }

  const std::shared_ptr<ui::TextField>& horizontalField() { view(); return horizontalField_; }
  const std::shared_ptr<ui::TextField>& verticalField() { view(); return verticalField_; }

  void loadView() override;
  void viewDidLoad() override;
  void arrangeViews(ui::InterfaceOrientation orientation) override;
  void saveClicked() override;
  void cancelClicked() override { sendCancelAction(); }

protected:
  std::string textForCode(int64_t code) const override;

private:
  static std::optional<std::string> fieldResult(const std::string& text, const std::optional<std::string>& given);

  std::optional<std::string> horizontalVisibility_;
  std::optional<std::string> verticalVisibility_;
  std::optional<std::string> updatedHorizontalVisibility_;
  std::optional<std::string> updatedVerticalVisibility_;
  std::shared_ptr<ui::TextField> horizontalField_;
  std::shared_ptr<ui::TextField> verticalField_;
};
