// PressureWheels: the pressure wheels of the tank editors — whole bars (0 to 689) on a hundreds
// wheel of 0 to 6, or psi (0 to 9999) on four digit wheels, and a unit wheel "bar" / "psi".
// The pressure editor and the working pressure of the tank size editor share them.
#pragma once

#include <string>

#include "Platform/ui/PickerView.h"

class PressureWheels {
public:
  static constexpr int kComponents = 5;
  static constexpr int kUnitComponent = 4;
  static constexpr int kMaximumBar = 689;
  static constexpr int kMaximumPsi = 9999;

  // The wheels show psi when `metric` is false.
  static int numberOfRows(ui::PickerView& picker, int component, bool metric);
  static std::string title(int row, int component);
  // Places the digit wheels at `bar` (psi when not metric), held at the wheels' limit when the
  // pressure lies beyond them, and the unit wheel; not animated.
  static void place(ui::PickerView& picker, double bar, bool metric);
  // The whole number the digit wheels show, in their own unit.
  static int shownNumber(ui::PickerView& picker, bool metric);
  // What the wheels show, in bar.
  static double shownBar(ui::PickerView& picker, bool metric);
  // In bar, a hundreds wheel turned to 6 while the tens show 9 moves to 689; every turn of the
  // hundreds wheel gives the tens wheel its rows again.
  static void keepBarInRange(ui::PickerView& picker, int component);
  // The unit wheel was turned from the other unit to `metric`: the digit wheels follow with the
  // same pressure in the new unit, animated. Answers the pressure read before the switch, in bar
  // (unrounded from psi), so a caller can keep it.
  static double switchUnit(ui::PickerView& picker, bool metric);
};
