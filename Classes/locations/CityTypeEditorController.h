// CityTypeEditorController: a city's type on one wheel of six rows, "No City Type" (-1) and the
// five types; row = type + 1. The given type stays as it was; the wheel changes newCityType.
#pragma once

#include <cstdint>

#include "editors/EditorTargetActions.h"
#include "editors/PickerViewController.h"

class CityTypeEditorController : public PickerViewController, public EditorTargetActions<CityTypeEditorController> {
public:
  static constexpr int kNumberOfRows = 6;

  explicit CityTypeEditorController(std::string nibName = "PickerView");

  int32_t cityType() const { return cityType_; }
  void setCityType(int32_t type);
  int32_t newCityType() const { return newCityType_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  int numberOfRowsInComponent(ui::PickerView&, int) override { return kNumberOfRows; }
  std::string titleForRow(ui::PickerView& picker, int row, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;
  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }

private:
  void placeWheel();

  int32_t cityType_ = -1;
  int32_t newCityType_ = -1;
};
