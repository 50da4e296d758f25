// BentharNumberFormatter: the shared number formatters of every screen, each made once on
// first use and never changed afterwards.
#pragma once

#include "Platform/foundation/NumberFormatter.h"

// The rounding formatters (zero, one and two decimals) show at most five significant digits,
// no grouping, and zero as "0"; floor rounds toward zero, ceiling away from it.
class BentharNumberFormatter {
public:
  static const foundation::NumberFormatter& zeroDecimalFormatter();
  static const foundation::NumberFormatter& zeroDecimalFloorFormatter();    // maximum operating depths
  static const foundation::NumberFormatter& zeroDecimalCeilingFormatter();  // ceiling depths
  static const foundation::NumberFormatter& oneDecimalFormatter();
  static const foundation::NumberFormatter& oneDecimalFloorFormatter();
  static const foundation::NumberFormatter& twoDecimalFormatter();
  // The locale's decimal style: dive numbers and other plain numbers.
  static const foundation::NumberFormatter& decimalStyleFormatter();
  // At least two digits, padded with "0": hours and minutes.
  static const foundation::NumberFormatter& hoursMinutesFormatter();
  // The locale's currency style: purchase prices.
  static const foundation::NumberFormatter& currencyFormatter();
};
