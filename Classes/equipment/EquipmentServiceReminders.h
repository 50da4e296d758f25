// EquipmentServiceReminders: the count of equipment due for service, behind the badges.
#pragma once

#include <cstdint>

class EquipmentServiceReminders {
public:
  // What the count query answers when it cannot count; callers read it as 0.
  static constexpr int64_t kCountFailed = 2147483647;

  // Items whose next service falls on or before `days` days from today (local time); the
  // shared connection opens when it is closed. kCountFailed when the logbook cannot answer.
  static int64_t countOfEquipmentItemsDueForServiceWithin(int64_t days);
};
