// Profile2Sample: one record of a dive's second sample block — temperature and the tank breathed.
// Record i belongs to the same instant as record i of the first block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "database/Profile1Sample.h"

struct Profile2Sample {
  float temperature = 0;   // water, degrees Celsius
  float tankPressure = 0;  // bar, of the tank being breathed
  int32_t tankID = 0;      // 0 the dive's first tank, 1 to 9 the further tank of that number
  int32_t rbt = 0;         // remaining bottom time as the computer reported it
};

static_assert(sizeof(Profile2Sample) == 16 && offsetof(Profile2Sample, tankID) == 8 &&
                  offsetof(Profile2Sample, rbt) == 12,
              "Profile2Sample is an exchange layout");
