// TimeZonePicking: what a caller of the time-zone pickers reads from the sender of its action,
// whichever of the two lists sent it; and the offset it stores for the picked zone.
#pragma once

#include <cstdint>
#include <optional>

#include "Platform/foundation/Date.h"
#include "Platform/foundation/TimeZone.h"
#include "Platform/ui/TargetAction.h"

class TimeZonePicking {
public:
  using Action = ui::TargetAction<TimeZonePicking&>;

  virtual ~TimeZonePicking() = default;
  virtual const std::optional<foundation::TimeZone>& selectedTimeZone() const = 0;

  // The zone's standard offset at `date`, seconds east of GMT: daylight-saving time taken off,
  // by its whole seconds rounded down. What a country keeps as its offset.
  static int64_t standardSecondsFromGMT(const foundation::TimeZone& zone, foundation::Date date);
};
