// Profile3Sample: one record of a dive's third sample block, stored and copied uninterpreted.
#pragma once

#include <cstddef>
#include <cstdint>

#include "database/Profile1Sample.h"

struct Profile3Sample {
  float value1 = 0;  // one decimal, below 1000
  float value2 = 0;  // one decimal, below 1000
  int32_t int1 = 0;  // at most three digits
  int32_t int2 = 0;  // at most three digits
};

static_assert(sizeof(Profile3Sample) == 16 && offsetof(Profile3Sample, int1) == 8,
              "Profile3Sample is an exchange layout");
