// BentharDateFormatter: the shared date and time formatters of every screen, each made once on
// first use and never changed afterwards.
#pragma once

#include "Platform/foundation/DateFormatter.h"

// The GMT formatters show the wall-clock dates and times that the logbook keeps in GMT, so no
// shift by the device's zone creeps in. Formatters without a named locale or zone take the
// current locale and the device's zone as they are at first use.
class BentharDateFormatter {
public:
  static const foundation::DateFormatter& gmtShortDateStringFormatter();  // short date, GMT
  static const foundation::DateFormatter& gmtDateStringFormatter();       // medium date, GMT
  static const foundation::DateFormatter& gmtLongDateStringFormatter();   // long date, GMT
  static const foundation::DateFormatter& longDateAndTimeStringFormatter();  // long date, short time
  static const foundation::DateFormatter& mediumDateAndTimeWithSecondsStringFormatter();
  static const foundation::DateFormatter& gmtTimeStringFormatter();       // short time, GMT
  // "HH:mm:ss" in GMT: a number of seconds after the epoch reads as elapsed time.
  static const foundation::DateFormatter& hoursMinutesSecondsFormatter();
  // "zzzz": the device zone's name.
  static const foundation::DateFormatter& gmtOffsetFormatter();
};
