// CodeWheelController: the base of the editors that choose one code on one wheel, row = code
// (rating stars, water, entry and visibility types). The result is the given code, exactly,
// until a person turns the wheel; a code beyond the rows places the wheel at the nearest row.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "editors/PickerViewController.h"

class CodeWheelController : public PickerViewController {
public:
  CodeWheelController(std::string nibName, int numberOfCodes);

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  int numberOfRowsInComponent(ui::PickerView& picker, int component) override { return numberOfCodes_; }
  std::string titleForRow(ui::PickerView& picker, int row, int component) override { return textForCode(row); }
  void didSelectRow(ui::PickerView& picker, int row, int component) override;

protected:
  // The text of a code, on its row and in the value cell.
  virtual std::string textForCode(int64_t code) const = 0;

  const std::optional<int64_t>& givenCode() const { return given_; }
  void setGivenCode(std::optional<int64_t> code);
  const std::optional<int64_t>& resultCode() const { return result_; }

private:
  void placeWheel();

  int numberOfCodes_;
  std::optional<int64_t> given_;
  std::optional<int64_t> result_;
};
