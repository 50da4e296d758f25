// DiveNumberEditorController: a dive number on digit wheels, the most significant first. A
// number longer than the wheels keeps the digits they do not show: a turn sets only the
// digits on the wheels.
#pragma once

#include <cstdint>
#include <optional>

#include "editors/EditorTargetActions.h"
#include "editors/PickerViewController.h"

class DiveNumberEditorController : public PickerViewController, public EditorTargetActions<DiveNumberEditorController> {
public:
  static constexpr int kDefaultNumberOfComponents = 5;
  // Beyond this many wheels the number would not fit its type.
  static constexpr int kMaximumNumberOfComponents = 18;

  explicit DiveNumberEditorController(std::string nibName = "PickerView");

  int numberOfComponents() const { return numberOfComponents_; }
  void setNumberOfComponents(int count);
  const std::optional<int64_t>& diveNumber() const { return diveNumber_; }
  void setDiveNumber(std::optional<int64_t> number);
  // The given number, exactly, until a wheel is turned.
  const std::optional<int64_t>& updatedDiveNumber() const { return updatedDiveNumber_; }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void saveClicked() override { sendAction(); }
  void cancelClicked() override { sendCancelAction(); }

  int numberOfComponentsInPickerView(ui::PickerView& picker) override { return numberOfComponents_; }
  int numberOfRowsInComponent(ui::PickerView& picker, int component) override { return 10; }
  std::string titleForRow(ui::PickerView& picker, int row, int component) override { return std::to_string(row); }
  void didSelectRow(ui::PickerView& picker, int row, int component) override;

private:
  int64_t wheelModulus() const;
  void placeWheels();

  int numberOfComponents_ = kDefaultNumberOfComponents;
  std::optional<int64_t> diveNumber_ = 1;
  std::optional<int64_t> updatedDiveNumber_ = 1;
};
