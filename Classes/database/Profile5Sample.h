// Profile5Sample: one record of a dive's fifth sample block, stored and copied uninterpreted.
#pragma once

#include <cstddef>

#include "database/Profile1Sample.h"

struct Profile5Sample {
  float value1 = 0;  // two decimals, 0 to 9.99
  float value2 = 0;  // two decimals, 0 to 9.99
  float value3 = 0;  // two decimals, 0 to 9.99
  float value4 = 0;  // one decimal, below 1000
  float value5 = 0;  // one decimal, below 1000
  float value6 = 0;  // one decimal, 0 to 9.9
};

static_assert(sizeof(Profile5Sample) == 24 && offsetof(Profile5Sample, value6) == 20,
              "Profile5Sample is an exchange layout");
