// Profile4Sample: one record of a dive's fourth sample block — the decompression outlook.
#pragma once

#include <cstddef>
#include <cstdint>

#include "database/Profile1Sample.h"

struct Profile4Sample {
  int32_t noDecoTime = 0;      // minutes of no-decompression time left; 0 while in decompression
  int32_t timeFirstDeco = 0;   // minutes to the first stop; 0 when none
  int32_t depthFirstDeco = 0;  // whole metres of the first stop; 0 when none
};

static_assert(sizeof(Profile4Sample) == 12 && offsetof(Profile4Sample, depthFirstDeco) == 8,
              "Profile4Sample is an exchange layout");
