// DurationWheelsController: a duration on three wheels, largest unit first — the time with
// seconds of a free dive (hours, minutes, seconds) and the surface interval (days, hours,
// minutes). Each row reads "N unit"; the value is kept in the smallest unit, and the wheels show
// it clamped to what they hold. The result is the given value, exactly, until a wheel is turned.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "editors/PickerViewController.h"

class DurationWheelsController : public PickerViewController {
public:
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  int numberOfComponentsInPickerView(ui::PickerView& picker) override { return 3; }
  int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
  std::string titleForRow(ui::PickerView& picker, int row, int component) override;
  void didSelectRow(ui::PickerView& picker, int row, int component) override;

protected:
  // Rows of each wheel and the unit key ("Localizable") each row is titled with.
  struct Wheels {
    std::array<int, 3> rows;
    std::array<const char*, 3> unitKeys;
  };

  DurationWheelsController(std::string nibName, Wheels wheels);

  // The most the wheels hold, in the smallest unit.
  int64_t mostUnits() const;
  // Turns the wheels to `units` of the smallest unit (clamped) and shows the value.
  void placeWheels();

  // The value to show on the wheels, in the smallest unit.
  virtual int64_t unitsToShow() const = 0;
  // A person turned a wheel: the wheels now read `units`.
  virtual void wheelsTurned(int64_t units) = 0;
  // The value cell's text.
  virtual void showValue() = 0;

private:
  Wheels wheels_;
};
